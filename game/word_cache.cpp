#include "game/word_cache.h"

#include "data/rowset.h"

WordCache::WordCache() = default;
WordCache::~WordCache() = default;

const SolverIndex& WordCache::index(const data::RowSet& rows, data::Status& status) {
    status = data::Status::success();
    if (m_valid && rows.isOpen() && rows.baseName() == m_baseName &&
        rows.snapshotId() == m_snapshotId) {
        return m_index;
    }
    clear();
    if (!rows.isOpen()) {
        status = data::Status::failure(QStringLiteral("Die Wörterliste ist nicht geöffnet."));
        return m_index;
    }
    ++m_loads;
    m_index = SolverIndex(rows, 0);
    m_baseName = rows.baseName();
    m_snapshotId = rows.snapshotId();
    m_valid = true;
    return m_index;
}

void WordCache::clear() {
    m_index = SolverIndex();
    m_baseName.clear();
    m_snapshotId = 0;
    m_valid = false;
}
