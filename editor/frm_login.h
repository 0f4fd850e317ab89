#pragma once

#include <array>

#include "ui/screen.h"

class QLabel;
class QLineEdit;
class QTimer;
class LabelButton;

// Password check before the dictionary editor. Enter in the password box or a click on "Login"
// submits: the right password shows the editor and closes the screen; a wrong one says "Das
// Kennwort ist falsch." on the screen, empties the box and stays, so that the teacher can type it
// again ("Zurück" or Escape returns to the main menu). Each submission reads the password record
// as it stands in the data folder, so a password changed while the game runs counts at once. The
// check runs through the context's PasswordCheckRunner; until its result is back the pointer
// shows the wait cursor, "Login" is disabled and the box takes neither text nor another Enter.
// After LoginThrottle::kFreeTries wrong passwords in a row the screen says how long it waits and
// checks nothing until then (the context's LoginThrottle; a tick each second counts down). When
// the stored password record is missing or damaged the screen says so and how the teacher sets a
// new password; then no password opens the editor, and submitting returns to the main menu.
class frm_login : public Screen {
    Q_OBJECT
  public:
    explicit frm_login(ScreenContext& context);
    ~frm_login() override;
    void load() override;

    // The screen the right password opens (the editor unless set otherwise).
    void setNextScreen(ScreenId id) { m_next = id; }

    // True from a submission until its result is back.
    bool checking() const { return m_checking; }

    // Once a second while a wait runs: counts the wait down on the screen.
    void tick_wartezeit();

  signals:
    // A submitted password has been checked; emitted just before the screen hands over (right)
    // or says so (wrong).
    void passwordChecked(bool accepted);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void submit();
    void finish(bool accepted);
    void back();
    void endWaitCursor();
    // Shows the wait still to come, or nothing when there is none; false when none.
    bool showWait(const QString& before = {});
    void say(const QString& text);

    QLabel* Label1 = nullptr;
    std::array<QLineEdit*, 2> txt_benutzer{};  // captions "Benutzer: ... Lehrer", "Kennwort:"
    QLineEdit* Text2 = nullptr;
    LabelButton* lbl_login = nullptr;
    LabelButton* lbl_zurueck = nullptr;
    QLabel* lbl_meldung = nullptr;  // "Das Kennwort ist falsch." and the wait
    QLabel* m_recordNotice = nullptr;
    QTimer* m_waitTimer = nullptr;
    ScreenId m_next = ScreenId::frm_db;
    bool m_submitted = false;
    bool m_checking = false;
    bool m_waitCursor = false;
};
