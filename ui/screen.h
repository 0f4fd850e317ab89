#pragma once

#include <QPixmap>
#include <QWidget>

#include "ui/screen_context.h"
#include "ui/screen_id.h"

class ClickGuard;
class LabelButton;

// Positions and sizes are laid out in twips; 15 twips are one pixel at 100 % scale.
constexpr int tw(int twips) {
    return (twips + 7) / 15;
}

// Base of the ten screens. A screen is a top-level window of a fixed client size. The owner
// (ScreenHost) calls load() once right after creating it and leave() right before destroying it.
// Moving the pointer over the screen's background turns all of its label-buttons white.
// Clicks on any of its controls count only from the system's double-click interval after the
// screen appeared (ClickGuard), so a quick multi-click that opened it does not click on into it.
class Screen : public QWidget {
    Q_OBJECT
  public:
    Screen(ScreenContext& context, ScreenId id, const QString& caption, QWidget* parent = nullptr);

    ScreenId id() const { return m_id; }

    // The load handler: runs once, right after the screen was created.
    virtual void load() {}
    // Runs once before the screen is destroyed: stop timers, close data sources.
    virtual void leave() {}

  protected:
    // Client area in twips (1023 x 766 pixels for 15345 x 11490), centred on the screen.
    void setClientSizeTwips(int widthTwips, int heightTwips);
    // Background picture of the working folder, scaled to the client area; missing: black.
    void setBackgroundPicture(const QString& fileName);
    // Controls that were covered came into view just now (an overlay went away): as when the
    // screen appears, clicks count again only after the double-click interval.
    void controlsUncovered();
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The window's close button ends the program, as "Spiel beenden" does.
    void closeEvent(QCloseEvent* event) override;

    ScreenContext& ctx;

  private:
    ScreenId m_id;
    ClickGuard* m_clickGuard;
    QPixmap m_background;
    QPixmap m_scaled;  // m_background at the window's size in device pixels
};
