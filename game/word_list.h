#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/status.h"

namespace data {
class RowSet;
}

// A word array: every word of a dictionary in row-set order, held as one UTF-8 buffer plus
// offsets so that a 350,000-word list fits in a few megabytes. Entries are compared by byte,
// which for UTF-8 is the order of character codes. The reference walk and its binary searches
// work on it; the game itself builds its solver index from the row set's rows and keeps no such
// copy.
class WordList {
  public:
    std::int32_t size() const { return static_cast<std::int32_t>(m_ends.size()); }
    bool empty() const { return m_ends.empty(); }

    // Entry k, 0 <= k < size(). Valid until the list is changed.
    std::string_view operator[](std::int32_t k) const {
        const std::uint32_t begin = k == 0 ? 0 : m_ends[static_cast<std::size_t>(k) - 1];
        return std::string_view(m_buffer).substr(begin,
                                                 m_ends[static_cast<std::size_t>(k)] - begin);
    }

    void append(std::string_view word);
    void clear();
    void reserve(std::size_t words, std::size_t bytes);

    // Bytes held by the list (buffer and offsets, by capacity).
    std::size_t memoryBytes() const;

  private:
    std::string m_buffer;
    std::vector<std::uint32_t> m_ends;  // end offset of each entry in m_buffer
};

// Reads every word of the dictionary row set in one pass, in the row set's order: MoveLast
// gives the count through AbsolutePosition, then the rows from MoveFirst on, field 0 each.
// Afterwards the position is past the last row, as after reading row by row. An open row set
// without rows gives an empty list; a row set that is not open fails and leaves words empty.
data::Status loadWordList(data::RowSet& rows, WordList& words);
