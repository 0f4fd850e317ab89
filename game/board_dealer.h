#pragma once

#include <cstdint>
#include <optional>

#include "game/board.h"
#include "state/mdl_variable.h"

// Deals the letters of each new board: the letters of its board number in the chosen language
// (game/board_number.h). A board can be fixed in advance for the next deal only (tests and tools
// set up a known board this way); that deal ignores the number.
class BoardDealer {
  public:
    // Fills cells 10..99 of letters for board number in sprache.
    void deal(Language sprache, std::uint32_t number, board::Letters& letters);

    // The next deal gives exactly these letters; later deals follow their numbers again.
    void fixNext(const board::Letters& letters) { m_next = letters; }

  private:
    std::optional<board::Letters> m_next;
};
