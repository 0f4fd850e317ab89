#include "game/board_dealer.h"

#include "game/mdl_sprache.h"

void BoardDealer::deal(Language sprache, board::Letters& letters, RandomSource& random) {
    if (m_next) {
        for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell) {
            letters[static_cast<std::size_t>(cell)] = (*m_next)[static_cast<std::size_t>(cell)];
        }
        m_next.reset();
        return;
    }
    mischen(sprache, letters, random);
}
