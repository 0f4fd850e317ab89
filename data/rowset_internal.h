#pragma once

// Inner workings of RowSet shared with DataFiles. Not for use outside data/.

#include <sqlite3.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

// One of the known queries with the constant statements that serve it. The select lists the
// fields in the query's order, preceded by rowid when selectHasRowid. Without it (the large
// dictionaries, where reading every rowid would cost a third of the load time) a row's rowid
// is looked up by its value through rowidsOfSql when the row is first changed.
struct QueryDef {
    const char* query;
    const char* table;
    int fieldCount;
    const char* fieldNames[kMaxFields];
    FieldKind kinds[kMaxFields];
    const char* selectSql;
    bool selectHasRowid;
    int orderedField;                   // the field the select sorts ascending by, or -1
    const char* rowidsOfSql;            // ?1 = the value of field 0; the rowids in index order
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
    QString path;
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
    void reserveForFile(std::int64_t fileSize);
    void shrink();  // gives back reserved memory that was not used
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
    // Rowids looked up for rows read without one, by storage row.
    std::unordered_map<std::uint32_t, std::int64_t> foundRowids;

    std::uint32_t storageRow(int ordinal) const {
        return identity ? std::uint32_t(ordinal) : order[std::size_t(ordinal)];
    }
};

}  // namespace data
