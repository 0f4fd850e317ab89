#pragma once

#include <QString>
#include <cstdint>

#include "data/status.h"
#include "game/word_trie.h"

namespace data {
class RowSet;
}

// The solver index of the dictionary read last, kept between turns. The board screen asks for
// the index once per turn; as long as the row set still holds the very same rows (same base
// name, same snapshot id) the index is not built again, so later turns with an unchanged
// dictionary cost next to nothing. The index is built from the row set's rows in place: the
// words are held once, in the rows (which opens of an unchanged file share), plus the index.
class WordCache {
  public:
    WordCache();
    ~WordCache();

    // The index for rows, built only when rows differ from the rows indexed last. On a failure
    // status carries the message and the returned index is empty.
    const SolverIndex& index(const data::RowSet& rows, data::Status& status);

    // How often an index has been built (for checks that a turn did not build it again).
    int loads() const { return m_loads; }
    // Forgets the index; the next index() builds it again.
    void clear();

  private:
    SolverIndex m_index;
    QString m_baseName;
    std::uint64_t m_snapshotId = 0;
    bool m_valid = false;
    int m_loads = 0;
};
