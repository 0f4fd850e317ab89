// The current row: moving it, searching from it, and reading values.
#include <cstring>

#include "data/field_values.h"
#include "data/rowset.h"
#include "data/rowset_internal.h"

namespace data {

namespace {

// The comparison is byte-wise on UTF-8, and an empty prefix matches every text.
bool startsWith(std::string_view text, std::string_view prefix) {
    return prefix.empty() || (text.size() >= prefix.size() &&
                              std::memcmp(text.data(), prefix.data(), prefix.size()) == 0);
}

bool matches(std::string_view text, Match kind, std::string_view wanted) {
    return kind == Match::Exact ? text == wanted : startsWith(text, wanted);
}

// The ordinal of the first row at or after from whose field n matches wanted, or d.count.
int firstMatch(const RowSet::Impl& d, int from, int n, Match kind, std::string_view wanted) {
    const detail::Storage& store = *d.store;
    // The search finds the lower bound of wanted. Only that row can match, because an equal text
    // or a text with that prefix sorts there first. For "Bau","Baum","Birne", Prefix "Bau" lands
    // on 0, while Exact "Bi" lands on 2 and fails.
    if (d.sortedMask & (1u << n)) {
        // The rows from here on are in ascending byte order of this field: the first candidate
        // is the first row not below the searched text.
        int lo = from;
        int hi = d.count;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (store.cell(d.storageRow(mid), n) < wanted) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        if (lo < d.count && matches(store.cell(d.storageRow(lo), n), kind, wanted))
            return lo;
        return d.count;
    }
    // When the field is not marked sorted, the rows are scanned from from; NULL cells never match,
    // not even an empty searched value.
    for (int i = from; i < d.count; ++i) {
        const std::uint32_t row = d.storageRow(i);
        if (store.cellType(row, n) != SQLITE_NULL && matches(store.cell(row, n), kind, wanted))
            return i;
    }
    return d.count;
}

}  // namespace

// A closed row set, a just-deleted row and pos >= count all read as kPastEnd; otherwise pos 0
// reports 1.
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
    if (Status open = d->requireOpen(); !open)
        return open;
    if (d->count == 0)
        return d->pastEndFailure();
    d->pos = 0;
    d->onDeleted = false;
    d->notify();
    return Status::success();
}

Status RowSet::moveLast() {
    if (Status open = d->requireOpen(); !open)
        return open;
    if (d->count == 0)
        return d->pastEndFailure();
    d->pos = d->count - 1;
    d->onDeleted = false;
    d->notify();
    return Status::success();
}

Status RowSet::moveNext() {
    if (Status open = d->requireOpen(); !open)
        return open;
    // After a delete, pos already holds the row that followed. Only the flag is cleared;
    // incrementing pos would skip that row.
    if (d->onDeleted) {
        d->onDeleted = false;
    } else {
        // From the last row (pos = count - 1), the move succeeds into the past-end position; only
        // a second move from there fails.
        if (d->pos >= d->count)
            return d->pastEndFailure();
        ++d->pos;
    }
    d->notify();
    return Status::success();
}

Status RowSet::moveTo(int row) {
    if (Status open = d->requireOpen(); !open)
        return open;
    // The message numbers the row 1-based, as the user sees it.
    if (row < 0 || row >= d->count) {
        return Status::failure(QStringLiteral("Es gibt keinen Datensatz Nummer %1.").arg(row + 1));
    }
    d->pos = row;
    d->onDeleted = false;
    d->notify();
    return Status::success();
}

Status RowSet::find(int n, Match kind, const QString& value) {
    if (Status field = d->requireField(n); !field)
        return field;
    // Right after a delete the search starts at the row that followed the deleted one.
    if (!d->onDeleted && d->pos >= d->count)
        return d->pastEndFailure();
    d->onDeleted = false;
    // The search value is encoded as UTF-8 to compare with the stored cell bytes.
    const QByteArray utf8 = value.toUtf8();
    // The search includes the current row itself. Without a match, pos becomes count, which is
    // past the end.
    d->pos = firstMatch(*d, d->pos, n, kind, std::string_view(utf8.constData(), utf8.size()));
    d->notify();
    return Status::success();
}

int RowSet::indexOf(int n, const QString& value) const {
    // A closed row set or a bad n gives -1 rather than a failure. Neither pos nor the listener is
    // touched.
    if (!d->requireField(n))
        return -1;
    const QByteArray utf8 = value.toUtf8();
    const int row =
        firstMatch(*d, 0, n, Match::Exact, std::string_view(utf8.constData(), utf8.size()));
    return row < d->count ? row : -1;
}

Status RowSet::field(int n, QVariant& out) const {
    // out is cleared first, so every failing path leaves a null value.
    out = QVariant();
    if (Status field = d->requireField(n); !field)
        return field;
    if (Status current = d->requireCurrentRow(); !current)
        return current;
    out = detail::cellValue(*d->store, d->storageRow(d->pos), n, d->def->kinds[n]);
    return Status::success();
}

QVariant RowSet::value(int n) const {
    QVariant out;
    // Without a current row the value is null, which is what this convenience promises.
    return field(n, out) ? out : QVariant();
}

std::string_view RowSet::textAt(int row, int n) const {
    // Bad rows or fields give an empty view instead of failing, for loops over many rows.
    if (!isOpen() || row < 0 || row >= d->count || n < 0 || n >= fieldCount())
        return {};
    return d->store->cell(d->storageRow(row), n);
}

TextColumn RowSet::textColumn(int n) const {
    TextColumn column;
    if (!isOpen() || n < 0 || n >= fieldCount())
        return column;
    const detail::Storage& store = *d->store;
    column.m_text = store.text.data();
    column.m_starts = store.cellStart.data();
    // With identity order no mapping is handed out; TextColumn then uses the ordinal as the
    // storage row.
    column.m_order = d->identity ? nullptr : d->order.data();
    column.m_fieldCount = store.fieldCount;
    column.m_field = n;
    column.m_count = d->count;
    return column;
}

// Reads by ordinal without checking for a current row, so a grid can read any row while the cursor
// is past the end.
QVariant RowSet::valueAt(int row, int n) const {
    if (!isOpen() || row < 0 || row >= d->count || n < 0 || n >= fieldCount())
        return {};
    return detail::cellValue(*d->store, d->storageRow(row), n, d->def->kinds[n]);
}

}  // namespace data
