#pragma once

#include <QString>
#include <memory>

class QMessageBox;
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

// The question before the program ends a running game (its "Spiel beenden" and the close
// button of every screen of a game): "Wollen Sie das Spiel komplett beenden und zum Desktop
// zurückkehren?", Yes/No with "Nein" as the default, so that a Return pressed out of habit (or
// Escape) goes on with the game.
MsgRequest quitGameQuestion();

// Every message box of the program goes through this interface, so that tests can answer.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows the box modally and returns the button chosen.
    virtual MsgAnswer ask(QWidget* parent, const MsgRequest& request) = 0;
};

// Real message boxes in the game's look: dark, in the game's typeface, with German buttons
// ("OK", "Ja", "Nein"), scaled like the screen that raised them and centred on it (on the
// primary monitor without a parent). Escape answers "Nein" in a Yes/No box.
class QtMessageBoxes : public MessageBoxes {
  public:
    MsgAnswer ask(QWidget* parent, const MsgRequest& request) override;
};

// The box ask() shows, ready to be shown; it centres itself when shown.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const MsgRequest& request);
// The answer a finished box gave: the button clicked, else the escape button's (Yes/No: "Nein").
MsgAnswer answerOf(const QMessageBox& box, MsgButtons buttons);
