#pragma once

#include <array>

#include "ui/screen.h"

class QLabel;
class QLineEdit;
class LabelButton;

// Password check before the dictionary editor. Enter in the password box or a click on "Login"
// submits once: the right password shows the editor, anything else the main menu; the screen
// closes itself either way. The check runs through the context's PasswordCheckRunner; until
// its result is back the pointer shows the wait cursor, "Login" is disabled and the box takes
// neither text nor another Enter. When the stored password record is missing or damaged the
// screen says so and how the teacher sets a new password; then no password opens the editor.
class frm_login : public Screen {
    Q_OBJECT
  public:
    explicit frm_login(ScreenContext& context);
    ~frm_login() override;
    void load() override;

    // True from a submission until its result is back.
    bool checking() const { return m_checking; }

  signals:
    // A submitted password has been checked; emitted just before the screen hands over.
    void passwordChecked(bool accepted);

  private:
    void submit();
    void finish(bool accepted);
    void endWaitCursor();

    QLabel* Label1 = nullptr;
    std::array<QLineEdit*, 2> txt_benutzer{};  // captions "Benutzer: ... Lehrer", "Kennwort:"
    QLineEdit* Text2 = nullptr;
    LabelButton* lbl_login = nullptr;
    QLabel* m_recordNotice = nullptr;
    bool m_submitted = false;
    bool m_checking = false;
    bool m_waitCursor = false;
};
