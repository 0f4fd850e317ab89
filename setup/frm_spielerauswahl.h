#pragma once

#include <array>

#include "setup/companion_choice.h"
#include "ui/screen.h"

class QLabel;

// Each player in turn clicks one of five companion pictures. A taken picture is disabled and
// shows its player's name below it. After the last player the board is loaded (it shows itself
// once ready) and this screen closes.
class frm_spielerauswahl : public Screen {
    Q_OBJECT
  public:
    explicit frm_spielerauswahl(ScreenContext& context);
    void load() override;

    // A click on the picture of companion index (0..4).
    void pct_spieler_Click(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The game has started: the window's close button asks before it ends (see
    // quitGameQuestion).
    void closeEvent(QCloseEvent* event) override;

  private:
    void naechste_auswahl(bool allChosen);

    CompanionChoice m_choice;
    std::array<QLabel*, companions::kCount> pct_spieler{};
    std::array<QLabel*, companions::kCount> lbl_namen{};
    QLabel* lbl_auswahl = nullptr;
};
