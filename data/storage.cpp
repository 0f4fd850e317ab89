#include "data/storage.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace data::detail {

namespace {
std::atomic<std::uint64_t> g_snapshotCounter{0};
}  // namespace

std::uint64_t nextSnapshotId() {
    return ++g_snapshotCounter;
}

TextBuffer::TextBuffer(const TextBuffer& other) {
    // A copy is taken to be changed: a little room for the words added next.
    reserve(other.m_size + other.m_size / 64 + 64);
    append(other.m_data, other.m_size);
}

TextBuffer& TextBuffer::operator=(const TextBuffer& other) {
    if (this != &other) {
        TextBuffer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
    if (this != &other) {
        std::free(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

TextBuffer::~TextBuffer() {
    std::free(m_data);
}

void TextBuffer::setCapacity(std::size_t capacity) {
    if (capacity == 0) {
        std::free(m_data);
        m_data = nullptr;
    } else {
        void* block = std::realloc(m_data, capacity);
        if (!block)
            throw std::bad_alloc();
        m_data = static_cast<char*>(block);
    }
    m_capacity = capacity;
}

void TextBuffer::reserve(std::size_t capacity) {
    if (capacity > m_capacity)
        setCapacity(capacity);
}

void TextBuffer::append(const char* bytes, std::size_t count) {
    if (count == 0)
        return;
    if (m_size + count > m_capacity)
        setCapacity(std::max(m_size + count, m_capacity + m_capacity / 4));
    std::memcpy(m_data + m_size, bytes, count);
    m_size += count;
}

void TextBuffer::shrinkToFit() {
    if (m_capacity > m_size)
        setCapacity(m_size);
}

bool Storage::appendCells(sqlite3_stmt* stmt, int firstColumn) {
    const std::size_t firstCell = cellStart.size() - 1;  // the row's first cell
    for (int n = 0; n < fieldCount; ++n) {
        // The value object is read directly: a third fewer calls into SQLite per cell than the
        // column functions, each of which looks the column up again. Connections are used by one
        // thread at a time, which is what reading it this way requires.
        sqlite3_value* value = sqlite3_column_value(stmt, firstColumn + n);
        const int type = sqlite3_value_type(value);
        const char* bytes = nullptr;
        std::size_t size = 0;
        if (type == SQLITE_BLOB) {
            bytes = static_cast<const char*>(sqlite3_value_blob(value));
            size = std::size_t(sqlite3_value_bytes(value));
        } else if (type != SQLITE_NULL) {
            bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
            size = std::size_t(sqlite3_value_bytes(value));
        }
        if (text.size() + size > std::numeric_limits<std::uint32_t>::max()) {
            cellStart.resize(firstCell + 1);
            text.truncate(cellStart.back());
            if (!allText)
                cellTypes.resize(firstCell);
            return false;
        }
        text.append(bytes, size);
        cellStart.push_back(std::uint32_t(text.size()));
        if (type != SQLITE_TEXT && allText) {
            cellTypes.assign(firstCell + std::size_t(n), std::uint8_t(SQLITE_TEXT));
            allText = false;
        }
        if (!allText)
            cellTypes.push_back(std::uint8_t(type));
    }
    return true;
}

void Storage::appendRowid(std::int64_t rowid) {
    if (rowidWide.empty() && (rowid < 0 || rowid > std::numeric_limits<std::uint32_t>::max())) {
        rowidWide.assign(rowidNarrow.begin(), rowidNarrow.end());
        rowidNarrow.clear();
        rowidNarrow.shrink_to_fit();
    }
    if (rowidWide.empty()) {
        rowidNarrow.push_back(std::uint32_t(rowid));
    } else {
        rowidWide.push_back(rowid);
    }
}

void Storage::reserveRows(int rows, bool withRowids, std::int64_t fileSize) {
    const std::size_t count = std::size_t(std::max(rows, 0));
    cellStart.reserve(count * std::size_t(fieldCount) + 1);
    if (withRowids)
        rowidNarrow.reserve(count);
    // A dictionary file holds every word twice (table and index) with a few bytes of overhead
    // per copy, and pages are not full: a third of the file is a close upper estimate of the
    // text.
    text.reserve(std::size_t(std::max<std::int64_t>(fileSize, 0)) / 3);
}

void Storage::shrink() {
    // The vectors are copied to shrink: only worth it when much of the reserve was not used.
    auto shrinkIfLoose = [](auto& container) {
        if (container.capacity() > container.size() + container.size() / 4 + 1024) {
            container.shrink_to_fit();
        }
    };
    text.shrinkToFit();  // in place
    shrinkIfLoose(cellStart);
    shrinkIfLoose(cellTypes);
    shrinkIfLoose(rowidNarrow);
    shrinkIfLoose(rowidWide);
}

std::size_t Storage::bytesHeld() const {
    return sizeof(Storage) + text.capacity() + cellStart.capacity() * sizeof(std::uint32_t) +
           cellTypes.capacity() + rowidNarrow.capacity() * sizeof(std::uint32_t) +
           rowidWide.capacity() * sizeof(std::int64_t);
}

}  // namespace data::detail
