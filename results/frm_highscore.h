#pragma once

#include <array>
#include <functional>

#include "data/rowset.h"
#include "results/highscore_entry.h"
#include "ui/screen.h"

class QLabel;
class LabelButton;
class DataGridWidget;

// Bringing a finished game's results (mdl_variable::spiel_beendet) into the highscore list, as
// the list screen does and the ceremony does when the program is ended from it. The results are
// kept until the list takes them or the teacher gives them up: while the list cannot be opened
// or the entry fails (another copy of the game may hold the file for a moment), the teacher is
// asked "Noch einmal versuchen?" ("Ja" by default).
namespace highscore_list {

// Opens the list into high. When it cannot be opened: with results waiting, asks whether to try
// again until it opens or the teacher says "Nein" (the results are then given up); without, says
// why. True when the list is open.
bool open(ScreenContext& ctx, data::RowSet& high, QWidget* parent);

// Enters the waiting results into the open list high, once; shown() runs after each attempt, so
// that a list on screen shows the file as it is. A folder this account may only write into is
// told instead of offering a retry that cannot help. Nothing when no results wait.
void enterWaitingResults(ScreenContext& ctx, data::RowSet& high, QWidget* parent,
                         const std::function<void()>& shown = {});

}  // namespace highscore_list

// The highscore list: the best ten results, highest points first. Opened after a game
// (spiel_beendet set) it enters that game's results once (highscore_list); it also closes the
// winner ceremony. A list that cannot be opened leads back to the main menu.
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
