#pragma once

#include <array>

#include "ui/screen.h"

class QLabel;
class LabelButton;

// Winner ceremony after the last round. Its load plays the fanfare, ranks the player table in
// place (spieler_sortieren) and shows each playing rank's companion picture with name and
// points, left to right. "Zur Highscoreliste" shows the highscore list, whose load closes this
// screen.
class frm_sieger : public Screen {
    Q_OBJECT
  public:
    explicit frm_sieger(ScreenContext& context);
    void load() override;

  private:
    void cmd_zurhigh_click();

    std::array<QLabel*, 5> m_sieger{};    // pictures of ranks 1..4 (index 0 unused)
    std::array<QLabel*, 5> m_lbl_name{};  // name and points of ranks 1..4 (index 0 unused)
    LabelButton* m_cmd_zurhigh = nullptr;
};
