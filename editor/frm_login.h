#pragma once

#include "ui/screen.h"

class QLabel;
class QLineEdit;
class LabelButton;

// Password check before the dictionary editor. Enter in the password box or a click on "Login"
// submits once: the right password shows the editor, anything else the main menu; the screen
// closes itself either way. No message is shown.
class frm_login : public Screen {
    Q_OBJECT
  public:
    explicit frm_login(ScreenContext& context);
    void load() override;

  private:
    void anmelden();

    QLabel* m_Label1 = nullptr;
    QLineEdit* m_txt_benutzer_0 = nullptr;
    QLineEdit* m_txt_benutzer_1 = nullptr;
    QLineEdit* m_Text2 = nullptr;
    LabelButton* m_lbl_login = nullptr;
    bool m_submitted = false;
};
