/*
 * Judges the chains submitted in one turn and keeps the turn's score as decimal text. The
 * constructor takes the current player's stored points. Each check() records the chain in the
 * shared state's list and clears the award tier. For a dictionary word it also adds the award of
 * the tier it read before clearing. punktevergabe() stores the score back, and keyAction() maps a
 * key press to a check, a clear or nothing.
 */
#include "game/word_check.h"

#include "state/mdl_variable.h"

namespace {
bool validPlayer(int number) {
    return number >= 1 && number <= limits::kMaxPlayers;
}
}  // namespace

WordCheck::WordCheck(mdl_variable& state) : m_state(state) {
    const int player = state.aktueller_spieler;
    // A player number outside 1..kMaxPlayers, or empty stored points, starts the score at "0".
    m_points =
        validPlayer(player) ? state.spieler[static_cast<std::size_t>(player)].punkte : QString();
    if (m_points.isEmpty())
        m_points = QStringLiteral("0");
}

int WordCheck::award(int punktestufe) {
    if (punktestufe < 5)
        return 10;
    if (punktestufe == 5)
        return 20;
    if (punktestufe == 6)
        return 30;
    if (punktestufe == 7)
        return 50;
    return 110;
}

WordCheck::Result WordCheck::check(const QString& word, const Lookup& inDictionary) {
    Result result;
    const QString& path = m_state.aktuelles_wort;
    QStringList& submitted = m_state.gepruefte_woerter;

    // Entries 0..gepruefte_anzahl, the newest one empty.
    ++m_gepruefteAnzahl;
    // Entry 0 stays empty, so an empty selection always matches. On the first check the count
    // becomes 1, the list goes from [""] to ["",""], and the path lands at [1]; the second check
    // gives ["",X,""]. A refused check leaves its slot empty.
    if (submitted.isEmpty())
        submitted.append(QString());
    while (submitted.size() > m_gepruefteAnzahl) submitted.removeLast();
    submitted.append(QString());

    const int tier = m_state.punktestufe;
    // Cleared before any refusal, so every check resets the tier.
    m_state.punktestufe = 0;

    if (submitted.contains(path)) {
        result.outcome = Outcome::Repeated;
        result.feedback = true;
        return result;
    }
    submitted[m_gepruefteAnzahl] = path;

    if (m_state.eachWordOnce && m_accepted.contains(word)) {
        result.outcome = Outcome::Repeated;
        result.feedback = true;
        return result;
    }
    if (!inDictionary(word)) {
        result.outcome = Outcome::Wrong;
        result.feedback = true;
        return result;
    }

    result.outcome = Outcome::Right;
    m_accepted.insert(word);
    const int count = m_state.loesungen_anzahl();
    for (int k = 1; k <= count; ++k) {
        if (m_state.loesungen.at(k) == path)
            result.solutions.push_back(k);
    }
    result.feedback = !result.solutions.empty();
    result.award = award(tier);
    // Stored text that does not parse as a number counts as 0 here.
    m_points = QString::number(m_points.toLongLong() + result.award);
    return result;
}

void WordCheck::punktevergabe() {
    m_state.storePoints(m_points);
}

KeyAction keyAction(int keyCode, int checkKey, int clearKey, bool turnOver) {
    // A code of 0 never matches, even when a key setting is 0. checkKey is tested first, so equal
    // codes check.
    if (turnOver || keyCode == 0)
        return KeyAction::None;
    if (keyCode == checkKey)
        return KeyAction::Check;
    if (keyCode == clearKey)
        return KeyAction::Clear;
    return KeyAction::None;
}
