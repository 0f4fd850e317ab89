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
// pixels through design::.
namespace lesson_widgets {

QLabel* label(QWidget* parent, const char* name, double points, const QRect& design,
              const QColor& colour = QColor(255, 255, 255));
LabelButton* button(QWidget* parent, const char* name, const QString& text, double points,
                    const QRect& design);
QListWidget* list(QWidget* parent, const char* name, double points, const QRect& design);
// Fills the list with lines unless it shows them already (a tick every 100 ms would otherwise
// throw the scroll position and the selection away).
void showLines(QListWidget* list, const QStringList& lines);
QStringList linesOf(const QListWidget* list);

}  // namespace lesson_widgets
