#pragma once

#include <QPointer>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "ui/screen.h"
#include "ui/screen_host.h"

class DesktopDisplay;
class DisplayArea;
class FullScreenKey;
class Preferences;

// Creates, shows, hides and destroys the ten screens. A screen that does not exist is created
// (and its load() run) when it is shown or loaded; closing destroys it. Each exists at most once.
//
// When the settings or the companion choice load, the solver index of the chosen language is
// prepared in the background (WordCache::prepare) for the first board; once the companion choice
// is on screen, the backgrounds of the loading screen and the board are drawn for the turns to
// come (prepareTurnPictures), so the first board does not wait for them either; while the editor's
// login waits for the password, the editor's background is drawn the same way. The board screen
// itself is made ahead, unloaded and hidden (prepareSpareBoard): then and a moment after each
// board loads, so that the next turn's load takes a ready screen; a closed board is deleted a
// moment after the next one shows.
//
// It also keeps the full-screen choice for all screens: F11 on any screen, or the main menu's
// entry, switches it; screens made later open the same way, and the choice is stored in the
// data folder's preferences for the next start.
class ScreenOwner : public ScreenHost {
  public:
    ScreenOwner();
    // The context every screen is created with; set once, before the first screen is made. Reads
    // the preferences of the context's data folder.
    void setContext(ScreenContext& context);
    ~ScreenOwner() override;

    Screen* show(ScreenId id) override;
    Screen* load(ScreenId id) override;
    void hide(ScreenId id) override;
    void close(ScreenId id) override;
    Screen* find(ScreenId id) const override;
    void quit() override;

    // Draws the backgrounds of the loading screen and the board at the size the companion choice
    // is shown at (all three share one design size) and keeps them for the turns. Nothing when
    // the companion choice is not on screen. Runs 200 ms after the companion choice loaded.
    void prepareTurnPictures();
    // Draws the pictures named at the size the screen `shownOn` is shown at and keeps them, for
    // screens of its design size to come. Nothing when that screen is not on screen.
    void preparePictures(ScreenId shownOn, std::initializer_list<const char*> names);
    // Makes a board screen ahead (not loaded, not shown) that the next load of the board takes
    // instead of building one at the player's click; its turn starts only with that load. Runs
    // once the companion choice is on screen and a moment after each board is loaded.
    void prepareSpareBoard();
    Screen* spareBoard() const { return m_spareBoard; }

    void neuladen() override;
    void workaround() override;
    void clearShortcutLabel(bool checkKey) override;

    DisplayArea& display() override { return *m_display; }
    bool fullScreen() const override { return m_fullScreen; }
    void setFullScreen(bool on) override;
    Preferences& preferences() override { return *m_preferences; }
    void savePreferences() override;

    // The desktop's window frame is kept in the file at path for the next start
    // (DesktopDisplay::rememberFrameIn).
    void rememberFrameIn(const QString& path);
    // Another display in place of the desktop's (tests, the screenshot tool); set before the
    // first screen is shown. The owner does not take it over.
    void setDisplay(DisplayArea& display) { m_display = &display; }

    // What quit() does after closing every screen (the application ends its event loop).
    void setQuitHandler(std::function<void()> handler) { m_quitHandler = std::move(handler); }
    bool quitRequested() const { return m_quitRequested; }

    template <class T>
    T* screen(ScreenId id) const {
        return qobject_cast<T*>(find(id));
    }

  private:
    Screen* create(ScreenId id);

    // How long after a board is loaded the next one is made: once the board is on screen, early
    // in its shuffle show.
    static constexpr int kSpareBoardDelayMs = 250;
    // How long a closed board is kept before it is deleted.
    static constexpr int kClosedBoardDelayMs = 100;

    ScreenContext* m_context = nullptr;
    std::map<ScreenId, QPointer<Screen>> m_screens;
    QPointer<Screen> m_spareBoard;
    std::vector<QPointer<Screen>> m_closedBoards;
    std::function<void()> m_quitHandler;
    bool m_quitRequested = false;

    std::unique_ptr<DesktopDisplay> m_desktop;
    DisplayArea* m_display;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<FullScreenKey> m_fullScreenKey;
    bool m_fullScreen = false;
    bool m_saveFailureShown = false;
};
