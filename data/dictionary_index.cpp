/*
 * hasUniqueWordIndex searches the unique, non-partial indexes of wort for one whose only key
 * column is Woerter with BINARY collation. makeWordsUniqueInTransaction calls it first; without
 * such an index, it checks for duplicate words and then either keeps a plain wort_woerter or
 * replaces it with a unique index of the same name. makeWordsUnique wraps this in BEGIN IMMEDIATE
 * and COMMIT and rolls back on failure.
 */
#include "data/dictionary_index.h"

#include "data/sqlite_util.h"

namespace data::detail {

namespace {

constexpr const char* kUniqueIndexes =
    "SELECT name FROM pragma_index_list('wort') WHERE \"unique\" AND NOT partial";
// An index qualifies only when its key count is 1 and its match total is 1.0: (Woerter) passes,
// (Woerter, x) gives a count of 2, and (Woerter COLLATE NOCASE) gives a total of 0. The column
// name is compared NOCASE because SQLite column names ignore case.
constexpr const char* kIndexColumns =
    "SELECT count(*), total(name = 'Woerter' COLLATE NOCASE AND coll = 'BINARY') "
    "FROM pragma_index_xinfo(?1) WHERE key";
// NULLs are left out because a unique index allows any number of them.
constexpr const char* kAnyDuplicate =
    "SELECT 1 FROM wort WHERE Woerter IS NOT NULL GROUP BY Woerter HAVING count(*) > 1 LIMIT 1";

}  // namespace

int hasUniqueWordIndex(sqlite3* db, bool& has) {
    has = false;
    Statement indexes(db, kUniqueIndexes);
    if (!indexes.ok())
        return indexes.prepareResult();
    int rc = SQLITE_DONE;
    while (!has && (rc = indexes.step()) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(indexes.get(), 0));
        Statement columns(db, kIndexColumns);
        if (!columns.ok())
            return columns.prepareResult();
        // SQLITE_TRANSIENT copies name, whose buffer belongs to the indexes statement.
        sqlite3_bind_text(columns.get(), 1, name, -1, SQLITE_TRANSIENT);
        if ((rc = columns.step()) != SQLITE_ROW)
            return rc;
        has = sqlite3_column_int(columns.get(), 0) == 1 &&
              sqlite3_column_double(columns.get(), 1) == 1.0;
    }
    // After a match rc is still SQLITE_ROW, so has is tested first.
    return has || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int makeWordsUniqueInTransaction(sqlite3* db, bool& unique) {
    int rc = hasUniqueWordIndex(db, unique);
    if (rc != SQLITE_OK || unique)
        return rc;
    bool duplicate = false;
    {
        Statement any(db, kAnyDuplicate);
        if (!any.ok())
            return any.prepareResult();
        rc = any.step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return rc;
        duplicate = rc == SQLITE_ROW;
    }
    // With duplicates present, unique stays false.
    if (duplicate)
        return execConstant(db, "CREATE INDEX IF NOT EXISTS wort_woerter ON wort(Woerter)");
    // The plain index of older files gives way to the unique one under its name.
    rc = execConstant(db, "DROP INDEX IF EXISTS wort_woerter");
    if (rc == SQLITE_OK)
        rc = execConstant(db, "CREATE UNIQUE INDEX wort_woerter ON wort(Woerter)");
    unique = rc == SQLITE_OK;
    return rc;
}

int makeWordsUnique(sqlite3* db, bool& unique) {
    int rc = hasUniqueWordIndex(db, unique);
    // Checking before BEGIN IMMEDIATE spares a file that is already indexed the write lock.
    if (rc != SQLITE_OK || unique)
        return rc;
    rc = execConstant(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return rc;
    rc = makeWordsUniqueInTransaction(db, unique);
    if (rc == SQLITE_OK)
        rc = execConstant(db, "COMMIT");
    if (rc != SQLITE_OK) {
        // A failed COMMIT also rolls back a unique index that was just created.
        unique = false;
        if (!sqlite3_get_autocommit(db))
            execConstant(db, "ROLLBACK");
    }
    return rc;
}

}  // namespace data::detail
