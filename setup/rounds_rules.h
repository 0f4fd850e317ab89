#pragma once

#include <QString>

#include "state/mdl_variable.h"

// The rules for the rounds box of the settings screen. The box holds at most two digits and is
// judged as a whole once the player leaves it (or starts the game), never digit by digit, so
// that "07" is 7 rounds and not the "1" of a lone "0" followed by a 7.
//  While typing: any text while "Freeplay!" is chosen becomes "1"; everything else stays.
//  On leaving: an empty text stays empty; a value below 1 ("0", "00") becomes "1", above
//  limits::kMaxRounds (10) that limit; every other value is shown without a leading zero.
namespace rounds_rules {

inline constexpr int kMaxLength = 2;

// The text the box must show instead of text while it is being typed in, or text itself.
QString whileTyping(const QString& text, bool freeplay);

// The text the box must show instead of text once it is left, or text itself. Applying it to
// its own result changes nothing more.
QString corrected(const QString& text, bool freeplay);

// The number of rounds a game is started with from the box's text. A text that is empty,
// not a number, or of a value below 1 (such as "00") gives 1 round; above the limit gives the
// limit.
int roundsToPlay(const QString& text);

}  // namespace rounds_rules
