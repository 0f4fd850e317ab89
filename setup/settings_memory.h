#pragma once

#include "setup/preferences.h"
#include "state/mdl_variable.h"

// The settings screen's choices kept from one run to the next in the preferences file, one
// line each: setup.language (deutsch or english), setup.players, setup.round_time (the list
// position, 6 for "Freeplay!"), setup.rounds, setup.name1 .. setup.name4, setup.board_number
// (absent or empty: a new board each turn) and setup.each_word_once.
namespace settings_memory {

// The setup the preferences hold, normalized. Whatever is missing or cannot be read (a missing
// or damaged file: everything) is the first visit's choice.
GameSetup read(const Preferences& preferences);

// Puts setup into preferences; the caller saves them.
void write(Preferences& preferences, const GameSetup& setup);

}  // namespace settings_memory
