#pragma once

#include <QColor>
#include <QLabel>

#include "ui/click_tracker.h"

// A label that acts as a button. Its text turns pure red while the pointer is over it; the
// screen turns every label-button white when the pointer crosses its background (Screen).
// Before that it shows its design colour. Its caption is plain text: a caption that carries a
// player's name shows the name as typed.
//
// It is reached by Tab and Shift+Tab (a click does not move the focus, so clicking looks as it
// always did); while the keyboard has brought the focus to it a frame is drawn around it (not
// when a window merely hands its focus to its first control), Return, Enter or Space
// activates it (on the key's release, as with a push button, so the key does not act on into the
// screen it opens) and the arrow keys move the focus on or back. Other keys go on to the screen.
// Screen readers see it as a button with a press action (ui/accessible_names.h).
class LabelButton : public QLabel {
    Q_OBJECT
  public:
    explicit LabelButton(const QString& text, QWidget* parent = nullptr);

    void setTextColour(const QColor& colour);
    QColor textColour() const { return m_colour; }
    void setDesignColour(const QColor& colour) { setTextColour(colour); }

    // Acts as a click does (the keyboard and the screen reader's press action).
    void activate() { emit clicked(); }

    // The colour of the focus frame.
    static inline const QColor kFocusFrame{255, 255, 0};

  signals:
    void clicked();

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The second click of a double-click is not another click.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_colour;
    ClickTracker m_clicks;
    int m_keyDown = 0;             // the activating key pressed on this button and not yet released
    bool m_keyboardFocus = false;  // the focus came by Tab or an arrow key: the frame shows
};
