/*
 * Turns a plain-text label into a button driven by mouse and keyboard. Mouse presses, releases and
 * double-clicks go to the ClickTracker member, which decides on release whether clicked() is
 * emitted. An activating key is only remembered on press and fires activate() on its matching
 * release. The focus reason decides whether paintEvent() draws the focus frame, and losing the
 * focus drops both the pending key and the frame.
 */
#include "ui/label_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/accessible_names.h"

namespace {

bool activates(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

}  // namespace

LabelButton::LabelButton(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setTextColour(QColor(255, 255, 255));
    setFocusPolicy(Qt::TabFocus);
    accessibility::install();
}

void LabelButton::setTextColour(const QColor& colour) {
    m_colour = colour;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void LabelButton::mouseMoveEvent(QMouseEvent* event) {
    setTextColour(QColor(255, 0, 0));
    event->accept();
}

void LabelButton::enterEvent(QEnterEvent* event) {
    setTextColour(QColor(255, 0, 0));
    QLabel::enterEvent(event);
}

void LabelButton::mousePressEvent(QMouseEvent* event) {
    m_clicks.press(event);
}

void LabelButton::mouseReleaseEvent(QMouseEvent* event) {
    if (m_clicks.release(event, *this))
        emit clicked();
}

void LabelButton::mouseDoubleClickEvent(QMouseEvent* event) {
    m_clicks.doubleClick(event);
}

void LabelButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // An activating key is accepted but only recorded here. Auto-repeats are accepted too, so a
    // held key never reaches the screen, but they leave m_keyDown as it is.
    if (activates(key) && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            m_keyDown = key;
        event->accept();
        return;
    }
    // KeypadModifier is allowed so that the arrow keys on the keypad also move the focus.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (key == Qt::Key_Right || key == Qt::Key_Down) {
            focusNextPrevChild(true);
            event->accept();
            return;
        }
        if (key == Qt::Key_Left || key == Qt::Key_Up) {
            focusNextPrevChild(false);
            event->accept();
            return;
        }
    }
    event->ignore();
}

void LabelButton::keyReleaseEvent(QKeyEvent* event) {
    // A release counts only for the key pressed on this button. For example, Space pressed
    // elsewhere and released after the focus arrived here finds m_keyDown at 0 and is ignored.
    if (event->isAutoRepeat() || m_keyDown == 0 || event->key() != m_keyDown) {
        event->ignore();
        return;
    }
    // Cleared before activate(), since the emitted clicked() may open a screen and move the focus
    // away.
    m_keyDown = 0;
    event->accept();
    activate();
}

void LabelButton::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Only Tab, Backtab or a shortcut shows the frame; focus handed over by a window or a click
    // does not.
    m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                      reason == Qt::ShortcutFocusReason;
    QLabel::focusInEvent(event);
}

void LabelButton::focusOutEvent(QFocusEvent* event) {
    // A key still held when the focus leaves cannot activate this button on its later release.
    m_keyDown = 0;
    m_keyboardFocus = false;
    QLabel::focusOutEvent(event);
}

void LabelButton::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus() || !m_keyboardFocus)
        return;
    QPainter painter(this);
    QPen pen(kFocusFrame, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // Inset by one pixel so the 2-pixel pen, which is centred on the path, stays inside the
    // widget. For a 100×30 widget the path runs from 1 to 99, and the stroke covers 0 to 2 and 98
    // to 100.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
