#pragma once

#include <sqlite3.h>

#include <QString>
#include <utility>

// Small RAII helpers over the SQLite C API, shared by the data layer. Only constant SQL text
// is ever prepared here; values always go in through bound parameters.
namespace data::detail {

class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql) {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(Statement&& other) noexcept
        : m_stmt(std::exchange(other.m_stmt, nullptr)), m_rc(other.m_rc) {}
    Statement& operator=(Statement&& other) noexcept {
        if (this != &other) {
            sqlite3_finalize(m_stmt);
            m_stmt = std::exchange(other.m_stmt, nullptr);
            m_rc = other.m_rc;
        }
        return *this;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_rc == SQLITE_OK && m_stmt; }
    int prepareResult() const { return m_rc; }
    sqlite3_stmt* get() const { return m_stmt; }

    // Binds text as UTF-8 (copied by SQLite).
    int bindText(int index, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        return sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()),
                                 SQLITE_TRANSIENT);
    }
    int bindInt64(int index, sqlite3_int64 value) {
        return sqlite3_bind_int64(m_stmt, index, value);
    }
    int step() { return sqlite3_step(m_stmt); }
    int reset() { return sqlite3_reset(m_stmt); }

  private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_MISUSE;
};

// Runs one constant statement without parameters or result rows.
int execConstant(sqlite3* db, const char* sql);

// A German message for a failed SQLite call on the file fileName (e.g. "deutsch.mdb").
QString sqliteMessage(sqlite3* db, int rc, const QString& fileName);

// How long a connection opened here waits for another program's lock before a statement fails
// with SQLITE_BUSY.
inline constexpr int kDefaultBusyTimeoutMs = 2000;

// Opens an existing database file for reading and writing; never creates it. On failure db
// is null. In a folder with the sticky bit the connection keeps the file's rollback journal
// ("<file>-journal") between transactions instead of deleting it; wherever a journal may not be
// deleted, it is emptied instead. Connections are for use by one thread at a time.
int openExisting(const QString& path, sqlite3** db);
// Opens a database file, creating an empty one when it is missing.
int openOrCreate(const QString& path, sqlite3** db);

// Owns a connection handle.
struct DbHandle {
    sqlite3* db = nullptr;
    DbHandle() = default;
    explicit DbHandle(sqlite3* handle) : db(handle) {}
    ~DbHandle() { sqlite3_close_v2(db); }
    DbHandle(const DbHandle&) = delete;
    DbHandle& operator=(const DbHandle&) = delete;
};

}  // namespace data::detail
