/*
 * Holds the three message pools as function-local statics built on first use, picks one message of
 * a kind for rueckmeldung, and counts how long a message stays up. The random source is passed in,
 * so the caller decides which draws the messages share with.
 */
#include "game/feedback.h"

#include "state/random_source.h"

namespace feedback {

const QStringList& pool(int art) {
    static const QStringList right{
        QStringLiteral("Super... Deine Antwort war korrekt"),
        QStringLiteral("Yeah... Richtige Antwort"),
        QStringLiteral("Yeah Baby...."),
        QStringLiteral("Juhu... Right Baby"),
        QStringLiteral("Yo"),
        QStringLiteral("Rischtsch"),
        QStringLiteral("Korrekt"),
        QStringLiteral("Yippppppieh"),
        QStringLiteral("Korrekt gemacht"),
        QStringLiteral("Super, ein richtiges Wort"),
    };
    static const QStringList wrong{
        QStringLiteral("Du bist der Schwächste du fliegst - und Tschüss"),
        QStringLiteral("Nein, leider nicht"),
        QStringLiteral("Suche ein weiteres Wort"),
        QStringLiteral("No,..."),
        QStringLiteral("Looooooser"),
        QStringLiteral("Falsch"),
        QStringLiteral("Nicht korrekt"),
        QStringLiteral("Versuche dein Glück noch einmal"),
        QStringLiteral("God damn"),
        QStringLiteral("...."),
    };
    static const QStringList repeated{
        QStringLiteral("Das hast du schon mal gewählt, du Pflaume"),
        QStringLiteral("Dieses Wort hast du schon mal gewählt"),
        QStringLiteral("Nein, nicht noch einmal"),
        QStringLiteral("Bitte suche ein anderes Wort"),
        QStringLiteral("Jede Möglichkeit geht nur einmal"),
    };
    // Returned for unknown kinds, so every caller gets a list it can read, just an empty one.
    static const QStringList none;
    switch (art) {
        case kRight:
            return right;
        case kWrong:
            return wrong;
        case kRepeated:
            return repeated;
        default:
            return none;
    }
}

}  // namespace feedback

QString rueckmeldung(int art, RandomSource& random) {
    const QStringList& messages = feedback::pool(art);
    if (messages.isEmpty())
        return QString();
    return messages.at(random.below(static_cast<int>(messages.size())));
}

bool FeedbackPeriod::tick() {
    // Ticks while stopped, for example after the period has ended, are ignored.
    if (!m_running)
        return false;
    ++m_seconds;
    // After start, ticks one to four give counts 1..4 and false; the fifth reaches 5, resets the
    // count to 0 and stops, so seconds() reads 0 again.
    if (m_seconds < kSeconds)
        return false;
    m_seconds = 0;
    m_running = false;
    return true;
}
