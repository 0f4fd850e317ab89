#pragma once

// The rows of a query as read, packed for a small footprint. Not for use outside data/.

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace data::detail {

// Plain values (bytes, offsets) in one block from malloc. Unlike a std::string or std::vector,
// giving back the unused end of the block (shrinkToFit) leaves the values in place instead of
// copying them to a new block, so the generous reserve made before reading a file costs nothing
// once the file is read.
template <typename T>
class PodBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    PodBuffer() = default;
    PodBuffer(const PodBuffer& other) {
        // A copy is taken to be changed: a little room for the rows added next.
        reserve(other.m_size + other.m_size / 64 + 16);
        append(other.m_data, other.m_size);
    }
    PodBuffer& operator=(const PodBuffer& other) {
        if (this != &other)
            *this = PodBuffer(other);
        return *this;
    }
    PodBuffer(PodBuffer&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)),
          m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)) {}
    PodBuffer& operator=(PodBuffer&& other) noexcept {
        if (this != &other) {
            std::free(m_data);
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
        }
        return *this;
    }
    ~PodBuffer() { std::free(m_data); }

    const T* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    const T& back() const { return m_data[m_size - 1]; }

    void reserve(std::size_t capacity) {
        if (capacity > m_capacity)
            setCapacity(capacity);
    }
    void push_back(const T& value) { append(&value, 1); }
    void append(const T* values, std::size_t count) {
        if (count == 0)
            return;
        if (m_size + count > m_capacity)
            setCapacity(std::max(m_size + count, m_capacity + m_capacity / 4 + 16));
        std::memcpy(m_data + m_size, values, count * sizeof(T));
        m_size += count;
    }
    // Drops the values from size on (size <= size()).
    void truncate(std::size_t size) { m_size = size < m_size ? size : m_size; }
    void shrinkToFit() {
        if (m_capacity > m_size)
            setCapacity(m_size);
    }

  private:
    void setCapacity(std::size_t capacity) {
        if (capacity == 0) {
            std::free(m_data);
            m_data = nullptr;
        } else {
            void* block = std::realloc(m_data, capacity * sizeof(T));
            if (!block)
                throw std::bad_alloc();
            m_data = static_cast<T*>(block);
        }
        m_capacity = capacity;
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// The rows of a query as read, in query order: all cell texts in one UTF-8 buffer with start
// offsets (cell c of storage row r is cells r*fieldCount + c, its end is the next cell's start).
// Rows are only ever appended; a row set's order says which storage rows are live and in which
// order. Shared between row sets while none changes it.
struct Storage {
    // The offsets begin with the start of the first cell.
    static PodBuffer<std::uint32_t> firstCellStart() {
        PodBuffer<std::uint32_t> starts;
        starts.push_back(0);
        return starts;
    }

    int fieldCount = 0;
    PodBuffer<char> text;
    PodBuffer<std::uint32_t> cellStart = firstCellStart();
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
    // Room for the rows of a file of fileSize bytes (with their rowids when withRowids), so that
    // the buffers are not copied as they grow.
    void reserveForFile(std::int64_t fileSize, bool withRowids);
    void shrink();  // gives back reserved memory that was not used
    std::size_t bytesHeld() const;
};

// A new id for a version of rows: equal ids mean the very same unchanged rows.
std::uint64_t nextSnapshotId();

}  // namespace data::detail
