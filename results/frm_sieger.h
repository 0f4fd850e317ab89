#pragma once

#include <array>

#include "state/mdl_variable.h"
#include "ui/screen.h"

class QLabel;
class LabelButton;

// Winner ceremony after the last round. Its load plays the fanfare, ranks the player table in
// place (spieler_sortieren) and shows each playing rank's companion picture with name and
// points, left to right. "Zur Highscoreliste" shows the highscore list, whose load closes this
// screen.
//
// The window's close button asks before the program ends, as on the board ("Nein" by default);
// when it ends, the game's results are entered into the highscore list first.
class frm_sieger : public Screen {
    Q_OBJECT
  public:
    explicit frm_sieger(ScreenContext& context);
    void load() override;

    void cmd_zurhigh_Click();  // "Zur Highscoreliste"

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Ranks 1..kMaxPlayers; index 0 unused.
    std::array<QLabel*, limits::kMaxPlayers + 1> sieger{};    // companion pictures
    std::array<QLabel*, limits::kMaxPlayers + 1> lbl_name{};  // name and points
    LabelButton* cmd_zurhigh = nullptr;
};
