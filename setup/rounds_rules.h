#pragma once

#include <QString>

#include "state/mdl_variable.h"

// The rules for the rounds box of the settings screen. The box holds at most two digits.
//  1. An empty text stays empty.
//  2. "0", or any text while "Freeplay!" is chosen, becomes "1".
//  3. A value above limits::kMaxRounds (10) becomes that limit.
//  4. "01" becomes "1".
// Every other text stays as typed, a leading zero included ("07" means 7 rounds).
namespace rounds_rules {

inline constexpr int kMaxLength = 2;

// The text the box must show instead of text, or text itself when the rules leave it alone.
// Applying it to its own result changes nothing more.
QString corrected(const QString& text, bool freeplay);

// The number of rounds a game is started with from the box's text. A text that is empty,
// not a number, or of a value below 1 (such as "00") gives 1 round; above the limit gives the
// limit.
int roundsToPlay(const QString& text);

}  // namespace rounds_rules
