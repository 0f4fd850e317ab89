#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "game/feedback.h"
#include "game/selection.h"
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
// feedback message; after each turn the solutions list with the pupil's own words marked and
// "von N Mitschülern gefunden" beside every word. A timer (tick_stunde, every 100 ms) brings the
// screen up to date with what the teacher's computer sent.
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

    lesson::JoinedLesson* lesson() const { return m_lesson.get(); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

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
    QString m_path;
    Selection m_selection{m_path};
    int m_boardRound = 0;
    std::size_t m_verdictsShown = 0;
    int m_feedbackTicks = 0;  // 100 ms ticks the feedback message still stays
    bool m_left = false;
};
