#pragma once

#include <QString>

class QWidget;

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgAnswer { Ok, Yes, No };

struct MsgRequest {
    QString text;
    QString title;  // empty: the application's title, "Pelunar"
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    MsgAnswer defaultButton = MsgAnswer::Ok;  // Yes or No for YesNo boxes
};

// Every message box of the program goes through this interface, so that tests can answer.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows the box modally and returns the button chosen.
    virtual MsgAnswer ask(QWidget* parent, const MsgRequest& request) = 0;
};

// Real message boxes with German buttons ("OK", "Ja", "Nein").
class QtMessageBoxes : public MessageBoxes {
  public:
    MsgAnswer ask(QWidget* parent, const MsgRequest& request) override;
};
