#include "data/sqlite_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <mutex>

namespace data::detail {

namespace {

sqlite3_vfs* g_systemVfs = nullptr;

// SQLite deletes a rollback journal when it ends a transaction, and when it rolls back the hot
// journal a program left behind when it died. In a class folder with the sticky bit a pupil may
// not delete a journal another pupil's game made (and no one but the teacher the journal the
// folder's preparation made), so the delete fails and the list could not be used again. Emptying
// the journal ends it just as well: an empty journal is never replayed.
int deleteOrEmpty(sqlite3_vfs* vfs, const char* name, int syncDir) {
    const int rc = g_systemVfs->xDelete(vfs, name, syncDir);
    const size_t length = name ? std::strlen(name) : 0;
    if (rc == SQLITE_OK || rc == SQLITE_IOERR_DELETE_NOENT || length < 8 ||
        std::strcmp(name + length - 8, "-journal") != 0)
        return rc;
    const int fd = ::open(name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return rc;
    struct stat info {};
    const bool emptied = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                         ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return emptied ? SQLITE_OK : rc;
}

// The system's file layer with deleteOrEmpty() for deleting; registered once, not as default.
const char* keepingVfs() {
    static sqlite3_vfs vfs{};
    static std::once_flag once;
    std::call_once(once, [] {
        g_systemVfs = sqlite3_vfs_find(nullptr);
        if (!g_systemVfs)
            return;
        vfs = *g_systemVfs;
        vfs.zName = "pelunar-shared-folder";
        vfs.pNext = nullptr;
        vfs.xDelete = deleteOrEmpty;
        if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK)
            g_systemVfs = nullptr;
    });
    return g_systemVfs ? vfs.zName : nullptr;
}

// A database file is opened only as a regular file: a link is not followed (someone else may have
// put it in a shared folder, pointing at a file of this account), and a FIFO, device or folder is
// not opened at all (a FIFO would block the program).
int openWith(const QString& path, sqlite3** db, int flags) {
    *db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISLNK(info.st_mode))
            return SQLITE_CANTOPEN_SYMLINK;
        return S_ISDIR(info.st_mode) ? SQLITE_CANTOPEN_ISDIR : SQLITE_CANTOPEN;
    }
    int rc = sqlite3_open_v2(name.constData(), db, flags | SQLITE_OPEN_NOFOLLOW, keepingVfs());
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(*db);
        *db = nullptr;
        return rc;
    }
    sqlite3_extended_result_codes(*db, 1);
    sqlite3_busy_timeout(*db, kDefaultBusyTimeoutMs);
    return SQLITE_OK;
}
}  // namespace

int execConstant(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

QString sqliteMessage(sqlite3* db, int rc, const QString& fileName) {
    // The file was replaced under an open connection (a new file may even reuse the old one's
    // inode, so the identity check before a change cannot always see it).
    if (rc == SQLITE_READONLY_DBMOVED) {
        return QStringLiteral("„%1“ wurde inzwischen ersetzt oder gelöscht; bitte neu öffnen.")
            .arg(fileName);
    }
    if (rc == SQLITE_CANTOPEN_SYMLINK) {
        return QStringLiteral(
                   "„%1“ ist ein symbolischer Verweis und keine Datei; er wird nicht "
                   "geöffnet.")
            .arg(fileName);
    }
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            return QStringLiteral("Die Datei „%1“ ist keine Datenbank.").arg(fileName);
        case SQLITE_CORRUPT:
            return QStringLiteral("Die Datei „%1“ ist beschädigt.").arg(fileName);
        case SQLITE_CANTOPEN:
            return QStringLiteral("Die Datei „%1“ kann nicht geöffnet werden.").arg(fileName);
        case SQLITE_READONLY:
            return QStringLiteral(
                       "Die Datei „%1“ ist schreibgeschützt; die Änderung wurde "
                       "nicht gespeichert.")
                .arg(fileName);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral(
                       "Die Datei „%1“ wird gerade von einem anderen Programm "
                       "benutzt.")
                .arg(fileName);
        case SQLITE_FULL:
            return QStringLiteral("Der Datenträger ist voll; „%1“ wurde nicht geändert.")
                .arg(fileName);
        case SQLITE_IOERR:
            return QStringLiteral("Lese- oder Schreibfehler bei der Datei „%1“.").arg(fileName);
        default:
            break;
    }
    const QString detail =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    return QStringLiteral("Fehler beim Zugriff auf „%1“: %2").arg(fileName, detail);
}

// A connection is only ever used by one thread at a time, so SQLite's per-call locking (a
// tenth of the time of a full dictionary read) is left out.
int openExisting(const QString& path, sqlite3** db) {
    const int rc = openWith(path, db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    // In a folder with the sticky bit (a class folder) the journal stays after each transaction
    // (its header is cleared instead): a journal the folder's preparation made for the teacher
    // stays the teacher's, so that no pupil can put a journal of his own in its place, and no
    // pupil has to delete one another pupil's game made.
    struct stat folder {};
    const QByteArray parent = QFile::encodeName(QFileInfo(path).absolutePath());
    if (rc == SQLITE_OK && ::stat(parent.constData(), &folder) == 0 && (folder.st_mode & S_ISVTX))
        execConstant(*db, "PRAGMA journal_mode = PERSIST");
    return rc;
}

int openOrCreate(const QString& path, sqlite3** db) {
    return openWith(path, db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
}

}  // namespace data::detail
