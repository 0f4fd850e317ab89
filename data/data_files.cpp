#include "data/data_files.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <utility>

#include "data/data_folder.h"
#include "data/rowset_internal.h"
#include "data/schema.h"
#include "data/sqlite_util.h"

namespace data {

using detail::Statement;

namespace {

// What tells an unchanged file from a changed or replaced one without reading it.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // Starts at -1, which stat never reports for a regular file, so a stamp that was never filled
    // in differs from every filled one.
    std::int64_t size = -1;
    std::int64_t mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// Missing stands for every stat failure, not just a nonexistent name: a folder the account may not
// search gives Missing too.
enum class StampResult { Ok, Missing, NotAFile };

// stat() follows links, so a link to a regular file is stamped with its target's device, inode,
// size and time.
StampResult stampOf(const QString& path, FileStamp& stamp) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return StampResult::Missing;
    if (!S_ISREG(info.st_mode))
        return StampResult::NotAFile;
    stamp.device = std::uint64_t(info.st_dev);
    stamp.inode = std::uint64_t(info.st_ino);
    stamp.size = std::int64_t(info.st_size);
    // Whole nanoseconds, e.g. 2 s and 500 ns give 2000000500, so two writes within one second
    // still differ where the file system keeps nanoseconds.
    stamp.mtimeNs = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return StampResult::Ok;
}

// data_version changes when another connection commits to the file, not for this connection's own
// commits; those are tracked in Connection::localChanges instead. On failure rc holds the prepare
// or step result for the message.
bool dataVersion(sqlite3* db, std::int64_t& version, int& rc) {
    Statement pragma(db, "PRAGMA data_version");
    if (!pragma.ok()) {
        rc = pragma.prepareResult();
        return false;
    }
    rc = pragma.step();
    if (rc != SQLITE_ROW)
        return false;
    version = sqlite3_column_int64(pragma.get(), 0);
    return true;
}

// Joins without any check; callers that take outside names run validBaseName() first, as open()
// does.
QString ownPath(const QString& folder, const QString& baseName) {
    return folder + QLatin1Char('/') + baseName + QLatin1String(schema::kFileSuffix);
}

}  // namespace

// Every base name but the highscore list goes to the own folder whenever anything stands under its
// own name.
QString dictionaryFile(const QString& folder, const QString& installedFolder,
                       const QString& baseName) {
    const QString own = ownPath(folder, baseName);
    if (installedFolder.isEmpty() || baseName == QLatin1String(schema::kHighscore))
        return own;
    struct stat info {};
    // lstat() counts any entry, even a dangling link or a folder, as the own file, so open() later
    // reports it instead of silently using the installed one.
    if (::lstat(QFile::encodeName(own).constData(), &info) == 0)
        return own;
    const QString installed = ownPath(installedFolder, baseName);
    // With neither file present, the own path is returned, so the failure names the file the
    // folder should hold.
    return QFileInfo(installed).isFile() ? installed : own;
}

// isLetterOrNumber() accepts non-ASCII letters such as umlauts, while '.', '/' and spaces fail, so
// no name can climb out of the folder; the 64 count UTF-16 units.
bool validBaseName(const QString& baseName) {
    if (baseName.isEmpty() || baseName.size() > 64)
        return false;
    for (QChar c : baseName) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')))
            return false;
    }
    return true;
}

// Snapshots are keyed by path and QueryDef pointer, so two queries on one file keep separate rows
// over one shared connection. Connections and stores are shared_ptrs, so a RowSet still holding
// one keeps it alive after forget().
struct DataFiles::Cache {
    struct Snapshot {
        std::shared_ptr<detail::Connection> conn;
        std::shared_ptr<detail::Storage> store;
        std::uint64_t id = 0;
        FileStamp stamp;
        std::int64_t dataVersion = 0;
        std::uint64_t localChanges = 0;
    };
    std::map<QString, std::shared_ptr<detail::Connection>> connections;
    std::map<std::pair<QString, const detail::QueryDef*>, Snapshot> snapshots;

    // erase() returns the following element, which keeps the loop valid while it removes entries.
    void forget(const QString& path) {
        connections.erase(path);
        for (auto it = snapshots.begin(); it != snapshots.end();) {
            it = it->first.first == path ? snapshots.erase(it) : std::next(it);
        }
    }
};

DataFiles::DataFiles(QString folder)
    : m_folder(std::move(folder)), m_cache(std::make_unique<Cache>()) {}
DataFiles::~DataFiles() = default;

// Keeps the header's default and the one detail uses in step at compile time.
static_assert(DataFiles::kDefaultBusyTimeout.count() == detail::kDefaultBusyTimeoutMs);

void DataFiles::setBusyTimeout(std::chrono::milliseconds timeout) {
    // A negative timeout becomes 0, which SQLite takes as no busy handler, so a locked file fails
    // at once; connections opened later get the value in open().
    m_busyTimeout = std::max(timeout, std::chrono::milliseconds(0));
    for (const auto& [path, conn] : m_cache->connections)
        sqlite3_busy_timeout(conn->db, int(m_busyTimeout.count()));
}

QString DataFiles::pathOf(const QString& baseName) const {
    return dictionaryFile(m_folder, m_installed, baseName);
}

void DataFiles::setInstalledDictionaries(QString folder) {
    m_installed = std::move(folder);
}

bool DataFiles::readsInstalled(const QString& baseName) const {
    // Always false without an installed folder; otherwise true exactly when pathOf() picked the
    // installed file.
    return !m_installed.isEmpty() && pathOf(baseName) != ownPath(m_folder, baseName);
}

Status DataFiles::ownCopy(const QString& baseName) {
    if (!readsInstalled(baseName))
        return Status::success();
    const QString installed = pathOf(baseName);
    // copyNewFile() never replaces a file, so an own copy another program made a moment earlier
    // counts as success.
    const QString problem = copyNewFile(installed, ownPath(m_folder, baseName));
    if (!problem.isEmpty()) {
        return Status::failure(
            QStringLiteral("Die eigene Kopie von „%1“ kann im Datenordner „%2“ nicht angelegt "
                           "werden: %3")
                .arg(baseName + QLatin1String(schema::kFileSuffix), m_folder, problem));
    }
    // Drops the installed file's connection and snapshots; pathOf() already leads to the new own
    // copy, because its name is now taken.
    m_cache->forget(installed);
    return Status::success();
}

Status DataFiles::open(RowSet& rows, const QString& baseName, const QString& query) {
    // Closed first, so a failing open leaves rows empty rather than still showing an earlier file.
    rows.close();
    if (!validBaseName(baseName)) {
        return Status::failure(QStringLiteral("„%1“ ist kein gültiger Dateiname.").arg(baseName));
    }
    // Only query texts the schema defines are accepted; the QueryDef pointer also forms half of
    // the snapshot key.
    const detail::QueryDef* def = detail::queryDefFor(query);
    if (!def)
        return Status::failure(QStringLiteral("Unbekannte Abfrage: „%1“.").arg(query));

    const QString path = pathOf(baseName);
    const QString fileName = baseName + QLatin1String(schema::kFileSuffix);
    FileStamp stamp;
    switch (stampOf(path, stamp)) {
        case StampResult::Missing:
            m_cache->forget(path);
            return Status::failure(
                QStringLiteral("Die Datei „%1“ wurde nicht gefunden.").arg(fileName));
        case StampResult::NotAFile:
            m_cache->forget(path);
            return Status::failure(
                QStringLiteral("„%1“ ist keine Datei und keine Datenbank.").arg(fileName));
        case StampResult::Ok:
            break;
    }

    // One connection per file, kept while the file is the same file (not replaced).
    std::shared_ptr<detail::Connection> conn;
    if (auto it = m_cache->connections.find(path); it != m_cache->connections.end()) {
        // A file replaced by rename has a new inode, and a kept connection would go on reading the
        // old, unlinked file.
        if (it->second->device == stamp.device && it->second->inode == stamp.inode) {
            conn = it->second;
        } else {
            m_cache->forget(path);
        }
    }
    if (!conn) {
        sqlite3* db = nullptr;
        const int rc = detail::openExisting(path, &db);
        if (rc != SQLITE_OK)
            return Status::failure(detail::sqliteMessage(nullptr, rc, fileName));
        // The rows are read once into memory and changes are single rows: SQLite's own page
        // cache only needs to be small (its default of 2 MB would fill up with the pages of a
        // whole dictionary read, and stay). Should the setting fail, the default serves.
        detail::execConstant(db, "PRAGMA cache_size = -256");
        sqlite3_busy_timeout(db, int(m_busyTimeout.count()));
        conn = std::make_shared<detail::Connection>();
        conn->db = db;
        conn->path = path;
        conn->fileName = fileName;
        conn->device = stamp.device;
        conn->inode = stamp.inode;
    }

    // The table is looked up first so that a file that is not a database, or lacks the
    // table, gets its own message.
    {
        Statement exists(conn->db, def->tableExistsSql);
        // A row means the table exists and DONE means it does not; any other code, such as a file
        // that is no database, becomes SQLite's message.
        int rc = exists.ok() ? exists.step() : exists.prepareResult();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            m_cache->forget(path);
            return Status::failure(detail::sqliteMessage(conn->db, rc, fileName));
        }
        if (rc == SQLITE_DONE) {
            // The connection is kept, since the file is a valid database that merely lacks this
            // table.
            m_cache->connections[path] = conn;
            return Status::failure(QStringLiteral("In der Datei „%1“ fehlt die Tabelle „%2“.")
                                       .arg(fileName, QLatin1String(def->table)));
        }
    }
    std::int64_t version = 0;
    int rc = SQLITE_OK;
    if (!dataVersion(conn->db, version, rc)) {
        m_cache->forget(path);
        return Status::failure(detail::sqliteMessage(conn->db, rc, fileName));
    }
    m_cache->connections[path] = conn;

    const auto key = std::make_pair(path, def);
    auto& impl = *rows.d;
    if (auto it = m_cache->snapshots.find(key); it != m_cache->snapshots.end()) {
        const Cache::Snapshot& snap = it->second;
        // localChanges catches this object's own writes, which data_version ignores and which may
        // leave size and time equal within the clock's granularity.
        if (snap.conn == conn && snap.stamp == stamp && snap.dataVersion == version &&
            snap.localChanges == conn->localChanges) {
            impl.conn = conn;
            impl.def = def;
            impl.baseName = baseName;
            impl.store = snap.store;
            // The shared store gives the same snapshotId, so the caller can tell the rows were not
            // read again.
            impl.count = snap.store->rows();
            impl.sortedMask = snap.store->sortedMaskAtLoad;
            impl.snapshotId = snap.id;
            impl.notify();
            return Status::success();
        }
        // A stale snapshot is removed before reading, so a failed read leaves none behind for this
        // key.
        m_cache->snapshots.erase(it);
    }

    Statement select(conn->db, def->selectSql);
    if (!select.ok()) {
        const int prc = select.prepareResult();
        // The primary code SQLITE_ERROR on prepare is taken as a field the select names but the
        // table lacks.
        if ((prc & 0xff) == SQLITE_ERROR) {
            return Status::failure(
                QStringLiteral("Die Tabelle „%1“ in „%2“ hat nicht die erwarteten Felder.")
                    .arg(QLatin1String(def->table), fileName));
        }
        return Status::failure(detail::sqliteMessage(conn->db, prc, fileName));
    }
    auto store = std::make_shared<detail::Storage>();
    store->fieldCount = def->fieldCount;
    // The file size serves only as an estimate for reserving space.
    store->reserveForFile(stamp.size, def->selectHasRowid);
    while ((rc = select.step()) == SQLITE_ROW) {
        // With a rowid selected, it is column 0, so the cells start at column 1.
        if (!store->appendCells(select.get(), def->selectHasRowid ? 1 : 0)) {
            return Status::failure(
                QStringLiteral("Die Datei „%1“ ist zu groß zum Lesen.").arg(fileName));
        }
        if (def->selectHasRowid)
            store->appendRowid(sqlite3_column_int64(select.get(), 0));
    }
    if (rc != SQLITE_DONE) {
        return Status::failure(detail::sqliteMessage(conn->db, rc, fileName));
    }
    if (!def->selectHasRowid)
        store->rowidBase = store->rows();
    store->shrink();
    // SQLite orders text with the BINARY collation by its bytes, as the searches compare; so
    // rows that are all text, ordered by a field without another collation, can be searched
    // by halving.
    std::uint32_t sorted = 0;
    // One bit per field index, e.g. orderedField 2 gives mask 4. A declared collation such as
    // NOCASE keeps the mask 0, and a column with no declared collation reports BINARY.
    if (def->orderedField >= 0 && store->allText) {
        const char* collation = nullptr;
        if (sqlite3_table_column_metadata(conn->db, "main", def->table,
                                          def->fieldNames[def->orderedField], nullptr, &collation,
                                          nullptr, nullptr, nullptr) == SQLITE_OK &&
            collation && qstricmp(collation, "BINARY") == 0) {
            sorted = 1u << def->orderedField;
        }
    }
    store->sortedMaskAtLoad = sorted;

    Cache::Snapshot snap;
    snap.conn = conn;
    snap.store = store;
    // Each read gets a fresh id, so a re-read file shows a new snapshotId.
    snap.id = detail::nextSnapshotId();
    snap.stamp = stamp;
    snap.dataVersion = version;
    snap.localChanges = conn->localChanges;
    // Stored only after every row was read; each failure above returns before this point.
    m_cache->snapshots[key] = snap;

    impl.conn = conn;
    impl.def = def;
    impl.baseName = baseName;
    impl.store = store;
    impl.count = store->rows();
    impl.sortedMask = sorted;
    impl.snapshotId = snap.id;
    impl.notify();
    return Status::success();
}

}  // namespace data
