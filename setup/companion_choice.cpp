/*
 * Supplies companion names, picture files and prompts, and runs the choice one player after
 * another. start sets auswahl_nr to 1 and calls naechste_auswahl, which prompts player auswahl_nr
 * and then advances the counter; each accepted choose stores the picture for player auswahl_nr -
 * 1, marks the companion taken and prompts again. With two players: start prompts player 1
 * (auswahl_nr 2); choose stores player 1 and prompts player 2 (auswahl_nr 3); the next choose
 * stores player 2, and naechste_auswahl finds 3 above spieleranzahl and ends with AllChosen.
 */
#include "setup/companion_choice.h"

#include "state/mdl_variable.h"

namespace companions {

QString companionName(int index) {
    static const std::array<const char*, kCount> names{"Ritter Olbrecht", "Malou",
                                                       "Fenwick vom Teich", "Brummbart", "Kiro-Lu"};
    // An index outside 0..kCount - 1 gives an empty name.
    return index >= 0 && index < kCount ? QString::fromUtf8(names[index]) : QString();
}

QString pictureFile(int index) {
    return QString::number(index) + QStringLiteral(".jpg");
}

QString prompt(const QString& playerName) {
    return playerName + QStringLiteral(" ...\r\n") +
           QStringLiteral("Bitte wähle deinen Weggefährten");
}

}  // namespace companions

bool CompanionChoice::start() {
    m_auswahlNr = 1;
    return naechste_auswahl();
}

bool CompanionChoice::naechste_auswahl() {
    // After the last possible player auswahl_nr stands one past the player rows.
    if (m_auswahlNr != limits::kMaxPlayers + 1) {
        // The row after the last player is empty; its prompt is replaced at once by the board.
        const int row = m_auswahlNr < static_cast<int>(m_state.spieler.size()) ? m_auswahlNr : 0;
        m_prompt = companions::prompt(m_state.spieler[row].name);
        // Only a player within spieleranzahl advances the counter; once the counter passes the
        // player count, the choice is done.
        if (m_auswahlNr <= m_state.spieleranzahl) {
            ++m_auswahlNr;
            return false;
        }
    }
    m_done = true;
    return true;
}

CompanionChoice::Outcome CompanionChoice::choose(int index) {
    // After the choice is done, or for an index out of range or a companion already taken, nothing
    // changes.
    if (m_done || index < 0 || index >= companions::kCount || m_taken[index])
        return Outcome::Ignored;
    // The counter was already advanced after the last prompt, so the player choosing now is one
    // below it.
    const int player = m_auswahlNr - 1;
    if (player < 1 || player >= static_cast<int>(m_state.spieler.size()))
        return Outcome::Ignored;
    m_state.chooseCompanion(player, companions::pictureFile(index));
    m_taken[index] = true;
    return naechste_auswahl() ? Outcome::AllChosen : Outcome::NextPlayer;
}

bool CompanionChoice::taken(int index) const {
    return index >= 0 && index < companions::kCount && m_taken[index];
}
