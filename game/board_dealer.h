#pragma once

#include <optional>

#include "game/board.h"
#include "state/mdl_variable.h"

class RandomSource;

// Deals the letters of each new board: the generator of the chosen language over the random
// source. A board can be fixed in advance for the next deal only (tests and tools set up a known
// board this way, as they fix the random seed); that deal draws nothing.
class BoardDealer {
  public:
    // Fills cells 10..99 of letters for a new board.
    void deal(Language sprache, board::Letters& letters, RandomSource& random);

    // The next deal gives exactly these letters; later deals draw again.
    void fixNext(const board::Letters& letters) { m_next = letters; }

  private:
    std::optional<board::Letters> m_next;
};
