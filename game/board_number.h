#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "game/board.h"
#include "state/mdl_variable.h"

class RandomSource;

// Board numbers. The letters of a board follow from its number and its language alone, so a
// class can play one board at every desk by typing the same number, and any board can be dealt
// again later. The game's dealer and `pelunar-admin board`/`worksheet` all go through
// lettersOfBoard; the shuffle show and the feedback messages draw from the clock-seeded random
// source instead.
namespace board_number {

// The smallest and largest number a new random board gets: five digits are easy to read out.
inline constexpr std::uint32_t kFirstRandom = 10000;
inline constexpr std::uint32_t kLastRandom = 99999;
// The most digits a typed board number may have; every such number fits in 32 bits.
inline constexpr int kMaxDigits = 9;

// The letters of board number in language: cells 10..99 as the language's generator deals them
// from a random source seeded with number (every cell starts as "A", as on a new board).
// Identical on every computer: the engine and the draws are fully specified.
board::Letters lettersOfBoard(Language language, std::uint32_t number);

// A fresh five-digit number drawn from random.
std::uint32_t randomNumber(RandomSource& random);

// A board number as typed: 1 to kMaxDigits digits 0-9 (blanks around them are ignored).
// Anything else, the empty text included, is no number.
std::optional<std::uint32_t> parse(const QString& text);

// "Brett-Nr. 48213".
QString caption(std::uint32_t number);

}  // namespace board_number
