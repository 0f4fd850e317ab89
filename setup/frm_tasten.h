#pragma once

#include "setup/key_capture.h"
#include "ui/screen.h"

// Captures one shortcut key for the settings screen. It has no control that takes the
// keyboard focus, so every key (modifiers, Tab, Enter and Escape included) reaches the window.
// A key-down assigns the key at once; the first real key release hands the name of the highest
// marked key to the settings screen and closes the capture. Key-ups sent by the keyboard's
// auto-repeat are not releases and keep the capture open.
class frm_tasten : public Screen {
    Q_OBJECT
  public:
    explicit frm_tasten(ScreenContext& context);
    void load() override;

    // A key-down of a virtual-key code, as the key event passes it on.
    void Form_KeyDown(int code);
    // A key release that ends the capture.
    void Form_KeyUp();
    // Ends the capture: hands the name over and closes the screen.
    void taste_uebernehmen();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The close button only closes the capture; the shortcut stays as it was.
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    KeyCapture m_capture;
    bool m_done = false;
};
