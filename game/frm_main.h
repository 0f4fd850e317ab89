#pragma once

#include <array>
#include <memory>

#include "game/cell_cursor.h"
#include "game/mdl_prosuche.h"
#include "game/turn.h"
#include "ui/screen.h"

class LabelButton;
class LetterCell;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class SolutionsView;

// The board: one player plays one turn on it. Created afresh for every turn, so all of its own
// state starts from zero; the game's progress lives in the shared state.
//
// The rules of the turn are the Turn's (game/turn.h); this screen builds the controls, forwards
// clicks, keys and timer ticks to the turn and draws what it reports. Load shows the loading
// screen and gets the solver index of the chosen language's dictionary (WordCache: usually ready
// in memory or prepared while the companions were chosen); the one-shot start-up timer then deals
// the letters, finds every solution, closes the loading screen, shows the board and starts the
// two-second shuffle show, after which the turn clock runs (unless in "Freeplay!" mode). Every
// timer calls a public tick routine of the same name, which tests call directly.
//
// The index is the board's whole dictionary: it finds the solutions and answers the word check
// (a board spells only A..Z words, and the index holds every such word), so the board holds no
// rows of the dictionary.
//
// During a timed turn the remaining time stands in large digits beside the time bar. Once the turn
// is over the right column shows the solutions: how many different words the player found,
// a search box, the order (alphabetical or longest first) and every word of the board once; a
// press on a word draws its chain, a second press its next chain. The board's number stands
// under the board, and "Arbeitsblatt drucken" prints the board's worksheet.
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
    void tick_Timer1();         // one-shot start-up: deal, solve, hand over
    void tick_fakemischen();    // one pass of the shuffle show
    void tick_fakemischstop();  // end of the shuffle show: the real letters, the clock starts
    void tick_spielzeit();      // the turn clock, every tenth of a second
    void tick_ereignis();       // the feedback display, every second
    void tick_anzeigen();       // draws the next cell of the chosen solution

    // Player actions, as the controls trigger them.
    void cmd_1_Click(int index);        // a letter cell
    void cmd_pruefe_Click();            // "Wort überprüfen"
    void txt_reset_Click();             // "Zurücksetzen"
    void cmd_nextPlayer_Click();        // on to the next turn or the ceremony
    void cmd_sende_Click();             // "Freeplay beenden"
    void lbl_beenden_Click();           // "Spiel beenden"
    void cmd_aufloesen_Click();         // hides the found words and shows the solutions
    void ListView1_MouseDown(int row);  // a word of the solutions (0-based row), drawn
    void txt_suche_Change();            // the solutions' search text changed
    void cmd_sortierung_Click();        // alphabetical / longest first
    void cmd_arbeitsblatt_Click();      // "Arbeitsblatt drucken"
    // A key press seen by the board before the focused control. The shortcut keys act by their
    // virtual-key code alone (Shift, Ctrl and Alt do not change it); besides them the board is
    // played by typing (Turn::press: letters, Return, Backspace, Tab, Escape) and by the cell
    // cursor: the arrow keys move it (the first press shows it), Space selects or takes back the
    // cell under it as a click does. text is what the key types.
    void Form_KeyDown(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      const QString& text = QString());
    // The cell under the keyboard's cursor, or -1 while the cursor is not shown.
    int cellCursor() const { return m_cursor ? m_cursor->shownCell() : -1; }

    bool zug_beendet() const { return m_turn.zug_beendet(); }
    bool spiel_vorbei() const { return m_turn.spiel_vorbei(); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab while a typed text is spelt by several chains chooses the next chain.
    bool focusNextPrevChild(bool next) override;

  private:
    void buildControls();
    // Draws what a turn operation changed.
    void draw(const Turn::Outcome& outcome);
    void dictionaryFailed(const QString& reason);
    bool inDictionary(const QString& word);
    // The countdown's accessible name: "Restzeit", and in the last ten seconds the seconds left.
    void announceRemaining(int seconds);
    // "Große Buchstaben / hoher Kontrast": larger letters on the board, in the word field and the
    // found words, grown further with the desktop's font scaling, and the high-contrast palette.
    void applyLargeContrast();

    // The dictionary of the chosen language as the board uses it (in place of a row set).
    std::shared_ptr<const SolverIndex> m_adodc1;
    Turn m_turn;
    SolutionList m_solutions;
    bool m_started = false;
    bool m_failed = false;
    std::unique_ptr<CellCursor> m_cursor;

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
    QLabel* lbl_restzeit = nullptr;  // the remaining time in large digits
    QLabel* lbl_brettnr = nullptr;   // "Brett-Nr. 48213", once the turn is over
    QLabel* lbl_gefunden = nullptr;  // "Gefunden: X von Y Wörtern"
    QLineEdit* txt_suche = nullptr;  // filters the solutions
    LabelButton* cmd_sortierung = nullptr;
    LabelButton* cmd_arbeitsblatt = nullptr;

    QTimer* Timer1 = nullptr;
    QTimer* tmr_fakemischen = nullptr;
    QTimer* tmr_fakemischstop = nullptr;
    QTimer* tmr_spielzeit = nullptr;
    QTimer* tmr_ereignis = nullptr;
    QTimer* tmr_anzeigen = nullptr;
};
