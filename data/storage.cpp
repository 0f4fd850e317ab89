#include "data/storage.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace data::detail {

namespace {
std::atomic<std::uint64_t> g_snapshotCounter{0};
}  // namespace

std::uint64_t nextSnapshotId() {
    return ++g_snapshotCounter;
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
            cellStart.truncate(firstCell + 1);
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

void Storage::reserveForFile(std::int64_t fileSize, bool withRowids) {
    // A dictionary file holds every word twice (table and index) with a few bytes of overhead
    // per copy, and pages are not full: a third of the file is a close upper estimate of the
    // text, and no dictionary's words are shorter than eight bytes on average. What is not used
    // is given back in place after the read (shrink()).
    const std::size_t textBytes = std::size_t(std::max<std::int64_t>(fileSize, 0)) / 3;
    const std::size_t cells = textBytes / 8 + 1;
    text.reserve(textBytes);
    cellStart.reserve(cells + 1);
    if (withRowids)
        rowidNarrow.reserve(cells / std::size_t(std::max(fieldCount, 1)) + 1);
}

void Storage::shrink() {
    // The text and its offsets give back their unused reserve in place. The vectors are copied
    // to shrink: only worth it when much of their reserve was not used.
    auto shrinkIfLoose = [](auto& container) {
        if (container.capacity() > container.size() + container.size() / 4 + 1024) {
            container.shrink_to_fit();
        }
    };
    text.shrinkToFit();
    cellStart.shrinkToFit();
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
