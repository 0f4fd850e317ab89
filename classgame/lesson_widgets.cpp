#include "classgame/lesson_widgets.h"

#include <QLabel>
#include <QListWidget>

#include "ui/dark_style.h"
#include "ui/fonts.h"
#include "ui/label_button.h"
#include "ui/plain_label.h"
#include "ui/screen_scaler.h"

namespace lesson_widgets {

QLabel* label(QWidget* parent, const char* name, double points, const QRect& rect,
              const QColor& colour) {
    auto* l = new PlainLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    design::setFont(l, impactFont(points));
    design::place(l, rect);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

LabelButton* button(QWidget* parent, const char* name, const QString& text, double points,
                    const QRect& rect) {
    auto* b = new LabelButton(text, parent);
    b->setObjectName(QLatin1String(name));
    design::setFont(b, impactFont(points));
    b->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    design::place(b, rect);
    b->setTextColour(QColor(255, 255, 255));
    return b;
}

QListWidget* list(QWidget* parent, const char* name, double points, const QRect& rect) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    design::setFont(l, arialFont(points));
    design::place(l, rect);
    dark_style::darkList(l);
    // A long line (a word with who found it, a long name) wraps instead of running out of the
    // list, where only a sideways scroll would show it.
    l->setWordWrap(true);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar is always there: one that appeared after the lines were laid out would
    // narrow the list without wrapping them again, and wrapped lines would overlap.
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l->setTextElideMode(Qt::ElideNone);
    l->setResizeMode(QListView::Adjust);
    return l;
}

QStringList linesOf(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

QStringList addressesToShow(const QStringList& addresses) {
    const auto loopback = [](const QString& a) {
        return a.startsWith(QLatin1String("127.")) || a.startsWith(QLatin1String("[::1]"));
    };
    QStringList v4, v6;
    for (const QString& a : addresses) {
        if (loopback(a))
            continue;
        (a.startsWith(QLatin1Char('[')) ? v6 : v4).append(a);
    }
    // An IPv6 address fills the line by itself.
    if (!v4.isEmpty())
        return v4.mid(0, 2);
    if (!v6.isEmpty())
        return v6.mid(0, 1);
    return addresses.mid(0, 2);
}

void runInColumns(QListWidget* list) {
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setSpacing(2);
    // More columns than the list shows are scrolled sideways.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void showLines(QListWidget* list, const QStringList& lines) {
    if (linesOf(list) == lines)
        return;
    list->clear();
    list->addItems(lines);
}

}  // namespace lesson_widgets
