#pragma once

// Inner workings of RowSet shared with DataFiles. Not for use outside data/.

#include <sqlite3.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/rowset.h"

namespace data::detail {

// How a field's values are stored and handed out.
enum class FieldKind : std::uint8_t {
    Text,     // TEXT, read as QString
    Integer,  // INTEGER, read as int (qlonglong when it does not fit)
    Date,     // 'YYYY-MM-DD' text, read as QDate
    Time,     // 'HH:MM:SS' text, read as QTime
};

inline constexpr int kMaxFields = 4;

// One of the known queries with the constant statements that serve it. The select lists
// rowid first and then the fields in the query's order.
struct QueryDef {
    const char* query;
    const char* table;
    int fieldCount;
    const char* fieldNames[kMaxFields];
    FieldKind kinds[kMaxFields];
    const char* selectSql;
    const char* selectRowSql;           // the fields of one row, ?1 = rowid
    const char* insertSql;              // ?1.. = the fields
    const char* deleteSql;              // ?1 = rowid
    const char* updateSql[kMaxFields];  // ?1 = value, ?2 = rowid
    const char* tableExistsSql;
};

// The definition for one of the schema's query texts, or nullptr for any other text.
const QueryDef* queryDefFor(const QString& query);

// The open connection to one file, shared by the cache and every row set on it.
struct Connection {
    sqlite3* db = nullptr;
    QString fileName;  // "deutsch.mdb", for messages
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t localChanges = 0;  // changes made through this connection
    ~Connection() { sqlite3_close_v2(db); }
};

// The rows of a query as read, in query order, packed for a small footprint: all cell texts in
// one UTF-8 buffer with start offsets (cell c of storage row r is cells r*fieldCount + c, its
// end is the next cell's start). Rows are only ever appended; a row set's order says which
// storage rows are live and in which order. Shared between row sets while none changes it.
struct Storage {
    int fieldCount = 0;
    std::string text;
    std::vector<std::uint32_t> cellStart{0};
    std::vector<std::uint8_t> cellTypes;  // SQLite types; empty while every cell is TEXT
    std::vector<std::uint32_t> rowidNarrow;
    std::vector<std::int64_t> rowidWide;  // used instead once a rowid does not fit 32 bits
    std::uint32_t sortedMaskAtLoad = 0;   // bit n: field n ascending by bytes, no NULLs

    int rows() const { return int(cellStart.size() - 1) / (fieldCount ? fieldCount : 1); }
    std::string_view cell(std::uint32_t row, int n) const {
        const std::size_t i = std::size_t(row) * fieldCount + n;
        return std::string_view(text.data() + cellStart[i], cellStart[i + 1] - cellStart[i]);
    }
    int cellType(std::uint32_t row, int n) const {
        return cellTypes.empty() ? SQLITE_TEXT : cellTypes[std::size_t(row) * fieldCount + n];
    }
    std::int64_t rowid(std::uint32_t row) const {
        return rowidWide.empty() ? std::int64_t(rowidNarrow[row]) : rowidWide[row];
    }
    // Appends the row the statement stands on: rowid from column rowidColumn (or the given
    // value when rowidColumn < 0), fields from firstColumn on. False when the text no longer
    // fits 32-bit offsets.
    bool appendRow(sqlite3_stmt* stmt, int rowidColumn, std::int64_t rowid, int firstColumn);
    void shrink();
    std::size_t bytesHeld() const;
};

std::uint64_t nextSnapshotId();

}  // namespace data::detail

namespace data {

struct RowSet::Impl {
    std::shared_ptr<detail::Connection> conn;
    const detail::QueryDef* def = nullptr;
    QString baseName;
    std::shared_ptr<detail::Storage> store;
    std::vector<std::uint32_t> order;  // used when !identity
    bool identity = true;              // ordinal i is storage row i
    int count = 0;
    int pos = 0;             // 0-based ordinal of the current row; count = past the end
    bool onDeleted = false;  // the current row was just deleted; pos is the row after it
    std::uint32_t sortedMask = 0;
    std::uint64_t snapshotId = 0;
    std::function<void()> listener;

    std::uint32_t storageRow(int ordinal) const {
        return identity ? std::uint32_t(ordinal) : order[std::size_t(ordinal)];
    }
};

}  // namespace data
