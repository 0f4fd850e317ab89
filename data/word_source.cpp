#include "data/word_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "data/data_files.h"
#include "data/query_defs.h"
#include "data/schema.h"
#include "data/sqlite_util.h"

namespace data {

using detail::DbHandle;
using detail::Statement;

namespace {

// The start of every SQLite database file, and where its header keeps what is read here.
constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
constexpr int kHeaderBytes = 100;
constexpr int kWriteVersionAt = 18;  // 2: write-ahead log
constexpr int kChangeCounterAt = 24;

QString fileNameOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

}  // namespace

QString dictionaryPath(const QString& folder, const QString& baseName) {
    if (!validBaseName(baseName))
        return QString();
    return folder + QLatin1Char('/') + baseName + QLatin1String(schema::kFileSuffix);
}

Status dictionaryVersion(const QString& path, DictionaryVersion& version) {
    version = DictionaryVersion();
    const QString fileName = fileNameOf(path);
    const QByteArray name = QFile::encodeName(path);
    // Neither a link is followed nor a FIFO waited on (see detail::openExisting()).
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if (::lstat(name.constData(), &info) != 0)
            return Status::failure(
                QStringLiteral("Die Datei „%1“ wurde nicht gefunden.").arg(fileName));
        if (error == ELOOP)
            return Status::failure(
                detail::sqliteMessage(nullptr, SQLITE_CANTOPEN_SYMLINK, fileName));
        return Status::failure(
            QStringLiteral("Die Datei „%1“ kann nicht geöffnet werden.").arg(fileName));
    }
    struct stat info {};
    unsigned char header[kHeaderBytes] = {};
    ssize_t read = -1;
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular)
        read = ::pread(fd, header, sizeof header, 0);
    ::close(fd);
    if (!regular) {
        return Status::failure(
            QStringLiteral("„%1“ ist keine Datei und keine Datenbank.").arg(fileName));
    }
    // An empty file is an empty database to SQLite (it then lacks the table); anything else
    // must begin as a database does.
    if (info.st_size != 0 &&
        (read != kHeaderBytes || std::memcmp(header, kMagic, sizeof kMagic) != 0)) {
        return Status::failure(QStringLiteral("Die Datei „%1“ ist keine Datenbank.").arg(fileName));
    }
    version.inode = std::uint64_t(info.st_ino);
    version.size = std::int64_t(info.st_size);
    version.mtimeNs = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    version.changeCounter = (std::uint32_t(header[kChangeCounterAt]) << 24) |
                            (std::uint32_t(header[kChangeCounterAt + 1]) << 16) |
                            (std::uint32_t(header[kChangeCounterAt + 2]) << 8) |
                            std::uint32_t(header[kChangeCounterAt + 3]);
    version.known = info.st_size == 0 || header[kWriteVersionAt] != 2;
    return Status::success();
}

Status dictionaryContentHash(const QString& path, std::uint64_t& hash) {
    hash = 0;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return Status::failure(
            QStringLiteral("„%1“ ist keine Datei und keine Datenbank.").arg(fileNameOf(path)));
    }
    if (fd < 0) {
        return Status::failure(
            QStringLiteral("Die Datei „%1“ kann nicht geöffnet werden.").arg(fileNameOf(path)));
    }
    // Eight bytes at a time, each mixed into the whole; the length closes it.
    std::uint64_t sum = 0x6A09E667F3BCC908ull;
    std::uint64_t total = 0;
    alignas(8) unsigned char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            ::close(fd);
            return Status::failure(QStringLiteral("Lese- oder Schreibfehler bei der Datei „%1“.")
                                       .arg(fileNameOf(path)));
        }
        if (got == 0)
            break;
        // A short read leaves the rest of the last word zero.
        std::size_t bytes = std::size_t(got);
        for (std::size_t pad = bytes; pad % 8 != 0; ++pad) buffer[pad] = 0;
        for (std::size_t i = 0; i < bytes; i += 8) {
            std::uint64_t v;
            std::memcpy(&v, buffer + i, 8);
            sum = (sum ^ v) * 0x9E3779B97F4A7C15ull;
            sum ^= sum >> 29;
        }
        total += bytes;
    }
    ::close(fd);
    sum = (sum ^ total) * 0x9E3779B97F4A7C15ull;
    hash = sum ^ (sum >> 31);
    return Status::success();
}

Status readDictionaryWords(const QString& path,
                           const std::function<bool(std::string_view word)>& sink,
                           DictionaryVersion& version, std::uint64_t* contentHash) {
    version = DictionaryVersion();
    const QString fileName = fileNameOf(path);
    // The dictionary's own statements: its words in the order of its index on Woerter (a scan
    // of the index alone), and the check for its table.
    const detail::QueryDef& wort = *detail::queryDefFor(QLatin1String(schema::kWortQuery));
    // The cheap checks first: a missing file must not be created by SQLite, and a file that is
    // no database gets the same message as from the row sets.
    if (Status status = dictionaryVersion(path, version); !status)
        return status;

    sqlite3* raw = nullptr;
    int rc = detail::openExisting(path, &raw);
    DbHandle db(raw);
    if (rc != SQLITE_OK)
        return Status::failure(detail::sqliteMessage(nullptr, rc, fileName));
    // Every page is read once: a large page cache would only fill up and be thrown away.
    detail::execConstant(db.db, "PRAGMA cache_size = -256");

    // One read transaction: the table check, the version and the words see one state.
    rc = detail::execConstant(db.db, "BEGIN");
    if (rc != SQLITE_OK)
        return Status::failure(detail::sqliteMessage(db.db, rc, fileName));
    {
        Statement exists(db.db, wort.tableExistsSql);
        rc = exists.ok() ? exists.step() : exists.prepareResult();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return Status::failure(detail::sqliteMessage(db.db, rc, fileName));
        if (rc == SQLITE_DONE) {
            return Status::failure(QStringLiteral("In der Datei „%1“ fehlt die Tabelle „%2“.")
                                       .arg(fileName, QLatin1String(schema::kWortTable)));
        }
    }
    // The shared lock is held from the first read until the end of the transaction: no writer
    // can commit, so the version read now is that of the words read below.
    if (Status status = dictionaryVersion(path, version); !status)
        return status;
    if (contentHash) {
        if (Status status = dictionaryContentHash(path, *contentHash); !status)
            return status;
    }

    Statement select(db.db, wort.selectSql);
    if (!select.ok()) {
        const int prc = select.prepareResult();
        if ((prc & 0xff) == SQLITE_ERROR) {
            return Status::failure(
                QStringLiteral("Die Tabelle „%1“ in „%2“ hat nicht die erwarteten Felder.")
                    .arg(QLatin1String(schema::kWortTable), fileName));
        }
        return Status::failure(detail::sqliteMessage(db.db, prc, fileName));
    }
    while ((rc = select.step()) == SQLITE_ROW) {
        sqlite3_value* value = sqlite3_column_value(select.get(), 0);
        const char* text = nullptr;
        std::size_t size = 0;
        if (sqlite3_value_type(value) == SQLITE_BLOB) {
            text = static_cast<const char*>(sqlite3_value_blob(value));
            size = std::size_t(sqlite3_value_bytes(value));
        } else if (sqlite3_value_type(value) != SQLITE_NULL) {
            text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            size = std::size_t(sqlite3_value_bytes(value));
        }
        if (!sink(std::string_view(text ? text : "", size)))
            break;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return Status::failure(detail::sqliteMessage(db.db, rc, fileName));
    select = Statement();
    detail::execConstant(db.db, "COMMIT");
    return Status::success();
}

}  // namespace data
