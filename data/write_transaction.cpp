// Write transactions: several changes of a row set stored together or not at all, decided on
// what the file holds while no other program can write to it.
#include <vector>

#include "data/data_files.h"
#include "data/rowset.h"
#include "data/rowset_internal.h"
#include "data/sqlite_util.h"

namespace data {

namespace detail {

Status inWriteTransaction(Connection& conn, const std::function<Status()>& work) {
    sqlite3* db = conn.db;
    if (!sqlite3_get_autocommit(db)) {
        return Status::failure(
            QStringLiteral("Interner Fehler: „%1“ wird schon geändert.").arg(conn.fileName));
    }
    int rc = execConstant(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return Status::failure(sqliteMessage(db, rc, conn.fileName));
    Status status = work();
    if (status) {
        rc = execConstant(db, "COMMIT");
        if (rc != SQLITE_OK)
            status = Status::failure(sqliteMessage(db, rc, conn.fileName));
    }
    // SQLite may have rolled back by itself already (a full disk, an I/O error).
    if (!status && !sqlite3_get_autocommit(db))
        execConstant(db, "ROLLBACK");
    return status;
}

}  // namespace detail

Status RowSet::writeTransaction(const std::function<Status()>& work) {
    if (Status open = d->requireOpen(); !open)
        return open;
    // What the open rows show: restored when the changes are undone. Rows are only ever
    // appended to the storage (a copy keeps the numbering), so the order alone says which rows
    // are shown.
    const Impl* impl = d.get();
    const std::vector<std::uint32_t> order = d->order;
    const bool identity = d->identity;
    const int count = d->count;
    const int pos = d->pos;
    const bool onDeleted = d->onDeleted;
    const std::uint32_t sortedMask = d->sortedMask;
    const std::uint64_t snapshotId = d->snapshotId;

    const std::shared_ptr<detail::Connection> conn = d->conn;
    const Status status = detail::inWriteTransaction(*conn, work);
    if (!status && d.get() == impl && d->isOpen()) {
        d->order = order;
        d->identity = identity;
        d->count = count;
        d->pos = pos;
        d->onDeleted = onDeleted;
        d->sortedMask = sortedMask;
        d->snapshotId = snapshotId;
        d->notify();
    }
    return status;
}

Status RowSet::fileHolds(int n, const QString& value, bool& stored) const {
    stored = false;
    if (Status field = d->requireField(n); !field)
        return field;
    if (n != 0 || !d->def->rowidsOfSql)
        return Status::failure(QStringLiteral("Interner Fehler: Feld %1 kann nicht in der Datei "
                                              "gesucht werden.")
                                   .arg(n));
    detail::Statement select(d->conn->db, d->def->rowidsOfSql);
    if (!select.ok()) {
        return Status::failure(
            detail::sqliteMessage(d->conn->db, select.prepareResult(), d->conn->fileName));
    }
    select.bindText(1, value);
    const int rc = select.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return Status::failure(detail::sqliteMessage(d->conn->db, rc, d->conn->fileName));
    stored = rc == SQLITE_ROW;
    return Status::success();
}

Status DataFiles::writeTransaction(RowSet& rows, const QString& baseName, const QString& query,
                                   const std::function<Status(RowSet&)>& work) {
    if (Status opened = open(rows, baseName, query); !opened)
        return opened;
    const std::shared_ptr<detail::Connection> conn = rows.d->conn;
    Status status = detail::inWriteTransaction(*conn, [&] {
        // Read again under the write lock, through the same connection.
        if (Status reread = open(rows, baseName, query); !reread)
            return reread;
        if (rows.d->conn != conn) {
            return Status::failure(
                QStringLiteral("„%1“ wurde inzwischen ersetzt oder gelöscht; bitte neu öffnen.")
                    .arg(conn->fileName));
        }
        return work(rows);
    });
    if (!status) {
        // The file is as it was: the rows show it again. Should that read fail too, the rows
        // stay closed and the first failure is the one to report.
        (void)open(rows, baseName, query);
    }
    return status;
}

}  // namespace data
