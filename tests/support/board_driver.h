#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "app/game.h"
#include "fake_seams.h"
#include "game/frm_main.h"

class LetterCell;
class QWidget;

// Plays the board screen in-process for tests: a Game in a temporary working folder with a small
// dictionary, message boxes and sound answered by fakes, a fixed seed, and the shared state set
// up as the settings screen would leave it. Timers are never waited for: the tests call the
// board's tick routines.
class BoardDriver {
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
    ~BoardDriver();

    Game& game() { return *m_game; }
    mdl_variable& state() { return m_game->state(); }
    QString folder() const { return m_dir.path(); }

    // Players (points "0", pictures "0.jpg".."3.jpg"), rounds and time as the settings screen
    // stores them; player 1 and round 1 are current.
    void setGame(const QStringList& names, int rundenzahl, int zeitwahl = 0, int minuten = 0,
                 int sekunden = 30);

    // Loads the board for the current player; its start-up has not run yet.
    frm_main* load();
    // Runs the start-up of the loaded board, puts letters in place of the random board and ends
    // the shuffle show, so the turn is in play.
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
    // Deletes the screens that were closed.
    void flush();

    FakeMessageBoxes messages;
    FakeSound sound;

  private:
    QTemporaryDir m_dir;
    FixedClock m_clock;
    std::unique_ptr<Game> m_game;
};

template <class T>
T* BoardDriver::child(const QString& name) const {
    frm_main* b = board();
    return b ? b->findChild<T*>(name) : nullptr;
}
