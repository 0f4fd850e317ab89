// Changes of the open rows: setField, addNew and deleteCurrent write through to the file at once,
// each in its own transaction; sortDescending reorders the open rows only.
#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <limits>

#include "data/field_values.h"
#include "data/rowset.h"
#include "data/rowset_internal.h"
#include "data/sqlite_util.h"

namespace data {

using detail::Statement;

namespace {

// A failed SQLite call on the row set's file.
Status sqlFailure(const RowSet::Impl& d, int rc) {
    return Status::failure(detail::sqliteMessage(d.conn->db, rc, d.conn->fileName));
}

// Changes go only to the file the rows were read from: when it has been deleted or replaced
// since, a change would vanish with the old file, so it is refused.
Status checkSameFile(const RowSet::Impl& d) {
    struct stat info {};
    if (::stat(QFile::encodeName(d.conn->path).constData(), &info) != 0 ||
        std::uint64_t(info.st_dev) != d.conn->device ||
        std::uint64_t(info.st_ino) != d.conn->inode) {
        return Status::failure(
            QStringLiteral("„%1“ wurde inzwischen ersetzt oder gelöscht; bitte neu öffnen.")
                .arg(d.conn->fileName));
    }
    return Status::success();
}

// The row set's own copy of the rows, taken before its first change while they are shared.
detail::Storage& ownStorage(RowSet::Impl& d) {
    if (d.store.use_count() > 1)
        d.store = std::make_shared<detail::Storage>(*d.store);
    return *d.store;
}

void ownOrder(RowSet::Impl& d) {
    if (!d.identity)
        return;
    d.order.resize(std::size_t(d.count));
    for (int i = 0; i < d.count; ++i) d.order[std::size_t(i)] = std::uint32_t(i);
    d.identity = false;
}

// Reads the stored row rowid back and appends it to the rows; the stored values are what the
// file holds after type conversion, so the open rows show exactly that.
Status appendStoredRow(RowSet::Impl& d, std::int64_t rowid, std::uint32_t& storageRow) {
    Statement select(d.conn->db, d.def->selectRowSql);
    if (!select.ok())
        return sqlFailure(d, select.prepareResult());
    select.bindInt64(1, rowid);
    if (const int rc = select.step(); rc != SQLITE_ROW)
        return sqlFailure(d, rc);
    detail::Storage& store = ownStorage(d);
    storageRow = std::uint32_t(store.rows());
    if (!store.appendCells(select.get(), 0)) {
        return Status::failure(QStringLiteral("Die Datensätze sind zu groß."));
    }
    store.appendRowid(rowid);
    return Status::success();
}

// The rowid of storage row row. Rows read without one stand in index order, where equal
// values are adjacent with their rowids ascending; so the rows holding the same value are
// matched, in order, with that value's rowids in the file. When the counts differ the file has
// been changed by someone else since it was read.
Status rowidOf(RowSet::Impl& d, std::uint32_t row, std::int64_t& rowid) {
    const detail::Storage& store = *d.store;
    if (store.hasRowid(row)) {
        rowid = store.rowid(row);
        return Status::success();
    }
    if (auto it = d.foundRowids.find(row); it != d.foundRowids.end()) {
        rowid = it->second;
        return Status::success();
    }
    if (!d.def->rowidsOfSql)
        return Status::failure(QStringLiteral("Interner Fehler: Zeile ohne Kennung."));
    const int type = store.cellType(row, 0);
    const std::string_view value = store.cell(row, 0);
    auto same = [&](std::uint32_t other) {
        return store.cellType(other, 0) == type && store.cell(other, 0) == value;
    };
    std::uint32_t first = row;
    while (first > 0 && same(first - 1)) --first;
    std::uint32_t last = row;
    while (last + 1 < std::uint32_t(store.rowidBase) && same(last + 1)) ++last;

    Statement select(d.conn->db, d.def->rowidsOfSql);
    if (!select.ok())
        return sqlFailure(d, select.prepareResult());
    const QByteArray bytes = QByteArray::fromRawData(value.data(), qsizetype(value.size()));
    switch (type) {
        case SQLITE_NULL:
            sqlite3_bind_null(select.get(), 1);
            break;
        case SQLITE_BLOB:
            sqlite3_bind_blob(select.get(), 1, value.data(), int(value.size()), SQLITE_TRANSIENT);
            break;
        case SQLITE_INTEGER:
            select.bindInt64(1, bytes.toLongLong());
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(select.get(), 1, bytes.toDouble());
            break;
        default:
            sqlite3_bind_text(select.get(), 1, value.data(), int(value.size()), SQLITE_TRANSIENT);
            break;
    }
    std::vector<std::int64_t> rowids;
    int rc;
    while ((rc = select.step()) == SQLITE_ROW)
        rowids.push_back(sqlite3_column_int64(select.get(), 0));
    if (rc != SQLITE_DONE)
        return sqlFailure(d, rc);
    if (rowids.size() != std::size_t(last - first + 1)) {
        return Status::failure(
            QStringLiteral("„%1“ wurde inzwischen von einem anderen Programm geändert; bitte "
                           "neu öffnen.")
                .arg(d.conn->fileName));
    }
    for (std::uint32_t r = first; r <= last; ++r) d.foundRowids[r] = rowids[r - first];
    rowid = rowids[row - first];
    return Status::success();
}

// Whether field n is still in ascending order around ordinal i after row i changed.
bool sortedAround(const RowSet::Impl& d, int i, int n) {
    const detail::Storage& store = *d.store;
    const std::uint32_t row = d.storageRow(i);
    if (store.cellType(row, n) == SQLITE_NULL)
        return false;
    const std::string_view text = store.cell(row, n);
    if (i > 0 && store.cell(d.storageRow(i - 1), n) > text)
        return false;
    if (i + 1 < d.count && text > store.cell(d.storageRow(i + 1), n))
        return false;
    return true;
}

// After the current row changed: a field whose order it broke is no longer searched by halving.
void keepSortedMarks(RowSet::Impl& d) {
    for (int f = 0; f < d.def->fieldCount; ++f) {
        if ((d.sortedMask & (1u << f)) && !sortedAround(d, d.pos, f))
            d.sortedMask &= ~(1u << f);
    }
}

void changed(RowSet::Impl& d) {
    ++d.conn->localChanges;
    d.snapshotId = detail::nextSnapshotId();
}

// The rowid of the current row, for changing it: there must be a current row, and the file
// must still be the one the rows were read from.
Status currentRowid(RowSet::Impl& d, std::int64_t& rowid) {
    if (Status current = d.requireCurrentRow(); !current)
        return current;
    if (Status same = checkSameFile(d); !same)
        return same;
    return rowidOf(d, d.storageRow(d.pos), rowid);
}

}  // namespace

Status RowSet::setField(int n, const QVariant& value) {
    if (Status field = d->requireField(n); !field)
        return field;
    std::int64_t rowid = 0;
    if (Status located = currentRowid(*d, rowid); !located)
        return located;
    Statement update(d->conn->db, d->def->updateSql[n]);
    if (!update.ok())
        return sqlFailure(*d, update.prepareResult());
    const QString refused =
        detail::bindValue(update, 1, value, d->def->kinds[n], d->def->fieldNames[n]);
    if (!refused.isEmpty())
        return Status::failure(refused);
    update.bindInt64(2, rowid);
    if (const int rc = update.step(); rc != SQLITE_DONE)
        return sqlFailure(*d, rc);
    ++d->conn->localChanges;
    if (sqlite3_changes(d->conn->db) == 0) {
        return Status::failure(QStringLiteral("Der Datensatz ist in „%1“ nicht mehr vorhanden.")
                                   .arg(d->conn->fileName));
    }
    std::uint32_t storageRow = 0;
    Status status = appendStoredRow(*d, rowid, storageRow);
    if (!status)
        return status;
    ownOrder(*d);
    d->order[std::size_t(d->pos)] = storageRow;
    keepSortedMarks(*d);
    changed(*d);
    d->notify();
    return Status::success();
}

Status RowSet::addNew(const QVariantList& values) {
    if (Status open = d->requireOpen(); !open)
        return open;
    if (values.size() > fieldCount()) {
        return Status::failure(
            QStringLiteral("Zu viele Werte: die Datenquelle hat %1 Felder.").arg(fieldCount()));
    }
    if (Status same = checkSameFile(*d); !same)
        return same;
    Statement insert(d->conn->db, d->def->insertSql);
    if (!insert.ok())
        return sqlFailure(*d, insert.prepareResult());
    for (int n = 0; n < fieldCount(); ++n) {
        const QVariant value = n < values.size() ? values.at(n) : QVariant();
        const QString refused =
            detail::bindValue(insert, n + 1, value, d->def->kinds[n], d->def->fieldNames[n]);
        if (!refused.isEmpty())
            return Status::failure(refused);
    }
    if (const int rc = insert.step(); rc != SQLITE_DONE)
        return sqlFailure(*d, rc);
    ++d->conn->localChanges;
    const std::int64_t rowid = sqlite3_last_insert_rowid(d->conn->db);
    const bool wasIdentity = d->identity && d->count == d->store->rows();
    std::uint32_t storageRow = 0;
    Status status = appendStoredRow(*d, rowid, storageRow);
    if (!status)
        return status;
    if (!(wasIdentity && storageRow == std::uint32_t(d->count))) {
        ownOrder(*d);
        d->order.push_back(storageRow);
    }
    ++d->count;
    d->pos = d->count - 1;
    d->onDeleted = false;
    keepSortedMarks(*d);
    changed(*d);
    d->notify();
    return Status::success();
}

Status RowSet::deleteCurrent() {
    std::int64_t rowid = 0;
    if (Status located = currentRowid(*d, rowid); !located)
        return located;
    Statement del(d->conn->db, d->def->deleteSql);
    if (!del.ok())
        return sqlFailure(*d, del.prepareResult());
    del.bindInt64(1, rowid);
    if (const int rc = del.step(); rc != SQLITE_DONE)
        return sqlFailure(*d, rc);
    // A row already gone from the file is still taken out of the open rows.
    ownOrder(*d);
    d->order.erase(d->order.begin() + d->pos);
    --d->count;
    d->onDeleted = true;
    changed(*d);
    d->notify();
    return Status::success();
}

Status RowSet::update() {
    return d->requireOpen();
}

Status RowSet::sortDescending(int n) {
    if (Status field = d->requireField(n); !field)
        return field;
    const detail::Storage& store = *d->store;
    std::vector<std::pair<double, std::uint32_t>> keyed;
    keyed.reserve(std::size_t(d->count));
    for (int i = 0; i < d->count; ++i) {
        const std::uint32_t row = d->storageRow(i);
        double key = -std::numeric_limits<double>::infinity();
        if (store.cellType(row, n) != SQLITE_NULL) {
            const std::string_view text = store.cell(row, n);
            bool ok = false;
            const double v = QByteArray::fromRawData(text.data(), qsizetype(text.size()))
                                 .trimmed()
                                 .toDouble(&ok);
            if (ok)
                key = v;
        }
        keyed.emplace_back(key, row);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    ownOrder(*d);
    for (std::size_t i = 0; i < keyed.size(); ++i) d->order[i] = keyed[i].second;
    d->sortedMask = 0;
    d->pos = 0;
    d->onDeleted = false;
    d->snapshotId = detail::nextSnapshotId();
    d->notify();
    return Status::success();
}

}  // namespace data
