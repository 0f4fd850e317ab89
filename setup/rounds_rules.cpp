#include "setup/rounds_rules.h"

#include <algorithm>

namespace rounds_rules {

QString corrected(const QString& text, bool freeplay) {
    if (text.isEmpty())
        return text;
    if (text == QLatin1String("0") || freeplay)
        return QStringLiteral("1");
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok && value > limits::kMaxRounds)
        return QString::number(limits::kMaxRounds);
    if (text == QLatin1String("01"))
        return QStringLiteral("1");
    return text;
}

int roundsToPlay(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return 1;
    return std::clamp(value, 1, limits::kMaxRounds);
}

}  // namespace rounds_rules
