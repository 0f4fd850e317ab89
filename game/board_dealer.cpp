/*
 * Fills a board's cells 10..99 either from a board fixed in advance or from the letters its number
 * and language give.
 */
#include "game/board_dealer.h"

#include "game/board_number.h"

void BoardDealer::deal(Language sprache, std::uint32_t number, board::Letters& letters) {
    const board::Letters dealt = m_next ? *m_next : board_number::lettersOfBoard(sprache, number);
    // Cleared on every deal, set or not, so a fixed board serves exactly one deal.
    m_next.reset();
    // Only cells 10..99 are copied; entries 0..9 of the caller's array keep what they held.
    for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell) {
        letters[static_cast<std::size_t>(cell)] = dealt[static_cast<std::size_t>(cell)];
    }
}
