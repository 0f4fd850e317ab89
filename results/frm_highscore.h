#pragma once

#include <array>

#include "data/rowset.h"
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
    void leave() override;

  private:
    void placeColumnsUnderHeader();
    void txt_neu_click();
    void txt_anleitung_click();
    void cmd_ende_click();

    data::RowSet m_high;
    DataGridWidget* m_DataGrid1 = nullptr;
    QLabel* m_Label1 = nullptr;
    std::array<QLabel*, 10> m_Label2{};
    LabelButton* m_txt_neu = nullptr;
    LabelButton* m_txt_anleitung = nullptr;
    LabelButton* m_cmd_ende = nullptr;
};
