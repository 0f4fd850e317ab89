#include "game/word_cache.h"

#include "data/rowset.h"

WordCache::WordCache() = default;
WordCache::~WordCache() = default;

const SolverIndex& WordCache::index(data::RowSet& rows, data::Status& status) {
    status = data::Status::success();
    if (m_valid && rows.isOpen() && rows.baseName() == m_baseName &&
        rows.snapshotId() == m_snapshotId) {
        return m_index;
    }
    clear();
    ++m_loads;
    status = woerterbuch_laden(rows, m_words);
    if (!status) {
        m_words.clear();
        return m_index;
    }
    m_index = SolverIndex(m_words);
    m_baseName = rows.baseName();
    m_snapshotId = rows.snapshotId();
    m_valid = true;
    return m_index;
}

void WordCache::clear() {
    m_words.clear();
    m_index = SolverIndex();
    m_baseName.clear();
    m_snapshotId = 0;
    m_valid = false;
}
