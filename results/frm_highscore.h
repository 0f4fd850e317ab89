#pragma once

#include <array>

#include "data/rowset.h"
#include "results/highscore_entry.h"
#include "ui/screen.h"

class QLabel;
class LabelButton;
class DataGridWidget;

// The highscore list: the best ten results, highest points first. Opened after a game
// (spiel_beendet set) its load enters that game's results once; it also closes the winner
// ceremony. A list that cannot be opened is reported and leads back to the main menu.
class frm_highscore : public Screen {
    Q_OBJECT
  public:
    explicit frm_highscore(ScreenContext& context);
    ~frm_highscore() override;
    void load() override;
    void appeared() override;
    void leave() override;

    void txt_neu_Click();        // "Spiel neustarten"
    void txt_anleitung_Click();  // "Zurück zur Anleitung"
    void cmd_ende_Click();       // "Spiel beenden"

  private:
    void placeColumnsUnderHeader();

    data::RowSet high;
    DataGridWidget* DataGrid1 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QLabel*, kHighscorePlaces> Label2{};
    LabelButton* txt_neu = nullptr;
    LabelButton* txt_anleitung = nullptr;
    LabelButton* cmd_ende = nullptr;
};
