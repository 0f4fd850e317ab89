#pragma once

#include <QMouseEvent>
#include <QWidget>

// Turns mouse presses and releases into clicks the way a clickable label counts them: a left
// press followed by a release inside the widget is one click, and the second press of a
// double-click is not another click. Widgets forward their mouse events and emit their own
// clicked signal when release() says so.
class ClickTracker {
  public:
    void press(QMouseEvent* event) {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void doubleClick(QMouseEvent* event) {
        m_pressed = false;
        event->accept();
    }
    // True when this release completes a click on widget.
    bool release(QMouseEvent* event, const QWidget& widget) {
        const bool wasPressed = m_pressed;
        m_pressed = false;
        event->accept();
        return wasPressed && event->button() == Qt::LeftButton &&
               widget.rect().contains(event->position().toPoint());
    }

  private:
    bool m_pressed = false;
};
