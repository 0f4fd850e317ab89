#pragma once

#include "lesson/lesson_readiness.h"
#include "ui/screen.h"

class LabelButton;
class QLabel;

// The class lesson's door from the main menu: "Klassenspiel leiten" (the teacher, after the
// editor's password check) or "Klassenspiel beitreten" (a pupil). What this computer lacks for
// leading a lesson is said on the screen, and leading is then not offered.
class frm_klassenspiel : public Screen {
    Q_OBJECT
  public:
    explicit frm_klassenspiel(ScreenContext& context);
    void load() override;

    void cmd_leiten_Click();
    void cmd_beitreten_Click();
    void cmd_zurueck_Click();

    // What the lesson network says of this computer (without one: nothing is possible).
    static lesson::LessonReadiness readinessOf(const ScreenContext& context);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QLabel* lbl_titel = nullptr;
    LabelButton* cmd_leiten = nullptr;
    LabelButton* cmd_beitreten = nullptr;
    LabelButton* cmd_zurueck = nullptr;
    QLabel* lbl_hinweis = nullptr;
    bool m_left = false;
};
