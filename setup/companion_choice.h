#pragma once

#include <QString>
#include <array>

struct mdl_variable;

// The companion choice before a game's first board: the players 1..spieleranzahl pick, one
// after another, one of five companions; each companion can be taken once. The choice is kept
// as the picture file name "<index>.jpg" in the player's row of the shared player table.
namespace companions {

inline constexpr int kCount = 5;
// Companion indices from the left of the screen to the right.
inline constexpr std::array<int, kCount> kScreenOrder{0, 1, 4, 3, 2};

// The companion's own name, shown under its picture until a player takes it.
QString companionName(int index);
// "0.jpg" .. "4.jpg": the picture file, also what is stored for the player.
QString pictureFile(int index);
// "<name> ..." + CR LF + "Bitte wähle deinen Weggefährten".
QString prompt(const QString& playerName);

}  // namespace companions

class CompanionChoice {
  public:
    explicit CompanionChoice(mdl_variable& state) : m_state(state) {}

    // Starts with player 1 (auswahl_nr = 1) and prompts.
    // Returns true when every player has chosen and the board is to be loaded.
    bool start();

    // Companion index clicked. Stores its picture for the player prompted last and prompts the
    // next one. A taken companion or an index outside 0..4 changes nothing.
    enum class Outcome { Ignored, NextPlayer, AllChosen };
    Outcome choose(int index);

    bool taken(int index) const;
    // The player whose click comes next (the one prompted last).
    int playerToChoose() const { return m_auswahlNr - 1; }
    // The prompt for that player.
    const QString& prompt() const { return m_prompt; }
    int auswahl_nr() const { return m_auswahlNr; }

  private:
    // Prompts player auswahl_nr; true when no player is left to prompt.
    bool naechste_auswahl();

    mdl_variable& m_state;
    int m_auswahlNr = 0;
    QString m_prompt;
    std::array<bool, companions::kCount> m_taken{};
    bool m_done = false;
};
