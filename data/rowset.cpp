#include "data/rowset.h"

// Placeholder until the data layer lands.
namespace data {
struct RowSet::Impl {};
RowSet::RowSet() = default;
RowSet::~RowSet() = default;
RowSet::RowSet(RowSet&&) noexcept = default;
RowSet& RowSet::operator=(RowSet&&) noexcept = default;
bool RowSet::isOpen() const { return false; }
}  // namespace data
