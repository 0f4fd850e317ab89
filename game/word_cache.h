#pragma once

#include <QString>
#include <cstdint>

#include "data/status.h"
#include "game/word_list.h"
#include "game/word_trie.h"

namespace data {
class RowSet;
}

// The word list and solver index of the dictionary read last, kept between turns. The board
// screen asks for the index once per turn; as long as the row set still holds the very same
// rows (same base name, same snapshot id) the words are not read again and the index is not
// rebuilt, so later turns with an unchanged dictionary cost next to nothing.
class WordCache {
  public:
    WordCache();
    ~WordCache();

    // The index for rows, read and built only when rows differ from the rows read last. On a
    // failure status carries the message and the returned index (and words()) is empty.
    const SolverIndex& index(data::RowSet& rows, data::Status& status);

    // The word list behind the index returned last.
    const WordList& words() const { return m_words; }
    // How often the words have been read (for checks that a turn did not read them again).
    int loads() const { return m_loads; }
    // Forgets the cached words; the next index() reads them again.
    void clear();

  private:
    WordList m_words;
    SolverIndex m_index;
    QString m_baseName;
    std::uint64_t m_snapshotId = 0;
    bool m_valid = false;
    int m_loads = 0;
};
