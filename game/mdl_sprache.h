#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "game/board.h"
#include "state/mdl_variable.h"

class RandomSource;

// Letter generation for a new board. Each language has a table of 26 closed intervals on the
// draw scale 1..101, one per letter A..Z in alphabetical order. The bounds are kept exactly as
// they were tuned, with their gaps of 0.01 that belong to no letter, the shared points 8.40
// (German B/C) and 98.85 (German X/Y), and nothing above 100: a draw that lands in a gap
// changes nothing.

struct LetterRow {
    char letter;
    double low;   // inclusive
    double high;  // inclusive
};
using LetterTable = std::array<LetterRow, 26>;

extern const LetterTable kGermanLetters;
extern const LetterTable kEnglishLetters;

// The letter of the first row (in alphabetical order) with low <= x <= high, or none when x
// lies in a gap, below 1 or above 100.
std::optional<char> letterAt(const LetterTable& table, double x);

inline constexpr int kDrawsPerCell = 20;

// Gives every cell 10..99, in ascending order, kDrawsPerCell draws from draw(): x = 100 * r + 1 as
// a 64-bit real from the single-precision r in [0, 1). A draw that hits a row sets the cell's
// letter at once; a miss changes nothing, so a cell whose draws all miss keeps the letter it
// had before. Cells 0..9 are left alone.
void fillLetters(const LetterTable& table, board::Letters& letters,
                 const std::function<float()>& draw);

// fillLetters with the German or English table and draws from random (never reseeded here).
void mischen_deutsch(board::Letters& letters, RandomSource& random);
void mischen_english(board::Letters& letters, RandomSource& random);

// The table of the language.
void generateLetters(Language sprache, board::Letters& letters, RandomSource& random);
// The same for a language given as text (tools): see languageFromText, so exactly "deutsch" is
// German and any other text English.
void generateLetters(const QString& sprache, board::Letters& letters, RandomSource& random);
