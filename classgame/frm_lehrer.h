#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "lesson/lesson_store.h"
#include "state/mdl_variable.h"
#include "ui/screen.h"

class LabelButton;
class LetterCell;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTimer;
class SolverIndex;
namespace lesson {
class LedLesson;
}

// The teacher's class lesson. First the setup (language, time per turn, rounds, board number or
// a new one, "Jedes Wort nur einmal"); then the projector: in large text the lesson's code and
// the computer the pupils join, the pupils as they come (one can be removed) and the start of
// each turn; during a turn the board, the countdown and the live ranking (top ten and how many
// play); after each turn every word with how many found it, the words only one pupil found and
// by whom, the turn's and the lesson's ranking. After the last turn the winner ceremony: the
// fanfare, the best three on a podium and the whole final ranking; from there the results page
// (the last turn's words, the rankings, the results saved as CSV where the teacher chooses and
// the worksheet of each round's board) and back. From the setup, "Letzte Stunde öffnen" reopens
// the last lesson led on this computer (after a crash of the game too) from its results file:
// its final ranking, recounted from the stored verdicts, the CSV and the worksheets. The judging is the lesson host's; a timer
// (tick_stunde, every 100 ms) drives it and brings the screen up to date.
class frm_lehrer : public Screen {
    Q_OBJECT
  public:
    explicit frm_lehrer(ScreenContext& context);
    ~frm_lehrer() override;
    void load() override;
    void leave() override;

    void cmd_eroeffnen_Click();  // "Stunde eröffnen"
    void cmd_runde_Click();      // "Runde starten"
    void cmd_entfernen_Click();  // removes the pupil chosen in the list
    void cmd_csv_Click();        // "Ergebnisse speichern (CSV)"
    void cmd_beenden_Click();    // "Stunde beenden"
    void cmd_zurueck_Click();    // setup: back to the menu
    void cmd_ergebnisse_Click();   // ceremony: "Zu den Ergebnissen"
    void cmd_ehrung_Click();       // results at the end: "Siegerehrung"
    void cmd_arbeitsblatt_Click(); // the worksheet of the round chosen in combo_blatt
    void cmd_letzte_Click();       // setup: "Letzte Stunde öffnen"
    void tick_stunde();

    lesson::LedLesson* lesson() const { return m_lesson.get(); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void showSetup(bool on);
    void refresh();
    void say(const QString& text);
    void backToMenu();
    void showCeremony(bool on);
    void refreshEnd();
    void showPast();
    void closePast();
    void fillWorksheets(const std::vector<std::pair<int, quint32>>& boards);
    std::shared_ptr<const SolverIndex> indexFor(Language language);

    // Setup.
    QLabel* lbl_titel = nullptr;
    QLabel* lbl_sprache = nullptr;
    QRadioButton* op_deutsch = nullptr;
    QRadioButton* op_english = nullptr;
    QLabel* lbl_zeit_wahl = nullptr;
    QComboBox* combo_zeit = nullptr;
    QLabel* lbl_runden = nullptr;
    QSpinBox* txt_runden = nullptr;
    QLabel* lbl_brettnr = nullptr;
    QLineEdit* txt_brettnr = nullptr;
    QCheckBox* chk_einmal = nullptr;
    LabelButton* cmd_eroeffnen = nullptr;
    LabelButton* cmd_zurueck = nullptr;
    LabelButton* cmd_letzte = nullptr;
    QLabel* lbl_meldung = nullptr;
    std::vector<QWidget*> m_setup;

    // Projector.
    QLabel* lbl_code = nullptr;
    QLabel* lbl_rechner = nullptr;
    QLabel* lbl_phase = nullptr;
    QLabel* lbl_zeit = nullptr;
    QLabel* lbl_schueler = nullptr;
    QListWidget* lst_schueler = nullptr;
    LabelButton* cmd_entfernen = nullptr;
    LabelButton* cmd_runde = nullptr;
    LabelButton* cmd_beenden = nullptr;
    LabelButton* cmd_csv = nullptr;
    QLabel* lbl_spielen = nullptr;
    QLabel* lbl_woerter = nullptr;
    QListWidget* lst_woerter = nullptr;
    QLabel* lbl_allein = nullptr;
    QListWidget* lst_allein = nullptr;
    QLabel* lbl_runde = nullptr;
    QListWidget* lst_rangliste = nullptr;
    QLabel* lbl_gesamt = nullptr;
    QListWidget* lst_stunde = nullptr;
    std::array<LetterCell*, 100> cell{};
    std::vector<QWidget*> m_projector;

    // The end: the ceremony (places 1..3 on the podium; index 0 unused) and the worksheets.
    QLabel* lbl_ehrung = nullptr;
    std::array<QLabel*, 4> pct_podest{};  // the podium's blocks with the place
    std::array<QLabel*, 4> lbl_platz{};   // name and points above each block
    QLabel* lbl_endstand = nullptr;
    QListWidget* lst_endstand = nullptr;  // the whole final ranking, in columns
    LabelButton* cmd_ergebnisse = nullptr;
    LabelButton* cmd_ehrung = nullptr;
    QComboBox* combo_blatt = nullptr;     // the rounds' boards
    LabelButton* cmd_arbeitsblatt = nullptr;
    std::vector<QWidget*> m_ceremony;

    QTimer* tmr_stunde = nullptr;
    std::unique_ptr<lesson::LedLesson> m_lesson;
    std::shared_ptr<const SolverIndex> m_index;  // the lesson's dictionary, for the worksheets
    Language m_indexLanguage = Language::deutsch;
    std::optional<lesson::LessonRecord> m_past;  // the last lesson, reopened from its file
    std::vector<int> m_pupilNumbers;  // of the rows of lst_schueler
    int m_boardRound = 0;             // the round whose letters the cells show
    bool m_left = false;
    bool m_ended = false;        // the end was reached: the fanfare has played
    bool m_ceremonyOn = false;   // the ceremony shows (else the results page)
};
