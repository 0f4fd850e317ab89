#pragma once

#include <QColor>
#include <QLabel>

#include "ui/click_tracker.h"

// A label that acts as a button. Its text turns pure red while the pointer is over it; the
// screen turns every label-button white when the pointer crosses its background (Screen).
// Before that it shows its design colour. Its caption is plain text: a caption that carries a
// player's name shows the name as typed.
class LabelButton : public QLabel {
    Q_OBJECT
  public:
    explicit LabelButton(const QString& text, QWidget* parent = nullptr);

    void setTextColour(const QColor& colour);
    QColor textColour() const { return m_colour; }
    void setDesignColour(const QColor& colour) { setTextColour(colour); }

  signals:
    void clicked();

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The second click of a double-click is not another click.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QColor m_colour;
    ClickTracker m_clicks;
};
