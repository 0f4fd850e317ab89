#pragma once

#include <array>
#include <memory>

#include "data/rowset.h"
#include "game/board.h"
#include "game/feedback.h"
#include "game/reveal.h"
#include "game/selection.h"
#include "ui/screen.h"

class LabelButton;
class LetterCell;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class SolutionsView;
class TurnClock;
class WordCheck;

// The board: one player plays one turn on it. Created afresh for every turn, so all of its own
// state starts from zero; the game's progress lives in the shared state.
//
// Load shows the loading screen and opens the dictionary of the chosen language; the one-shot
// start-up timer then generates the letters, finds every solution, closes the loading screen,
// shows the board and starts the two-second shuffle show, after which the turn clock runs
// (unless in "Freeplay!" mode). Every timer calls a public tick routine of the same name, which
// tests call directly.
//
// A dictionary that cannot be opened or read is reported in a message box and the player is
// taken back to the main menu; the game's state is left as it was.
class frm_main : public Screen {
    Q_OBJECT
  public:
    explicit frm_main(ScreenContext& context);
    ~frm_main() override;

    void load() override;
    void leave() override;

    // Timer ticks.
    void tick_Timer1();         // one-shot start-up: generate, solve, hand over
    void tick_fakemischen();    // one pass of the shuffle show
    void tick_fakemischstop();  // end of the shuffle show: restore the board, start the clock
    void tick_spielzeit();      // the turn clock, every tenth of a second
    void tick_ereignis();       // the feedback display, every second
    void tick_anzeigen();       // draws the next cell of the chosen solution

    // Player actions, as the controls trigger them.
    void cmd_1_Click(int index);         // a letter cell
    void cmd_pruefe_Click();             // "Wort überprüfen"
    void txt_reset_Click();              // "Zurücksetzen"
    void cmd_nextPlayer_Click();         // on to the next turn or the ceremony
    void cmd_sende_Click();              // "Freeplay beenden"
    void lbl_beenden_Click();            // "Spiel beenden"
    void ListView1_MouseDown(int item);  // a solution (1-based), drawn on the board
    // A key press seen by the board before the focused control: its virtual-key code alone
    // decides (Shift, Ctrl and Alt do not change it).
    void tastendruck(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Ends the turn: next-player button, solutions shown, board locked, resting colours.
    void zug_beenden();
    // Hides the found words and shows the solutions.
    void aufloesen();
    // Stores the shown points as the current player's points.
    void punktevergabe();
    // Shows a random message of kind art (1 right, 2 wrong, 3 already submitted).
    void rueckmeldung(int art);

    bool zug_beendet() const { return m_selection.locked(); }
    bool spiel_vorbei() const { return m_spielVorbei; }

    // Tests: puts a known board in place of the generated one (90 capital letters, row by row
    // from cell 10) and solves it again, as the start-up does. Call after tick_Timer1().
    void setBoardForTest(const QString& letters);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    // Start-up part of the solver: board snapshot, word list, solutions. False when the word
    // list cannot be read (the failure has then been handled).
    bool loesungen_suchen();
    void showLetters();
    void showLooks();
    void dictionaryFailed(const QString& reason);
    bool inDictionary(const QString& word);
    void startFeedback();
    void zeit_abgelaufen();

    data::RowSet m_adodc1;
    board::Letters m_letters{};
    Selection m_selection;
    Reveal m_reveal;
    FeedbackPeriod m_feedback;
    std::unique_ptr<WordCheck> m_check;
    std::unique_ptr<TurnClock> m_clock;
    bool m_started = false;
    bool m_spielVorbei = false;
    bool m_failed = false;

    std::array<LetterCell*, 100> cmd_1{};
    QLineEdit* txt_ausgabe = nullptr;
    LabelButton* cmd_pruefe = nullptr;
    LabelButton* txt_reset = nullptr;
    LabelButton* cmd_nextPlayer = nullptr;
    LabelButton* cmd_sende = nullptr;
    LabelButton* lbl_beenden = nullptr;
    QListWidget* lst_richtigwort = nullptr;
    SolutionsView* ListView1 = nullptr;
    QLabel* cmd_aufloesen = nullptr;
    QLabel* lbl_ereignis = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lbl_progressbar = nullptr;
    QLabel* lbl_rundenzahl = nullptr;
    std::array<QLabel*, 2> lbl_runden{};
    QLabel* lbl_spieler = nullptr;
    QLabel* lbl_name = nullptr;
    QLabel* lbl_punktez = nullptr;
    QLabel* lbl_punkte = nullptr;
    QLabel* pct_spielfiguren = nullptr;
    QLabel* lbl_minuten = nullptr;
    QLabel* lbl_sekunden = nullptr;

    QTimer* Timer1 = nullptr;
    QTimer* tmr_fakemischen = nullptr;
    QTimer* tmr_fakemischstop = nullptr;
    QTimer* tmr_spielzeit = nullptr;
    QTimer* tmr_ereignis = nullptr;
    QTimer* tmr_anzeigen = nullptr;
};
