// The row set's life (construction, close), what it tells about itself, and the guards its
// operations share. Moving and reading are in rowset_cursor.cpp, changes in rowset_write.cpp.
#include "data/rowset.h"

#include "data/rowset_internal.h"

namespace data {

Status RowSet::Impl::requireOpen() const {
    if (!isOpen())
        return Status::failure(QStringLiteral("Die Datenquelle ist nicht geöffnet."));
    return Status::success();
}

// The open check comes first, so a closed row set reports "not open" rather than a bad field
// number.
Status RowSet::Impl::requireField(int n) const {
    if (Status open = requireOpen(); !open)
        return open;
    if (n < 0 || n >= def->fieldCount)
        return Status::failure(QStringLiteral("Es gibt kein Feld Nummer %1.").arg(n));
    return Status::success();
}

// onDeleted is tested before the position because after a delete pos already names the following
// row, which may be a valid one.
Status RowSet::Impl::requireCurrentRow() const {
    if (Status open = requireOpen(); !open)
        return open;
    if (onDeleted)
        return Status::failure(QStringLiteral("Der aktuelle Datensatz wurde gelöscht."));
    if (pos >= count)
        return pastEndFailure();
    return Status::success();
}

// An empty row set and a position past the last row get different messages.
Status RowSet::Impl::pastEndFailure() const {
    if (count == 0)
        return Status::failure(QStringLiteral("Die Datenquelle enthält keine Datensätze."));
    return Status::failure(
        QStringLiteral("Es gibt keinen aktuellen Datensatz (die Position liegt hinter dem "
                       "letzten Datensatz)."));
}

RowSet::RowSet() : d(std::make_unique<Impl>()) {}
RowSet::~RowSet() = default;
// The moved-from object gets a fresh, empty Impl, so d is never null and that object reads as
// closed.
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

// A new Impl drops the connection, the shared rows and the order. The listener is carried over so
// bound views stay attached for a later open. No notify is sent here.
void RowSet::close() {
    auto listener = std::move(d->listener);
    d = std::make_unique<Impl>();
    d->listener = std::move(listener);
}

bool RowSet::isOpen() const {
    return d->isOpen();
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

std::uint64_t RowSet::snapshotId() const {
    return d->snapshotId;
}

// Shared storage is counted in full. The order vector adds its capacity, which is zero while
// identity has never been given up.
std::size_t RowSet::bytesHeld() const {
    if (!isOpen())
        return 0;
    return d->store->bytesHeld() + d->order.capacity() * sizeof(std::uint32_t);
}

void RowSet::setListener(std::function<void()> listener) {
    d->listener = std::move(listener);
}

}  // namespace data
