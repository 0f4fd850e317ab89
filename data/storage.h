#pragma once

// The rows of a query as read, packed for a small footprint. Not for use outside data/.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace data::detail {

// Bytes in one block from malloc. Unlike a std::string, giving back the unused end of the block
// (shrinkToFit) leaves the bytes in place instead of copying them to a new block, so the generous
// reserve made before reading a file costs nothing once the file is read.
class TextBuffer {
  public:
    TextBuffer() = default;
    TextBuffer(const TextBuffer& other);
    TextBuffer& operator=(const TextBuffer& other);
    TextBuffer(TextBuffer&& other) noexcept;
    TextBuffer& operator=(TextBuffer&& other) noexcept;
    ~TextBuffer();

    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    void reserve(std::size_t capacity);
    void append(const char* bytes, std::size_t count);
    // Drops the bytes from size on (size <= size()).
    void truncate(std::size_t size) { m_size = size < m_size ? size : m_size; }
    void shrinkToFit();

  private:
    void setCapacity(std::size_t capacity);

    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// The rows of a query as read, in query order: all cell texts in one UTF-8 buffer with start
// offsets (cell c of storage row r is cells r*fieldCount + c, its end is the next cell's start).
// Rows are only ever appended; a row set's order says which storage rows are live and in which
// order. Shared between row sets while none changes it.
struct Storage {
    int fieldCount = 0;
    TextBuffer text;
    std::vector<std::uint32_t> cellStart{0};
    bool allText = true;                  // every cell is TEXT; cellTypes is then unused
    std::vector<std::uint8_t> cellTypes;  // SQLite types of the cells unless allText
    // Rows below rowidBase were read without their rowid; the vectors hold the rowids of the
    // rows from rowidBase on.
    int rowidBase = 0;
    std::vector<std::uint32_t> rowidNarrow;
    std::vector<std::int64_t> rowidWide;  // used instead once a rowid does not fit 32 bits
    std::uint32_t sortedMaskAtLoad = 0;   // bit n: field n ascending by bytes, no NULLs

    int rows() const { return int(cellStart.size() - 1) / (fieldCount ? fieldCount : 1); }
    std::string_view cell(std::uint32_t row, int n) const {
        const std::size_t i = std::size_t(row) * fieldCount + n;
        return std::string_view(text.data() + cellStart[i], cellStart[i + 1] - cellStart[i]);
    }
    int cellType(std::uint32_t row, int n) const {
        return allText ? SQLITE_TEXT : cellTypes[std::size_t(row) * fieldCount + n];
    }
    bool hasRowid(std::uint32_t row) const { return int(row) >= rowidBase; }
    std::int64_t rowid(std::uint32_t row) const {
        const std::size_t i = row - std::uint32_t(rowidBase);
        return rowidWide.empty() ? std::int64_t(rowidNarrow[i]) : rowidWide[i];
    }
    // Appends the fields of the row the statement stands on, from column firstColumn on.
    // False when the text no longer fits 32-bit offsets.
    bool appendCells(sqlite3_stmt* stmt, int firstColumn);
    // Records the rowid of the row appended last (every row from rowidBase on has one).
    void appendRowid(std::int64_t rowid);
    // Room for rows rows (with their rowids when withRowids) read from a file of fileSize bytes,
    // so that the buffers are not copied as they grow.
    void reserveRows(int rows, bool withRowids, std::int64_t fileSize);
    void shrink();  // gives back reserved memory that was not used
    std::size_t bytesHeld() const;
};

// A new id for a version of rows: equal ids mean the very same unchanged rows.
std::uint64_t nextSnapshotId();

}  // namespace data::detail
