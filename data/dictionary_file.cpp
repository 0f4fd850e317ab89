/*
 * Each public function opens an existing dictionary file through openFile into a DbHandle of its
 * own, works on the table wort, and reports SQLite errors as a Status that names only the file's
 * name, not its folder. cleanDictionary and removeWords run in one transaction that finish closes:
 * it commits only a successful, applied run and otherwise rolls back. exportWords reads without an
 * explicit transaction and writes through SafeFileWriter. The unique index on Woerter comes from
 * the dictionary_index helpers, either in a transaction of its own (ensureUniqueWords) or inside
 * the clean's transaction.
 */
#include "data/dictionary_file.h"

#include <QFileInfo>

#include "data/dictionary_index.h"
#include "data/safe_file.h"
#include "data/sqlite_util.h"

namespace data {

using detail::DbHandle;
using detail::Statement;

namespace {

// Sorting by word and then by rowid puts all copies of a word next to each other, the lowest rowid
// first, so that copy is the one kept: for "Hund" in rows 7 and 3, row 3 stays and row 7 is
// deleted.
constexpr const char* kSelectRowsInOrder =
    "SELECT rowid, Woerter FROM wort ORDER BY Woerter, rowid";
constexpr const char* kSelectWordsInOrder = "SELECT Woerter FROM wort ORDER BY Woerter";
constexpr const char* kDeleteRow = "DELETE FROM wort WHERE rowid = ?1";
constexpr const char* kDeleteWord = "DELETE FROM wort WHERE Woerter = ?1";

Status failed(sqlite3* db, int rc, const QString& path) {
    return Status::failure(detail::sqliteMessage(db, rc, QFileInfo(path).fileName()));
}

// The existence check comes first so that a missing file gets its own message and is never created
// by the open.
Status openFile(const QString& path, DbHandle& handle) {
    if (!QFileInfo::exists(path)) {
        return Status::failure(QStringLiteral("Die Datei „%1“ wurde nicht gefunden.")
                                   .arg(QFileInfo(path).fileName()));
    }
    sqlite3* raw = nullptr;
    const int rc = detail::openExisting(path, &raw);
    // handle takes the connection even when the open fails.
    handle.db = raw;
    return rc == SQLITE_OK ? Status::success() : failed(nullptr, rc, path);
}

// Ends the transaction begun on db: commits when status is a success, else rolls back.
Status finish(sqlite3* db, const QString& path, Status status, bool commit) {
    if (status && commit) {
        const int rc = detail::execConstant(db, "COMMIT");
        if (rc != SQLITE_OK)
            status = failed(db, rc, path);
    }
    // commit false marks a dry run, which always rolls back. A failed COMMIT replaces the success,
    // and ROLLBACK runs only while a transaction is still open (autocommit off).
    if ((!status || !commit) && !sqlite3_get_autocommit(db))
        detail::execConstant(db, "ROLLBACK");
    return status;
}

QString textOf(sqlite3_stmt* stmt, int column) {
    // sqlite3_column_text gives null for a NULL value, which becomes an empty text; the length
    // comes from sqlite3_column_bytes, called after the text, so that it counts the UTF-8 bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text, text ? qsizetype(sqlite3_column_bytes(stmt, column)) : 0);
}

}  // namespace

Status ensureUniqueWords(const QString& path, bool& unique) {
    // Reset first, so that any failure leaves unique false.
    unique = false;
    DbHandle db;
    if (Status opened = openFile(path, db); !opened)
        return opened;
    const int rc = detail::makeWordsUnique(db.db, unique);
    return rc == SQLITE_OK ? Status::success() : failed(db.db, rc, path);
}

Status cleanDictionary(const QString& path, const Blocklist& blocklist, bool apply,
                       CleanResult& result) {
    result = CleanResult{};
    DbHandle db;
    if (Status opened = openFile(path, db); !opened)
        return opened;
    // Taken before the words are read, so that no other writer slips in between.
    int rc = detail::execConstant(db.db, apply ? "BEGIN IMMEDIATE" : "BEGIN");
    // A dry run takes a deferred BEGIN, so it locks out no writer.
    if (rc != SQLITE_OK)
        return failed(db.db, rc, path);
    Status status = Status::success();
    QList<sqlite3_int64> rowids;
    CleanResult found;
    {
        Statement select(db.db, kSelectRowsInOrder);
        if (!select.ok())
            return finish(db.db, path, failed(db.db, select.prepareResult(), path), false);
        QString previous;
        bool havePrevious = false;
        while ((rc = select.step()) == SQLITE_ROW) {
            const sqlite3_int64 rowid = sqlite3_column_int64(select.get(), 0);
            // Rows without a word are left alone: they are no word to block or to merge.
            if (sqlite3_column_type(select.get(), 1) == SQLITE_NULL)
                continue;
            const QString word = textOf(select.get(), 1);
            // Rows without a word do not reset previous. For rows "Hund"(3), "Hund"(7),
            // "Katze"(2), row 7 counts as again.
            const bool again = havePrevious && word == previous;
            previous = word;
            havePrevious = true;
            if (blocklist.contains(word)) {
                // Every copy of a blocked word is deleted, but removed lists the word only once.
                rowids << rowid;
                if (!again)
                    found.removed << word;
            } else if (again) {
                rowids << rowid;
                // Because copies are adjacent, three copies of a word add it to duplicates once
                // and add two rowids.
                if (found.duplicates.isEmpty() || found.duplicates.last() != word)
                    found.duplicates << word;
            }
        }
        if (rc != SQLITE_DONE)
            status = failed(db.db, rc, path);
    }
    if (status && apply) {
        Statement erase(db.db, kDeleteRow);
        if (!erase.ok())
            status = failed(db.db, erase.prepareResult(), path);
        // The one prepared DELETE is reset and rebound for each rowid, and the loop stops at the
        // first failure.
        for (qsizetype i = 0; status && i < rowids.size(); ++i) {
            erase.reset();
            erase.bindInt64(1, rowids[i]);
            rc = erase.step();
            if (rc != SQLITE_DONE)
                status = failed(db.db, rc, path);
        }
    }
    if (status && apply) {
        // Every word is stored once now: the file takes its unique index in the same step.
        bool unique = false;
        rc = detail::makeWordsUniqueInTransaction(db.db, unique);
        if (rc != SQLITE_OK)
            status = failed(db.db, rc, path);
    }
    // result is assigned only on success, so a failure leaves it as reset at the start. In a dry
    // run rowsRemoved counts the rows that would go.
    status = finish(db.db, path, status, apply);
    if (status) {
        found.rowsRemoved = rowids.size();
        result = found;
    }
    return status;
}

Status removeWords(const QString& path, const QStringList& words, QStringList& removed) {
    removed.clear();
    DbHandle db;
    if (Status opened = openFile(path, db); !opened)
        return opened;
    int rc = detail::execConstant(db.db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return failed(db.db, rc, path);
    Status status = Status::success();
    QStringList gone;
    Statement erase(db.db, kDeleteWord);
    if (!erase.ok())
        status = failed(db.db, erase.prepareResult(), path);
    for (const QString& word : words) {
        if (!status)
            break;
        erase.reset();
        erase.bindText(1, word);
        rc = erase.step();
        if (rc != SQLITE_DONE)
            status = failed(db.db, rc, path);
        else if (sqlite3_changes(db.db) > 0)
            gone << word;
    }
    // The statement is released before finish ends the transaction, so it is not left open over
    // COMMIT or ROLLBACK.
    erase = Statement();
    status = finish(db.db, path, status, true);
    if (status) {
        gone.sort();
        gone.removeDuplicates();
        removed = gone;
    }
    return status;
}

Status exportWords(const QString& path, const QString& target, qint64& count) {
    count = 0;
    DbHandle db;
    if (Status opened = openFile(path, db); !opened)
        return opened;
    Statement select(db.db, kSelectWordsInOrder);
    if (!select.ok())
        return failed(db.db, select.prepareResult(), path);
    SafeFileWriter file;
    if (Status opened = file.open(target); !opened)
        return opened;
    qint64 written = 0;
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) {
        if (sqlite3_column_type(select.get(), 0) == SQLITE_NULL)
            continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        const int size = sqlite3_column_bytes(select.get(), 0);
        // An empty word still gets its line. A failed write ends the loop with rc still
        // SQLITE_ROW, which leaves the outcome to file.commit().
        if ((size > 0 && !file.write(text, size)) || !file.write("\n", 1))
            break;
        ++written;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // On a read error the partial output is dropped and target stays as it was.
        file.cancel();
        return failed(db.db, rc, path);
    }
    if (Status committed = file.commit(); !committed)
        return committed;
    // count is set only once target has been replaced.
    count = written;
    return Status::success();
}

}  // namespace data
