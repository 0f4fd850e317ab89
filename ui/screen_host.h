#pragma once

#include "ui/screen_id.h"

class DisplayArea;
class Preferences;
class Screen;

// The one owner of the screens. Screens reach each other only through it.
//  - show: creates the screen if it does not exist (running its load()), then shows it;
//  - load: creates it if needed (running its load()) without showing it;
//  - hide: hides it and keeps it;
//  - close: destroys it (its leave() runs first); the next show creates it afresh.
class ScreenHost {
  public:
    virtual ~ScreenHost() = default;

    virtual Screen* show(ScreenId id) = 0;
    virtual Screen* load(ScreenId id) = 0;
    virtual void hide(ScreenId id) = 0;
    virtual void close(ScreenId id) = 0;
    // The screen if it exists, else nullptr.
    virtual Screen* find(ScreenId id) const = 0;
    // Ends the program: every screen closes.
    virtual void quit() = 0;

    // Public operations of other screens.
    virtual void neuladen() = 0;    // main menu: next turn or the ceremony
    virtual void workaround() = 0;  // settings: show the captured key's name
    // Settings: empty the name label of the other shortcut after a clash
    // (checkKey true: lbl_aktkey, false: lbl_aktloeschkey).
    virtual void clearShortcutLabel(bool checkKey) = 0;

    // Where the screens are shown.
    virtual DisplayArea& display() = 0;
    // Full screen for every screen, those that exist and those made later; the choice holds for
    // the run and is remembered for the next start.
    virtual bool fullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;

    // The user's preferences, read at start: choices kept for the next start.
    virtual Preferences& preferences() = 0;
    // Writes them. A failure is told once a run; the choices still hold until the end of it.
    virtual void savePreferences() = 0;
};
