#pragma once

#include "ui/screen.h"

// The loading screen: its background picture only, no input. Shown while the board screen
// prepares a board; plays "kung.wav" when it loads. The sound plays to its end even when the
// screen closes first.
class frm_lade : public Screen {
    Q_OBJECT
  public:
    explicit frm_lade(ScreenContext& context);
    void load() override;

  protected:
    // Shown between the turns of a game: the window's close button asks before it ends (see
    // quitGameQuestion).
    void closeEvent(QCloseEvent* event) override;
};
