#include "data/rowset.h"

#include <sys/stat.h>

#include <QDate>
#include <QFile>
#include <QTime>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

#include "data/rowset_internal.h"
#include "data/schema.h"
#include "data/sqlite_util.h"

namespace data::detail {

namespace {

// The statements behind the two query texts of the schema. The dictionary is read through its
// index on Woerter (a covering index scan), the highscore list by points with ties in the order
// of entry.
const QueryDef kQueryDefs[] = {
    {schema::kWortQuery,
     "wort",
     1,
     {"Woerter"},
     {FieldKind::Text},
     "SELECT Woerter FROM wort ORDER BY Woerter",
     false,
     0,
     "SELECT rowid FROM wort WHERE Woerter IS ?1 ORDER BY rowid",
     "SELECT Woerter FROM wort WHERE rowid = ?1",
     "INSERT INTO wort(Woerter) VALUES(?1)",
     "DELETE FROM wort WHERE rowid = ?1",
     {"UPDATE wort SET Woerter = ?1 WHERE rowid = ?2"},
     "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'wort' COLLATE NOCASE"},
    {schema::kHighscoreQuery,
     "highscore",
     4,
     {"Name", "Punkte", "Datum", "Zeit"},
     {FieldKind::Text, FieldKind::Integer, FieldKind::Date, FieldKind::Time},
     "SELECT rowid, Name, Punkte, Datum, Zeit FROM highscore ORDER BY Punkte DESC, rowid",
     true,
     -1,
     nullptr,
     "SELECT Name, Punkte, Datum, Zeit FROM highscore WHERE rowid = ?1",
     "INSERT INTO highscore(Name, Punkte, Datum, Zeit) VALUES(?1, ?2, ?3, ?4)",
     "DELETE FROM highscore WHERE rowid = ?1",
     {"UPDATE highscore SET Name = ?1 WHERE rowid = ?2",
      "UPDATE highscore SET Punkte = ?1 WHERE rowid = ?2",
      "UPDATE highscore SET Datum = ?1 WHERE rowid = ?2",
      "UPDATE highscore SET Zeit = ?1 WHERE rowid = ?2"},
     "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'highscore' COLLATE NOCASE"},
};

std::atomic<std::uint64_t> g_snapshotCounter{0};

}  // namespace

const QueryDef* queryDefFor(const QString& query) {
    for (const QueryDef& def : kQueryDefs) {
        if (query.compare(QLatin1String(def.query), Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

std::uint64_t nextSnapshotId() {
    return ++g_snapshotCounter;
}

bool Storage::appendCells(sqlite3_stmt* stmt, int firstColumn) {
    const std::uint32_t row = std::uint32_t(rows());
    for (int n = 0; n < fieldCount; ++n) {
        const int col = firstColumn + n;
        const int type = sqlite3_column_type(stmt, col);
        const char* bytes = nullptr;
        int size = 0;
        if (type == SQLITE_BLOB) {
            bytes = static_cast<const char*>(sqlite3_column_blob(stmt, col));
            size = sqlite3_column_bytes(stmt, col);
        } else if (type != SQLITE_NULL) {
            bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            size = sqlite3_column_bytes(stmt, col);
        }
        if (text.size() + std::size_t(size) > std::numeric_limits<std::uint32_t>::max()) {
            cellStart.resize(std::size_t(row) * fieldCount + 1);
            text.resize(cellStart.back());
            if (!allText)
                cellTypes.resize(std::size_t(row) * fieldCount);
            return false;
        }
        if (size > 0)
            text.append(bytes, std::size_t(size));
        cellStart.push_back(std::uint32_t(text.size()));
        if (type != SQLITE_TEXT && allText) {
            cellTypes.assign(std::size_t(row) * fieldCount + n, std::uint8_t(SQLITE_TEXT));
            allText = false;
        }
        if (!allText)
            cellTypes.push_back(std::uint8_t(type));
    }
    return true;
}

void Storage::appendRowid(std::int64_t rowid) {
    if (rowidWide.empty() && (rowid < 0 || rowid > std::numeric_limits<std::uint32_t>::max())) {
        rowidWide.assign(rowidNarrow.begin(), rowidNarrow.end());
        rowidNarrow.clear();
        rowidNarrow.shrink_to_fit();
    }
    if (rowidWide.empty()) {
        rowidNarrow.push_back(std::uint32_t(rowid));
    } else {
        rowidWide.push_back(rowid);
    }
}

void Storage::reserveForFile(std::int64_t fileSize) {
    // A dictionary file holds every word twice (table and index) with a few bytes of overhead
    // per copy, and pages are not full: a third of the file is a close upper estimate of the
    // text, and a word takes about ten bytes of it. Reserving up front saves copying the
    // buffers as they grow.
    const std::size_t estimate = std::size_t(std::max<std::int64_t>(fileSize, 0)) / 3;
    text.reserve(estimate);
    cellStart.reserve(estimate / 10 + 1);
}

void Storage::shrink() {
    // Only worth a copy when much of the reserve was not used.
    auto shrinkIfLoose = [](auto& container) {
        if (container.capacity() > container.size() + container.size() / 4 + 1024) {
            container.shrink_to_fit();
        }
    };
    shrinkIfLoose(text);
    shrinkIfLoose(cellStart);
    shrinkIfLoose(cellTypes);
    shrinkIfLoose(rowidNarrow);
    shrinkIfLoose(rowidWide);
}

std::size_t Storage::bytesHeld() const {
    return sizeof(Storage) + text.capacity() + cellStart.capacity() * sizeof(std::uint32_t) +
           cellTypes.capacity() + rowidNarrow.capacity() * sizeof(std::uint32_t) +
           rowidWide.capacity() * sizeof(std::int64_t);
}

}  // namespace data::detail

namespace data {

using detail::FieldKind;
using detail::Statement;

namespace {

QString notOpen() {
    return QStringLiteral("Die Datenquelle ist nicht geöffnet.");
}
QString noRows() {
    return QStringLiteral("Die Datenquelle enthält keine Datensätze.");
}
QString pastEnd() {
    return QStringLiteral(
        "Es gibt keinen aktuellen Datensatz (die Position liegt hinter dem "
        "letzten Datensatz).");
}
QString rowDeleted() {
    return QStringLiteral("Der aktuelle Datensatz wurde gelöscht.");
}
QString badField(int n) {
    return QStringLiteral("Es gibt kein Feld Nummer %1.").arg(n);
}

QVariant cellValue(const detail::Storage& store, std::uint32_t row, int n, FieldKind kind) {
    const int type = store.cellType(row, n);
    const std::string_view bytes = store.cell(row, n);
    switch (type) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_BLOB:
            return QByteArray(bytes.data(), qsizetype(bytes.size()));
        case SQLITE_INTEGER: {
            const qlonglong v =
                QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())).toLongLong();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                return int(v);
            }
            return v;
        }
        case SQLITE_FLOAT:
            return QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())).toDouble();
        default:
            break;
    }
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    if (kind == FieldKind::Date) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            return date;
    } else if (kind == FieldKind::Time) {
        const QTime time = QTime::fromString(text, Qt::ISODate);
        if (time.isValid())
            return time;
    }
    return text;
}

// Binds value as field kind at index; on a value that does not fit the field, returns the
// message and binds nothing.
QString bindValue(Statement& stmt, int index, const QVariant& value, FieldKind kind,
                  const char* fieldName) {
    if (value.isNull() || !value.isValid()) {
        sqlite3_bind_null(stmt.get(), index);
        return {};
    }
    const QString name = QString::fromLatin1(fieldName);
    switch (kind) {
        case FieldKind::Text:
            stmt.bindText(index, value.toString());
            return {};
        case FieldKind::Integer: {
            bool ok = false;
            const qlonglong v = value.typeId() == QMetaType::QString
                                    ? value.toString().trimmed().toLongLong(&ok)
                                    : value.toLongLong(&ok);
            if (!ok || value.typeId() == QMetaType::Double) {
                const double d = value.toDouble(&ok);
                if (!ok || d != double(qlonglong(d))) {
                    return QStringLiteral("„%1“ ist keine ganze Zahl für das Feld %2.")
                        .arg(value.toString(), name);
                }
                stmt.bindInt64(index, qlonglong(d));
                return {};
            }
            stmt.bindInt64(index, v);
            return {};
        }
        case FieldKind::Date: {
            QDate date;
            if (value.typeId() == QMetaType::QDate) {
                date = value.toDate();
            } else if (value.typeId() == QMetaType::QDateTime) {
                date = value.toDateTime().date();
            } else if (value.typeId() == QMetaType::QString) {
                date = QDate::fromString(value.toString().trimmed(), Qt::ISODate);
            }
            if (!date.isValid()) {
                return QStringLiteral("„%1“ ist kein Datum für das Feld %2.")
                    .arg(value.toString(), name);
            }
            stmt.bindText(index, date.toString(Qt::ISODate));
            return {};
        }
        case FieldKind::Time: {
            QTime time;
            if (value.typeId() == QMetaType::QTime) {
                time = value.toTime();
            } else if (value.typeId() == QMetaType::QDateTime) {
                time = value.toDateTime().time();
            } else if (value.typeId() == QMetaType::QString) {
                time = QTime::fromString(value.toString().trimmed(), Qt::ISODate);
            }
            if (!time.isValid()) {
                return QStringLiteral("„%1“ ist keine Uhrzeit für das Feld %2.")
                    .arg(value.toString(), name);
            }
            stmt.bindText(index, time.toString(QStringLiteral("HH:mm:ss")));
            return {};
        }
    }
    return {};
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return prefix.empty() || (text.size() >= prefix.size() &&
                              std::memcmp(text.data(), prefix.data(), prefix.size()) == 0);
}

}  // namespace

RowSet::RowSet() : d(std::make_unique<Impl>()) {}
RowSet::~RowSet() = default;
RowSet::RowSet(RowSet&& other) noexcept : d(std::move(other.d)) {
    other.d = std::make_unique<Impl>();
}
RowSet& RowSet::operator=(RowSet&& other) noexcept {
    if (this != &other) {
        d = std::move(other.d);
        other.d = std::make_unique<Impl>();
    }
    return *this;
}

void RowSet::close() {
    auto listener = std::move(d->listener);
    d = std::make_unique<Impl>();
    d->listener = std::move(listener);
}

bool RowSet::isOpen() const {
    return d->store != nullptr;
}
QString RowSet::baseName() const {
    return d->baseName;
}
int RowSet::fieldCount() const {
    return d->def ? d->def->fieldCount : 0;
}
QString RowSet::fieldName(int n) const {
    if (!d->def || n < 0 || n >= d->def->fieldCount)
        return {};
    return QString::fromLatin1(d->def->fieldNames[n]);
}

int RowSet::recordCount() const {
    return d->count;
}

int RowSet::absolutePosition() const {
    if (!isOpen() || d->onDeleted || d->pos >= d->count)
        return kPastEnd;
    return d->pos + 1;
}

int RowSet::currentRow() const {
    const int position = absolutePosition();
    return position == kPastEnd ? -1 : position - 1;
}

Status RowSet::moveFirst() {
    if (!isOpen())
        return Status::failure(notOpen());
    if (d->count == 0)
        return Status::failure(noRows());
    d->pos = 0;
    d->onDeleted = false;
    if (d->listener)
        d->listener();
    return Status::success();
}

Status RowSet::moveLast() {
    if (!isOpen())
        return Status::failure(notOpen());
    if (d->count == 0)
        return Status::failure(noRows());
    d->pos = d->count - 1;
    d->onDeleted = false;
    if (d->listener)
        d->listener();
    return Status::success();
}

Status RowSet::moveNext() {
    if (!isOpen())
        return Status::failure(notOpen());
    if (d->onDeleted) {
        d->onDeleted = false;
    } else {
        if (d->pos >= d->count)
            return Status::failure(d->count == 0 ? noRows() : pastEnd());
        ++d->pos;
    }
    if (d->listener)
        d->listener();
    return Status::success();
}

Status RowSet::moveTo(int row) {
    if (!isOpen())
        return Status::failure(notOpen());
    if (row < 0 || row >= d->count) {
        return Status::failure(QStringLiteral("Es gibt keinen Datensatz Nummer %1.").arg(row + 1));
    }
    d->pos = row;
    d->onDeleted = false;
    if (d->listener)
        d->listener();
    return Status::success();
}

Status RowSet::find(int n, Match kind, const QString& value) {
    if (!isOpen())
        return Status::failure(notOpen());
    if (n < 0 || n >= fieldCount())
        return Status::failure(badField(n));
    if (!d->onDeleted && d->pos >= d->count) {
        return Status::failure(d->count == 0 ? noRows() : pastEnd());
    }
    d->onDeleted = false;
    const QByteArray utf8 = value.toUtf8();
    const std::string_view wanted(utf8.constData(), std::size_t(utf8.size()));
    const detail::Storage& store = *d->store;
    int found = d->count;
    if (d->sortedMask & (1u << n)) {
        // The rows from here on are in ascending byte order of this field: the first candidate
        // is the first row not below the searched text.
        int lo = d->pos;
        int hi = d->count;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (store.cell(d->storageRow(mid), n) < wanted) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        if (lo < d->count) {
            const std::string_view text = store.cell(d->storageRow(lo), n);
            if (kind == Match::Exact ? text == wanted : startsWith(text, wanted))
                found = lo;
        }
    } else {
        for (int i = d->pos; i < d->count; ++i) {
            const std::uint32_t row = d->storageRow(i);
            if (store.cellType(row, n) == SQLITE_NULL)
                continue;
            const std::string_view text = store.cell(row, n);
            if (kind == Match::Exact ? text == wanted : startsWith(text, wanted)) {
                found = i;
                break;
            }
        }
    }
    d->pos = found;
    if (d->listener)
        d->listener();
    return Status::success();
}

Status RowSet::field(int n, QVariant& out) const {
    out = QVariant();
    if (!isOpen())
        return Status::failure(notOpen());
    if (n < 0 || n >= fieldCount())
        return Status::failure(badField(n));
    if (d->onDeleted)
        return Status::failure(rowDeleted());
    if (d->pos >= d->count)
        return Status::failure(d->count == 0 ? noRows() : pastEnd());
    out = cellValue(*d->store, d->storageRow(d->pos), n, d->def->kinds[n]);
    return Status::success();
}

QVariant RowSet::value(int n) const {
    QVariant out;
    field(n, out);
    return out;
}

std::string_view RowSet::textAt(int row, int n) const {
    if (!isOpen() || row < 0 || row >= d->count || n < 0 || n >= fieldCount())
        return {};
    return d->store->cell(d->storageRow(row), n);
}

QVariant RowSet::valueAt(int row, int n) const {
    if (!isOpen() || row < 0 || row >= d->count || n < 0 || n >= fieldCount())
        return {};
    return cellValue(*d->store, d->storageRow(row), n, d->def->kinds[n]);
}

namespace {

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
    if (!select.ok()) {
        return Status::failure(
            detail::sqliteMessage(d.conn->db, select.prepareResult(), d.conn->fileName));
    }
    select.bindInt64(1, rowid);
    const int rc = select.step();
    if (rc != SQLITE_ROW) {
        return Status::failure(detail::sqliteMessage(d.conn->db, rc, d.conn->fileName));
    }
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
    if (!select.ok()) {
        return Status::failure(
            detail::sqliteMessage(d.conn->db, select.prepareResult(), d.conn->fileName));
    }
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
    if (rc != SQLITE_DONE) {
        return Status::failure(detail::sqliteMessage(d.conn->db, rc, d.conn->fileName));
    }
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

void changed(RowSet::Impl& d) {
    ++d.conn->localChanges;
    d.snapshotId = detail::nextSnapshotId();
}

}  // namespace

Status RowSet::setField(int n, const QVariant& value) {
    if (!isOpen())
        return Status::failure(notOpen());
    if (n < 0 || n >= fieldCount())
        return Status::failure(badField(n));
    if (d->onDeleted)
        return Status::failure(rowDeleted());
    if (d->pos >= d->count)
        return Status::failure(d->count == 0 ? noRows() : pastEnd());
    if (Status same = checkSameFile(*d); !same)
        return same;
    std::int64_t rowid = 0;
    if (Status found = rowidOf(*d, d->storageRow(d->pos), rowid); !found)
        return found;
    Statement update(d->conn->db, d->def->updateSql[n]);
    if (!update.ok()) {
        return Status::failure(
            detail::sqliteMessage(d->conn->db, update.prepareResult(), d->conn->fileName));
    }
    const QString refused = bindValue(update, 1, value, d->def->kinds[n], d->def->fieldNames[n]);
    if (!refused.isEmpty())
        return Status::failure(refused);
    update.bindInt64(2, rowid);
    const int rc = update.step();
    if (rc != SQLITE_DONE) {
        return Status::failure(detail::sqliteMessage(d->conn->db, rc, d->conn->fileName));
    }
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
    for (int f = 0; f < fieldCount(); ++f) {
        if ((d->sortedMask & (1u << f)) && !sortedAround(*d, d->pos, f)) {
            d->sortedMask &= ~(1u << f);
        }
    }
    changed(*d);
    if (d->listener)
        d->listener();
    return Status::success();
}

Status RowSet::addNew(const QVariantList& values) {
    if (!isOpen())
        return Status::failure(notOpen());
    if (values.size() > fieldCount()) {
        return Status::failure(
            QStringLiteral("Zu viele Werte: die Datenquelle hat %1 Felder.").arg(fieldCount()));
    }
    if (Status same = checkSameFile(*d); !same)
        return same;
    Statement insert(d->conn->db, d->def->insertSql);
    if (!insert.ok()) {
        return Status::failure(
            detail::sqliteMessage(d->conn->db, insert.prepareResult(), d->conn->fileName));
    }
    for (int n = 0; n < fieldCount(); ++n) {
        const QVariant value = n < values.size() ? values.at(n) : QVariant();
        const QString refused =
            bindValue(insert, n + 1, value, d->def->kinds[n], d->def->fieldNames[n]);
        if (!refused.isEmpty())
            return Status::failure(refused);
    }
    const int rc = insert.step();
    if (rc != SQLITE_DONE) {
        return Status::failure(detail::sqliteMessage(d->conn->db, rc, d->conn->fileName));
    }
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
    for (int f = 0; f < fieldCount(); ++f) {
        if ((d->sortedMask & (1u << f)) && !sortedAround(*d, d->pos, f)) {
            d->sortedMask &= ~(1u << f);
        }
    }
    changed(*d);
    if (d->listener)
        d->listener();
    return Status::success();
}

Status RowSet::deleteCurrent() {
    if (!isOpen())
        return Status::failure(notOpen());
    if (d->onDeleted)
        return Status::failure(rowDeleted());
    if (d->pos >= d->count)
        return Status::failure(d->count == 0 ? noRows() : pastEnd());
    if (Status same = checkSameFile(*d); !same)
        return same;
    std::int64_t rowid = 0;
    if (Status found = rowidOf(*d, d->storageRow(d->pos), rowid); !found)
        return found;
    Statement del(d->conn->db, d->def->deleteSql);
    if (!del.ok()) {
        return Status::failure(
            detail::sqliteMessage(d->conn->db, del.prepareResult(), d->conn->fileName));
    }
    del.bindInt64(1, rowid);
    const int rc = del.step();
    if (rc != SQLITE_DONE) {
        return Status::failure(detail::sqliteMessage(d->conn->db, rc, d->conn->fileName));
    }
    // A row already gone from the file is still taken out of the open rows.
    ownOrder(*d);
    d->order.erase(d->order.begin() + d->pos);
    --d->count;
    d->onDeleted = true;
    changed(*d);
    if (d->listener)
        d->listener();
    return Status::success();
}

Status RowSet::update() {
    if (!isOpen())
        return Status::failure(notOpen());
    return Status::success();
}

Status RowSet::sortDescending(int n) {
    if (!isOpen())
        return Status::failure(notOpen());
    if (n < 0 || n >= fieldCount())
        return Status::failure(badField(n));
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
    if (d->listener)
        d->listener();
    return Status::success();
}

std::uint64_t RowSet::snapshotId() const {
    return d->snapshotId;
}

std::size_t RowSet::bytesHeld() const {
    if (!isOpen())
        return 0;
    return d->store->bytesHeld() + d->order.capacity() * sizeof(std::uint32_t);
}

void RowSet::setListener(std::function<void()> listener) {
    d->listener = std::move(listener);
}

}  // namespace data
