/*
 * Fills WordList's single byte buffer and its end offsets, and loads a dictionary row set into a
 * list in two passes over its rows.
 */
#include "game/word_list.h"

#include "data/rowset.h"

void WordList::append(std::string_view word) {
    m_buffer.append(word);
    // Each entry ends where the next begins. Appending "AB" then "CDE" gives buffer "ABCDE" and
    // ends [2, 5], so entry 1 is bytes 2..5.
    m_ends.push_back(static_cast<std::uint32_t>(m_buffer.size()));
}

void WordList::clear() {
    m_buffer.clear();
    m_ends.clear();
}

void WordList::reserve(std::size_t words, std::size_t bytes) {
    m_ends.reserve(words);
    m_buffer.reserve(bytes);
}

std::size_t WordList::memoryBytes() const {
    return sizeof(*this) + m_buffer.capacity() + m_ends.capacity() * sizeof(std::uint32_t);
}

data::Status loadWordList(data::RowSet& rows, WordList& words) {
    words.clear();
    if (!rows.isOpen()) {
        return data::Status::failure(QStringLiteral("Die Wörterliste ist nicht geöffnet."));
    }
    if (rows.recordCount() == 0)
        return data::Status::success();

    if (data::Status s = rows.moveLast(); !s)
        return s;
    const int count = rows.absolutePosition();
    if (data::Status s = rows.moveFirst(); !s)
        return s;

    std::size_t bytes = 0;
    for (int k = 0; k < count; ++k) bytes += rows.textAt(k, 0).size();
    WordList loaded;
    loaded.reserve(static_cast<std::size_t>(count), bytes);
    for (int k = 0; k < count; ++k) loaded.append(rows.textAt(k, 0));
    // The list is moved in only after every row was read. A failure after this, while
    // repositioning, still leaves it filled.
    words = std::move(loaded);

    // Leave the position where reading row by row would: past the last row.
    if (data::Status s = rows.moveLast(); !s)
        return s;
    return rows.moveNext();
}
