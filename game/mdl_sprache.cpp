/*
 * Holds the two letter tables and turns draws into board letters: fillLetters scales each
 * single-precision draw onto 1..101, and letterAt maps that value to the first row whose closed
 * interval contains it. generateLetters takes the German table for Language::deutsch and the
 * English table for every other value.
 */
#include "game/mdl_sprache.h"

#include "state/random_source.h"

const LetterTable kGermanLetters{{
    {'A', 1, 6.51},      {'B', 6.52, 8.40},   {'C', 8.40, 11.46},  {'D', 11.47, 16.54},
    {'E', 16.55, 33.94}, {'F', 33.95, 35.60}, {'G', 35.61, 38.61}, {'H', 38.62, 43.37},
    {'I', 43.38, 50.92}, {'J', 50.93, 51.19}, {'K', 51.20, 52.40}, {'L', 52.41, 55.84},
    {'M', 55.85, 58.37}, {'N', 58.38, 68.15}, {'O', 68.16, 70.66}, {'P', 70.67, 71.45},
    {'Q', 71.46, 71.48}, {'R', 71.49, 78.48}, {'S', 78.49, 85.75}, {'T', 85.76, 91.90},
    {'U', 91.91, 96.25}, {'V', 96.26, 96.92}, {'W', 96.93, 98.21}, {'X', 98.22, 98.85},
    {'Y', 98.85, 98.90}, {'Z', 98.91, 100},
}};

const LetterTable kEnglishLetters{{
    {'A', 1, 8.04},      {'B', 8.05, 9.58},   {'C', 9.59, 12.64},  {'D', 12.65, 16.63},
    {'E', 16.64, 29.14}, {'F', 29.15, 31.44}, {'G', 31.45, 33.40}, {'H', 33.41, 38.89},
    {'I', 38.90, 46.15}, {'J', 46.16, 46.31}, {'K', 46.32, 46.98}, {'L', 46.99, 51.12},
    {'M', 51.13, 53.65}, {'N', 53.66, 60.74}, {'O', 60.75, 68.34}, {'P', 68.35, 70.34},
    {'Q', 70.35, 70.45}, {'R', 70.46, 76.57}, {'S', 76.58, 83.11}, {'T', 83.12, 92.36},
    {'U', 92.37, 95.07}, {'V', 95.08, 96.06}, {'W', 96.07, 97.98}, {'X', 97.99, 98.17},
    {'Y', 98.18, 99.90}, {'Z', 99.91, 100},
}};

std::optional<char> letterAt(const LetterTable& table, double x) {
    // A linear scan in which the first match wins, so at a shared point the earlier letter is
    // chosen: 8.40 in the German table gives B, not C.
    for (const LetterRow& row : table) {
        if (row.low <= x && x <= row.high)
            return row.letter;
    }
    return std::nullopt;
}

void fillLetters(const LetterTable& table, board::Letters& letters,
                 const std::function<float()>& draw) {
    for (int i = board::kFirstCell; i <= board::kLastCell; ++i) {
        for (int n = 0; n < kDrawsPerCell; ++n) {
            // Example: r = 0.5 gives x = 51.0, which is J (50.93..51.19) in the German table; an r
            // close to 1 gives almost 101, above every row, so the draw misses.
            const double x = 100.0 * static_cast<double>(draw()) + 1.0;
            // Each hit overwrites the previous one, so the last of the cell's kDrawsPerCell draws
            // to hit decides its letter.
            if (const std::optional<char> hit = letterAt(table, x))
                letters[i] = *hit;
        }
    }
}

void mischen_deutsch(board::Letters& letters, RandomSource& random) {
    // Every cell takes its full kDrawsPerCell draws, hit or miss, so one board always uses the
    // same number of draws from random.
    fillLetters(kGermanLetters, letters, [&random] { return random.next(); });
}

void mischen_english(board::Letters& letters, RandomSource& random) {
    fillLetters(kEnglishLetters, letters, [&random] { return random.next(); });
}

void generateLetters(Language sprache, board::Letters& letters, RandomSource& random) {
    if (sprache == Language::deutsch) {
        mischen_deutsch(letters, random);
    } else {
        mischen_english(letters, random);
    }
}

void generateLetters(const QString& sprache, board::Letters& letters, RandomSource& random) {
    generateLetters(languageFromText(sprache), letters, random);
}
