#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

class LabelButton;
class QLabel;
class QListWidget;
class QWidget;

// Controls the class lesson's screens share: named, in the screens' fonts, placed in design
// pixels through design::; lists in the game's dark look.
namespace lesson_widgets {

QLabel* label(QWidget* parent, const char* name, double points, const QRect& design,
              const QColor& colour = QColor(255, 255, 255));
LabelButton* button(QWidget* parent, const char* name, const QString& text, double points,
                    const QRect& design);
QListWidget* list(QWidget* parent, const char* name, double points, const QRect& design);
// Fills the list with lines unless it shows them already (a tick every 100 ms would otherwise
// throw the scroll position and the selection away).
void showLines(QListWidget* list, const QStringList& lines);
// A list whose lines run on in further columns instead of out of sight (a whole class's names).
void runInColumns(QListWidget* list);
QStringList linesOf(const QListWidget* list);

// The addresses ("host:port", IPv6 in brackets) the projector shows besides the computer's
// name, on one line that a pupil reads from the back and types: up to two IPv4 addresses, else
// one IPv6 address. Loopback addresses (127.x, [::1]) would name the pupil's own computer and
// are left out, unless there is nothing else.
QStringList addressesToShow(const QStringList& addresses);

}  // namespace lesson_widgets
