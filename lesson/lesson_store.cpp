/*
 * Keeps class lesson results in one SQLite file with four tables: lesson, pupil, board and
 * verdict. open must succeed first; every other method checks isOpen and otherwise returns a
 * German failure or nothing. Each write is a single prepared statement run outside any explicit
 * transaction, so it is committed when step returns. read gathers one lesson's rows into a
 * LessonRecord, from which recount and csv derive points using the stored verdicts alone.
 */
#include "lesson/lesson_store.h"

#include <QDateTime>
#include <QFileInfo>
#include <set>

#include "data/sqlite_util.h"

namespace lesson {

using data::detail::Statement;

namespace {
// Every table uses IF NOT EXISTS, so opening an existing file keeps its data. The key (lesson,
// pupil, seq) makes a second insert of the same submission fail instead of counting twice. Pupils
// are keyed by (lesson, number) and boards by (lesson, round).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS lesson(id INTEGER PRIMARY KEY, code TEXT NOT NULL, "
    "language TEXT NOT NULL, seconds INTEGER NOT NULL, rounds INTEGER NOT NULL, "
    "each_word_once INTEGER NOT NULL, started TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS pupil(lesson INTEGER NOT NULL, number INTEGER NOT NULL, "
    "name TEXT NOT NULL, removed INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(lesson, number));"
    "CREATE TABLE IF NOT EXISTS board(lesson INTEGER NOT NULL, round INTEGER NOT NULL, "
    "number INTEGER NOT NULL, letters TEXT NOT NULL, PRIMARY KEY(lesson, round));"
    "CREATE TABLE IF NOT EXISTS verdict(lesson INTEGER NOT NULL, round INTEGER NOT NULL, "
    "pupil INTEGER NOT NULL, seq INTEGER NOT NULL, path TEXT NOT NULL, word TEXT NOT NULL, "
    "outcome INTEGER NOT NULL, award INTEGER NOT NULL, PRIMARY KEY(lesson, pupil, seq));";

// Reads the column as UTF-8 with its stored byte length; a NULL column gives a null QString.
QString text(sqlite3_stmt* stmt, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(stmt, column)) : QString();
}

// A text a spreadsheet would read as a formula gets a leading apostrophe; fields are quoted.
QByteArray csvField(const QString& value) {
    // Only the first character is tested. For example, =1+1 becomes '=1+1, and a"b becomes "a""b"
    // once quotes are doubled and the field is wrapped.
    QString v = value;
    if (!v.isEmpty() && QStringLiteral("=+-@\t\r").contains(v.front()))
        v.prepend(QLatin1Char('\''));
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return '"' + v.toUtf8() + '"';
}
}  // namespace

struct LessonStore::Db {
    data::detail::DbHandle handle;
};

LessonStore::LessonStore() = default;
LessonStore::~LessonStore() = default;

bool LessonStore::isOpen() const {
    return m_db && m_db->handle.db;
}

data::Status LessonStore::open(const QString& path) {
    // The old handle is dropped first, so after a failed open isOpen is false, while path()
    // already names the new file.
    m_db.reset();
    m_path = path;
    const QString fileName = QFileInfo(path).fileName();
    sqlite3* db = nullptr;
    int rc = data::detail::openOrCreate(path, &db);
    if (rc != SQLITE_OK)
        return data::Status::failure(data::detail::sqliteMessage(nullptr, rc, fileName));
    // The holder takes the handle before the schema runs. If the schema fails, the holder is
    // discarded and m_db stays empty.
    auto holder = std::make_unique<Db>();
    holder->handle.db = db;
    // WAL: a commit is one append; NORMAL sync keeps every commit across a killed program.
    data::detail::execConstant(db, "PRAGMA journal_mode=WAL");
    data::detail::execConstant(db, "PRAGMA synchronous=NORMAL");
    rc = data::detail::execConstant(db, kSchema);
    if (rc != SQLITE_OK)
        return data::Status::failure(data::detail::sqliteMessage(db, rc, fileName));
    m_db = std::move(holder);
    return data::Status::success();
}

namespace {
data::Status failed(sqlite3* db, int rc, const QString& path) {
    return data::Status::failure(data::detail::sqliteMessage(db, rc, QFileInfo(path).fileName()));
}
}  // namespace

data::Status LessonStore::beginLesson(LessonInfo& info) {
    if (!isOpen())
        return data::Status::failure(QStringLiteral("Die Ergebnisdatei ist nicht geöffnet."));
    sqlite3* db = m_db->handle.db;
    // An empty start time is filled with the local time in ISO format and written back into info,
    // so the caller sees what was stored.
    if (info.started.isEmpty())
        info.started = QDateTime::currentDateTime().toString(Qt::ISODate);
    Statement st(db,
                 "INSERT INTO lesson(code, language, seconds, rounds, each_word_once, started) "
                 "VALUES(?,?,?,?,?,?)");
    if (!st.ok())
        return failed(db, st.prepareResult(), m_path);
    st.bindText(1, info.code);
    st.bindText(2, info.language);
    st.bindInt64(3, info.seconds);
    st.bindInt64(4, info.rounds);
    st.bindInt64(5, info.eachWordOnce ? 1 : 0);
    st.bindText(6, info.started);
    const int rc = st.step();
    if (rc != SQLITE_DONE)
        return failed(db, rc, m_path);
    // The id is an INTEGER PRIMARY KEY, so it is the row id SQLite just assigned.
    info.id = sqlite3_last_insert_rowid(db);
    return data::Status::success();
}

data::Status LessonStore::addPupil(qint64 lesson, const StoredPupil& pupil) {
    if (!isOpen())
        return data::Status::failure(QStringLiteral("Die Ergebnisdatei ist nicht geöffnet."));
    sqlite3* db = m_db->handle.db;
    // Storing the same number again replaces the row, overwriting both the name and the removed
    // flag.
    Statement st(db, "INSERT OR REPLACE INTO pupil(lesson, number, name, removed) VALUES(?,?,?,?)");
    if (!st.ok())
        return failed(db, st.prepareResult(), m_path);
    st.bindInt64(1, lesson);
    st.bindInt64(2, pupil.number);
    st.bindText(3, pupil.name);
    st.bindInt64(4, pupil.removed ? 1 : 0);
    const int rc = st.step();
    return rc == SQLITE_DONE ? data::Status::success() : failed(db, rc, m_path);
}

data::Status LessonStore::renamePupil(qint64 lesson, int number, const QString& name) {
    if (!isOpen())
        return data::Status::failure(QStringLiteral("Die Ergebnisdatei ist nicht geöffnet."));
    sqlite3* db = m_db->handle.db;
    // An unknown lesson or number matches no row, yet step still returns SQLITE_DONE and the call
    // reports success.
    Statement st(db, "UPDATE pupil SET name=? WHERE lesson=? AND number=?");
    if (!st.ok())
        return failed(db, st.prepareResult(), m_path);
    st.bindText(1, name);
    st.bindInt64(2, lesson);
    st.bindInt64(3, number);
    const int rc = st.step();
    return rc == SQLITE_DONE ? data::Status::success() : failed(db, rc, m_path);
}

data::Status LessonStore::removePupil(qint64 lesson, int number) {
    if (!isOpen())
        return data::Status::failure(QStringLiteral("Die Ergebnisdatei ist nicht geöffnet."));
    sqlite3* db = m_db->handle.db;
    // The row is only flagged, not deleted: read and recount still see the pupil, while csv skips
    // it.
    Statement st(db, "UPDATE pupil SET removed=1 WHERE lesson=? AND number=?");
    if (!st.ok())
        return failed(db, st.prepareResult(), m_path);
    st.bindInt64(1, lesson);
    st.bindInt64(2, number);
    const int rc = st.step();
    return rc == SQLITE_DONE ? data::Status::success() : failed(db, rc, m_path);
}

data::Status LessonStore::addBoard(qint64 lesson, const StoredBoard& board) {
    if (!isOpen())
        return data::Status::failure(QStringLiteral("Die Ergebnisdatei ist nicht geöffnet."));
    sqlite3* db = m_db->handle.db;
    // Replacing on (lesson, round) keeps at most one board per round; storing a round again
    // overwrites its number and letters.
    Statement st(db,
                 "INSERT OR REPLACE INTO board(lesson, round, number, letters) VALUES(?,?,?,?)");
    if (!st.ok())
        return failed(db, st.prepareResult(), m_path);
    st.bindInt64(1, lesson);
    st.bindInt64(2, board.round);
    st.bindInt64(3, board.number);
    st.bindText(4, board.letters);
    const int rc = st.step();
    return rc == SQLITE_DONE ? data::Status::success() : failed(db, rc, m_path);
}

data::Status LessonStore::addVerdict(qint64 lesson, const StoredVerdict& v) {
    if (!isOpen())
        return data::Status::failure(QStringLiteral("Die Ergebnisdatei ist nicht geöffnet."));
    sqlite3* db = m_db->handle.db;
    // Outside an explicit transaction every statement is its own transaction, committed (and in
    // the write-ahead log) when step() returns.
    Statement st(db,
                 "INSERT INTO verdict(lesson, round, pupil, seq, path, word, outcome, award) "
                 "VALUES(?,?,?,?,?,?,?,?)");
    if (!st.ok())
        return failed(db, st.prepareResult(), m_path);
    st.bindInt64(1, lesson);
    st.bindInt64(2, v.round);
    st.bindInt64(3, v.pupil);
    st.bindInt64(4, v.seq);
    st.bindText(5, v.path);
    st.bindText(6, v.word);
    st.bindInt64(7, v.outcome);
    st.bindInt64(8, v.award);
    // A repeated (lesson, pupil, seq) breaks the primary key, so step returns a constraint error
    // and the call fails.
    const int rc = st.step();
    return rc == SQLITE_DONE ? data::Status::success() : failed(db, rc, m_path);
}

std::optional<qint64> LessonStore::lastLesson() const {
    if (!isOpen())
        return std::nullopt;
    Statement st(m_db->handle.db, "SELECT max(id) FROM lesson");
    // max() on an empty table still yields one row holding NULL, hence the NULL check before
    // reading it.
    if (!st.ok() || st.step() != SQLITE_ROW || sqlite3_column_type(st.get(), 0) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_int64(st.get(), 0);
}

std::optional<LessonRecord> LessonStore::read(qint64 lesson, data::Status& status) const {
    // Status is reset first, so it is always set, whichever way this returns.
    status = data::Status::success();
    if (!isOpen()) {
        status = data::Status::failure(QStringLiteral("Die Ergebnisdatei ist nicht geöffnet."));
        return std::nullopt;
    }
    sqlite3* db = m_db->handle.db;
    LessonRecord record;
    {
        Statement st(db,
                     "SELECT id, code, language, seconds, rounds, each_word_once, started "
                     "FROM lesson WHERE id=?");
        if (!st.ok()) {
            status = failed(db, st.prepareResult(), m_path);
            return std::nullopt;
        }
        st.bindInt64(1, lesson);
        // No row means the id is not stored in this file.
        if (st.step() != SQLITE_ROW) {
            status = data::Status::failure(QStringLiteral("Diese Stunde ist nicht gespeichert."));
            return std::nullopt;
        }
        sqlite3_stmt* s = st.get();
        // The columns follow LessonInfo's field order: id, code, language, seconds, rounds,
        // eachWordOnce, started.
        record.info = {sqlite3_column_int64(s, 0),
                       text(s, 1),
                       text(s, 2),
                       sqlite3_column_int(s, 3),
                       sqlite3_column_int(s, 4),
                       sqlite3_column_int(s, 5) != 0,
                       text(s, 6)};
    }
    {
        // If a later statement cannot be prepared, its loop does not run and that list stays
        // empty, while status keeps success.
        Statement st(db, "SELECT number, name, removed FROM pupil WHERE lesson=? ORDER BY number");
        st.bindInt64(1, lesson);
        while (st.ok() && st.step() == SQLITE_ROW) {
            record.pupils.push_back({sqlite3_column_int(st.get(), 0), text(st.get(), 1),
                                     sqlite3_column_int(st.get(), 2) != 0});
        }
    }
    {
        // Boards come back ordered by round; csv emits its rows in this order.
        Statement st(db, "SELECT round, number, letters FROM board WHERE lesson=? ORDER BY round");
        st.bindInt64(1, lesson);
        while (st.ok() && st.step() == SQLITE_ROW) {
            record.boards.push_back({sqlite3_column_int(st.get(), 0),
                                     static_cast<quint32>(sqlite3_column_int64(st.get(), 1)),
                                     text(st.get(), 2)});
        }
    }
    {
        // Ordering by rowid returns verdicts in the order they were written.
        Statement st(db,
                     "SELECT round, pupil, seq, path, word, outcome, award FROM verdict "
                     "WHERE lesson=? ORDER BY rowid");
        st.bindInt64(1, lesson);
        while (st.ok() && st.step() == SQLITE_ROW) {
            sqlite3_stmt* s = st.get();
            record.verdicts.push_back({sqlite3_column_int(s, 0), sqlite3_column_int(s, 1),
                                       sqlite3_column_int64(s, 2), text(s, 3), text(s, 4),
                                       sqlite3_column_int(s, 5), sqlite3_column_int(s, 6)});
        }
    }
    return record;
}

std::map<int, long long> LessonRecord::recount() const {
    std::map<int, long long> points;
    // Every stored pupil starts at 0, so pupils without verdicts appear too; a verdict for a
    // number not in pupils still gets an entry via operator[]. Example: pupils 1 and 2, verdicts
    // awarding 3 and 2 to pupil 1, give {1: 5, 2: 0}.
    for (const StoredPupil& p : pupils) points[p.number] = 0;
    for (const StoredVerdict& v : verdicts) points[v.pupil] += v.award;
    return points;
}

std::map<int, long long> LessonRecord::recount(int round) const {
    std::map<int, long long> points;
    for (const StoredPupil& p : pupils) points[p.number] = 0;
    // Same as recount(), but verdicts of other rounds are skipped; pupils without any verdict in
    // this round stay at 0.
    for (const StoredVerdict& v : verdicts) {
        if (v.round == round)
            points[v.pupil] += v.award;
    }
    return points;
}

QByteArray LessonRecord::csv() const {
    QByteArray out =
        "\"Stunde\";\"Runde\";\"Brett-Nr.\";\"Name\";\"Punkte\";\"Wörter\";"
        "\"Gefundene Wörter\"\r\n";
    // One row per board and non-removed pupil, with boards ordered by round and pupils by number,
    // even when a pupil has no verdict in that round.
    for (const StoredBoard& board : boards) {
        for (const StoredPupil& pupil : pupils) {
            if (pupil.removed)
                continue;
            long long points = 0;
            QStringList words;
            std::set<QString> seen;
            for (const StoredVerdict& v : verdicts) {
                // Only outcome 1 (right) adds points and words; wrong, repeated and late verdicts
                // are ignored here.
                if (v.round != board.round || v.pupil != pupil.number || v.outcome != 1)
                    continue;
                points += v.award;
                // Words are listed once in first-found order, but every right verdict adds its
                // award. Two right verdicts for the same word awarding 4 each give 8 points and
                // one word.
                if (seen.insert(v.word).second)
                    words << v.word;
            }
            // Code, name and word list pass through csvField. Round, board number, points and word
            // count are written bare, and each row ends with CRLF.
            out += csvField(info.code) + ';' + QByteArray::number(board.round) + ';' +
                   QByteArray::number(board.number) + ';' + csvField(pupil.name) + ';' +
                   QByteArray::number(points) + ';' + QByteArray::number(words.size()) + ';' +
                   csvField(words.join(QLatin1Char(' '))) + "\r\n";
        }
    }
    return out;
}

}  // namespace lesson
