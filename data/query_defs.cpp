#include "data/query_defs.h"

#include "data/schema.h"

namespace data::detail {

namespace {

// The statements behind the two query texts of the schema. The dictionary is read through its
// index on Woerter (a covering index scan), the highscore list by points with ties in the order
// of entry.
const QueryDef kQueryDefs[] = {
    {schema::kWortQuery,
     "wort",
     1,
     {"Woerter"},
     {FieldKind::Text},
     "SELECT Woerter FROM wort ORDER BY Woerter",
     false,
     0,
     "SELECT rowid FROM wort WHERE Woerter IS ?1 ORDER BY rowid",
     "SELECT Woerter FROM wort WHERE rowid = ?1",
     "INSERT INTO wort(Woerter) VALUES(?1)",
     "DELETE FROM wort WHERE rowid = ?1",
     {"UPDATE wort SET Woerter = ?1 WHERE rowid = ?2"},
     "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'wort' COLLATE NOCASE"},
    {schema::kHighscoreQuery,
     "highscore",
     4,
     {"Name", "Punkte", "Datum", "Zeit"},
     {FieldKind::Text, FieldKind::Integer, FieldKind::Date, FieldKind::Time},
     "SELECT rowid, Name, Punkte, Datum, Zeit FROM highscore ORDER BY Punkte DESC, rowid",
     true,
     -1,
     nullptr,
     "SELECT Name, Punkte, Datum, Zeit FROM highscore WHERE rowid = ?1",
     "INSERT INTO highscore(Name, Punkte, Datum, Zeit) VALUES(?1, ?2, ?3, ?4)",
     "DELETE FROM highscore WHERE rowid = ?1",
     {"UPDATE highscore SET Name = ?1 WHERE rowid = ?2",
      "UPDATE highscore SET Punkte = ?1 WHERE rowid = ?2",
      "UPDATE highscore SET Datum = ?1 WHERE rowid = ?2",
      "UPDATE highscore SET Zeit = ?1 WHERE rowid = ?2"},
     "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'highscore' COLLATE NOCASE"},
};

}  // namespace

const QueryDef* queryDefFor(const QString& query) {
    for (const QueryDef& def : kQueryDefs) {
        if (query.compare(QLatin1String(def.query), Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

}  // namespace data::detail
