#pragma once

#include <QString>
#include <QStringList>

#include "game/frm_main.h"
#include "game_driver.h"

class LetterCell;
class QWidget;

// Plays the board screen in-process for tests: a started game (see GameDriver) with a small
// dictionary, a fixed seed, and the shared state set up as the settings screen would leave it.
// Controls named without a screen are the board's.
class BoardDriver : public GameDriver {
  public:
    // A known board, row by row from cell 10 (T O R in cells 10..12, O in 20, the rest Q) and
    // a dictionary with its words. Solutions in solver order:
    // 1 TO (10 11), 2 TOR (10 11 12), 3 TO (10 20), 4 ROT (12 11 10), 5 ROTO (12 11 10 20).
    static const QString kBoard;
    static QStringList kWords();

    // Writes the dictionary "<sprache>.mdb" with words unless withDictionary is false.
    explicit BoardDriver(const QStringList& words = kWords(),
                         const QString& sprache = QStringLiteral("deutsch"),
                         bool withDictionary = true);
    // The same game with its screens on a monitor: its work area, the whole monitor and the
    // window frame (see GameDriverOptions::onMonitor).
    BoardDriver(const QRect& workArea, const QRect& monitorArea, const QMargins& frame = {});

    using GameDriver::child;
    using GameDriver::click;

    // Players (points "0", pictures "0.jpg".."3.jpg"), rounds and time as the settings screen
    // stores them; player 1 and round 1 are current.
    void setGame(const QStringList& names, int rundenzahl, int zeitwahl = 0, int minuten = 0,
                 int sekunden = 30);

    // Loads the board for the current player; its start-up has not run yet.
    frm_main* load();
    // Runs the start-up of the loaded board on a board of these letters (empty: a random board)
    // and ends the shuffle show, so the turn is in play.
    frm_main* play(const QString& letters = kBoard);
    // The board screen, or nullptr.
    frm_main* board() const;

    template <class T>
    T* child(const QString& name) const;
    QWidget* widget(const QString& name) const;
    LetterCell* cell(int index) const;

    // Left click on a control of the board, by object name.
    void click(const QString& name);
    void clickCell(int index);
    // Clicks the cells of a path such as "10 11 12".
    void clickCells(const QString& cells);
    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Runs the turn clock for n ticks.
    void tickClock(int n);

  private:
    // The shared state as the settings leave it: language, default keys, one player.
    void startState(const QString& sprache);
};

template <class T>
T* BoardDriver::child(const QString& name) const {
    frm_main* b = board();
    return b ? b->findChild<T*>(name) : nullptr;
}
