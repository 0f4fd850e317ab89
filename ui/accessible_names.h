#pragma once

#include <QString>

class QWidget;

// What screen readers are told about the screens' controls (through Qt's accessibility, which
// reaches them over AT-SPI).
//
// Label-buttons are buttons with a press action; a widget with the property kKeyButton set (a
// picture chosen by Return or Space, say) is a button too, whose press action sends it Return.
// Every control gets a German accessible name: one table holds them by screen and control
// (objectName); a label-button without an entry is named by its caption, and a label shows its
// text. Labels that carry messages are left to their text, so that a new message is read.
namespace accessibility {

// Name of the dynamic property that marks a widget as a button for the keyboard and for screen
// readers (a bool).
inline constexpr const char* kKeyButton = "keyButton";

// Installs the interfaces above with Qt's accessibility; runs once however often it is called.
void install();

// The German name of control on screen from the table; empty when it has none.
QString nameOf(const QString& screen, const QString& control);

// Gives every control of screen (a top-level screen widget) that has a table entry its name.
void applyNames(QWidget* screen);

}  // namespace accessibility
