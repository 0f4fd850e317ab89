#include "ui/label_button.h"

#include <QMouseEvent>

LabelButton::LabelButton(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setTextColour(QColor(255, 255, 255));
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
