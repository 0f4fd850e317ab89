/*
 * Turns the text of the rounds box into the text it should show and the number of rounds to play.
 */
#include "setup/rounds_rules.h"

#include <algorithm>

namespace rounds_rules {

QString whileTyping(const QString& text, bool freeplay) {
    return freeplay && !text.isEmpty() ? QStringLiteral("1") : text;
}

QString corrected(const QString& text, bool freeplay) {
    if (text.isEmpty())
        return text;
    if (freeplay)
        return QStringLiteral("1");
    return QString::number(roundsToPlay(text));
}

// A failed parse gives 1, and clamping covers the rest: "" → 1, "x" → 1, "00" → 1, "07" → 7, "25"
// → 10.
int roundsToPlay(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return 1;
    return std::clamp(value, 1, limits::kMaxRounds);
}

}  // namespace rounds_rules
