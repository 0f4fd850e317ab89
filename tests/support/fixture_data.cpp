/*
 * Writes fixture files straight through SQLite. A dictionary or highscore file is removed and
 * recreated with its table, then insertAll fills it in one transaction with one prepared
 * statement, and any failure stops the test program through check with SQLite's error text. The
 * blocklists are plain text files, and the password record goes through storePassword.
 */
#include "fixture_data.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QVariant>
#include <utility>

#include "data/word_import.h"
#include "editor/kennwort.h"

namespace {

QString mdbPath(const QString& folder, const QString& baseName) {
    return folder + QLatin1Char('/') + baseName + QLatin1String(".mdb");
}

void check(bool ok, const char* what, const QString& path, sqlite3* db = nullptr) {
    if (ok)
        return;
    // Without a db the message carries no SQLite error text, as for a failed file removal.
    qFatal("fixture: %s failed for %s: %s", what, qPrintable(path), db ? sqlite3_errmsg(db) : "");
}

// Inserts rows through one prepared statement in one transaction; bind fills the row's values.
template <typename Rows, typename Bind>
void insertAll(const QString& path, const char* sql, const Rows& rows, Bind bind) {
    sqlite3* db = nullptr;
    // The file is opened without SQLITE_OPEN_CREATE, so it must already exist with its table; the
    // callers create both first.
    check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                          nullptr) == SQLITE_OK,
          "open", path, db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin", path, db);
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK, "prepare", path, db);
    for (const auto& row : rows) {
        // Resetting and clearing before each row means a value the row leaves unbound is stored as
        // NULL, not as the previous row's value.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        bind(stmt, row);
        check(sqlite3_step(stmt) == SQLITE_DONE, "insert", path, db);
    }
    sqlite3_finalize(stmt);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit", path, db);
    sqlite3_close_v2(db);
}

void bindText(sqlite3_stmt* stmt, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this function returns, before the statement is stepped.
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

}  // namespace

void writeShippedBlocklists(const QString& programFolder, const QByteArray& deutsch,
                            const QByteArray& english) {
    QDir(programFolder).mkpath(QStringLiteral("blocklist"));
    for (const auto& [name, lines] :
         {std::pair{"deutsch", deutsch}, std::pair{"english", english}}) {
        const QString path =
            programFolder + QStringLiteral("/blocklist/%1.txt").arg(QLatin1String(name));
        QFile file(path);
        // Each file starts with a comment line, so an empty list still gives a file, one with no
        // entry.
        if (!file.open(QIODevice::WriteOnly) || file.write("# test list\n" + lines) < 0)
            qFatal("cannot write %s", qPrintable(path));
    }
}

void writeDictionary(const QString& folder, const QString& baseName, const QStringList& words) {
    const QString path = mdbPath(folder, baseName);
    // An existing file is removed first so that the new one holds exactly the given words and none
    // from an earlier test.
    if (QFile::exists(path))
        check(QFile::remove(path), "remove", path);
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK,
          "create", path, db);
    check(sqlite3_exec(db,
                       "CREATE TABLE wort(Woerter TEXT); "
                       "CREATE INDEX wort_woerter ON wort(Woerter)",
                       nullptr, nullptr, nullptr) == SQLITE_OK,
          "create table", path, db);
    // The schema connection is closed before insertAll opens its own connection on the same file.
    sqlite3_close_v2(db);
    insertAll(path, "INSERT INTO wort(Woerter) VALUES(?1)", words,
              [](sqlite3_stmt* stmt, const QString& word) { bindText(stmt, 1, word); });
}

void writeHighscore(const QString& folder, const QList<HighscoreRow>& rows) {
    const QString path = mdbPath(folder, QStringLiteral("highscore"));
    if (QFile::exists(path))
        check(QFile::remove(path), "remove", path);
    const data::Status created = data::createHighscore(path);
    if (!created)
        qFatal("fixture: %s", qPrintable(created.error()));
    insertAll(path, "INSERT INTO highscore(Name, Punkte, Datum, Zeit) VALUES(?1, ?2, ?3, ?4)", rows,
              [](sqlite3_stmt* stmt, const HighscoreRow& row) {
                  bindText(stmt, 1, row.name);
                  sqlite3_bind_int(stmt, 2, row.punkte);
                  // An invalid date or time leaves its column unbound, so it is stored as NULL; a
                  // row {"Anna", 12} gets NULL in both Datum and Zeit.
                  if (row.datum.isValid())
                      bindText(stmt, 3, row.datum.toString(Qt::ISODate));
                  if (row.zeit.isValid()) {
                      bindText(stmt, 4, row.zeit.toString(QStringLiteral("HH:mm:ss")));
                  }
              });
}

void writePasswordRecord(const QString& folder, const QString& password) {
    // storePassword reports failure by a non-empty message; an empty one means the record was
    // stored.
    const QString message = storePassword(folder, password, kFixturePasswordIterations);
    if (!message.isEmpty())
        qFatal("fixture: cannot store the password in %s: %s", qPrintable(folder),
               qPrintable(message));
}
