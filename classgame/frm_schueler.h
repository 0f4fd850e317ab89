#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "game/board.h"
#include "game/cell_cursor.h"
#include "game/chain_entry.h"
#include "game/feedback.h"
#include "ui/screen.h"

class LabelButton;
class LetterCell;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
namespace lesson {
class JoinedLesson;
}

// A pupil in the class lesson. First the join (the lesson's code, the teacher's computer as the
// projector shows it unless the school's broker is configured, a name); then the waiting room
// with the class as it joins; each turn on the board, built from the board's letter cells, where
// a chain of cells is sent to the teacher's computer, whose verdict shows as the board's usual
// feedback message; the board is played by clicks and by the keyboard as the hot-seat board is
// (typed letters, Return, Backspace, Tab, Escape, the shortcut keys, the cell cursor); after each
// turn the solutions list with the pupil's own words marked and "von N Mitschülern gefunden" beside
// every word. A timer (tick_stunde, every 100 ms) brings the screen up to date with what the
// teacher's computer sent.
class frm_schueler : public Screen {
    Q_OBJECT
  public:
    explicit frm_schueler(ScreenContext& context);
    ~frm_schueler() override;
    void load() override;
    void leave() override;

    void cmd_beitreten_Click();  // "Beitreten"
    void cmd_zurueck_Click();    // join page: back to the menu
    void cmd_verlassen_Click();  // "Verlassen": leaves the lesson
    void cmd_1_Click(int index);
    void cmd_pruefe_Click();  // "Wort überprüfen"
    void txt_reset_Click();   // "Auswahl zurücksetzen"
    void tick_stunde();
    // A key press on the board (see frm_main::Form_KeyDown): the cell cursor, typed letters and
    // the keys of typing, the shortcut keys. text is what the key types.
    void Form_KeyDown(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      const QString& text = QString());
    // The cell under the keyboard's cursor, or -1 while the cursor is not shown.
    int cellCursor() const { return m_cursor ? m_cursor->shownCell() : -1; }

    lesson::JoinedLesson* lesson() const { return m_lesson.get(); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // In a lesson the window's close button asks as the board's does ("Nein" by default): a slip
    // of the mouse must not take a pupil out of the turn. Before joining it ends the game at once.
    void closeEvent(QCloseEvent* event) override;
    // Tab while a typed text is spelt by several chains chooses the next chain.
    bool focusNextPrevChild(bool next) override;

  private:
    enum class Page { Join, Waiting, Board, Results };
    void showPage(Page page);
    void refresh();
    void drawCells();
    void backToMenu();

    // Join.
    QLabel* lbl_titel = nullptr;
    QLabel* lbl_code = nullptr;
    QLineEdit* txt_code = nullptr;
    QLabel* lbl_rechner = nullptr;
    QLineEdit* txt_rechner = nullptr;
    QLabel* lbl_name = nullptr;
    QLineEdit* txt_name = nullptr;
    LabelButton* cmd_beitreten = nullptr;
    LabelButton* cmd_zurueck = nullptr;
    QLabel* lbl_meldung = nullptr;
    // Waiting and results.
    QLabel* lbl_status = nullptr;
    QListWidget* lst_klasse = nullptr;
    QListWidget* ListView1 = nullptr;  // the solutions after a turn
    LabelButton* cmd_verlassen = nullptr;
    // Board.
    std::array<LetterCell*, 100> cmd_1{};
    QLabel* txt_ausgabe = nullptr;  // the chain's word
    LabelButton* cmd_pruefe = nullptr;
    LabelButton* txt_reset = nullptr;
    QLabel* lbl_rueckmeldung = nullptr;
    QLabel* lbl_restzeit = nullptr;
    QLabel* lbl_punkte = nullptr;
    QListWidget* lst_richtigwort = nullptr;

    QTimer* tmr_stunde = nullptr;
    std::unique_ptr<lesson::JoinedLesson> m_lesson;
    Page m_page = Page::Join;
    board::Letters m_letters{};
    QString m_path;
    ChainEntry m_entry{m_letters, m_path};
    std::unique_ptr<CellCursor> m_cursor;
    int m_boardRound = 0;
    std::size_t m_verdictsShown = 0;
    int m_feedbackTicks = 0;  // 100 ms ticks the feedback message still stays
    bool m_left = false;
};
