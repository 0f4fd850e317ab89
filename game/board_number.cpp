/*
 * Turns board numbers into letters and text. Each call to lettersOfBoard seeds its own random
 * source with the number, so the game's other draws never shift a board. parse reads a typed
 * number digit by digit, and randomNumber stays in the five-digit range.
 */
#include "game/board_number.h"

#include "game/mdl_sprache.h"
#include "state/random_source.h"

namespace board_number {

board::Letters lettersOfBoard(Language language, std::uint32_t number) {
    RandomSource random;
    random.seed(number);
    board::Letters letters;
    letters.fill('A');
    generateLetters(language, letters, random);
    return letters;
}

std::uint32_t randomNumber(RandomSource& random) {
    // 90000 possible numbers: a draw of 0 gives 10000 and a draw of 89999 gives 99999.
    const int span = static_cast<int>(kLastRandom - kFirstRandom + 1);
    return kFirstRandom + static_cast<std::uint32_t>(random.below(span));
}

std::optional<std::uint32_t> parse(const QString& text) {
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > kMaxDigits)
        return std::nullopt;
    std::uint32_t value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Nine digits reach at most 999999999, below the 32-bit limit, so this cannot overflow; "
        // 042 " reads as 42.
        value = value * 10 + static_cast<std::uint32_t>(c.unicode() - u'0');
    }
    return value;
}

QString caption(std::uint32_t number) {
    return QStringLiteral("Brett-Nr. %1").arg(number);
}

}  // namespace board_number
