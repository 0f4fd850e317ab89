#pragma once

// The queries the data layer serves and the constant statements behind each. Not for use outside
// data/.

#include <QString>
#include <cstdint>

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

// The definition for one of the schema's query texts (compared without regard to case), or
// nullptr for any other text.
const QueryDef* queryDefFor(const QString& query);

}  // namespace data::detail
