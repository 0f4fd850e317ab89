#pragma once

#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "ui/picture.h"
#include "ui/screen_context.h"
#include "ui/screen_id.h"

class ClickGuard;
class LabelButton;
class QLabel;
class ScreenScaler;

// Positions and sizes are laid out in twips; 15 twips are one design pixel.
constexpr int tw(int twips) {
    return (twips + 7) / 15;
}

// The client area every screen is laid out in (15345 x 11490 twips).
inline constexpr QSize kScreenDesignSize{tw(15345), tw(11490)};

// Base of the ten screens. A screen is a top-level window. The owner (ScreenHost) calls load()
// once right after creating it and leave() right before destroying it. Moving the pointer over
// the screen's background turns all of its label-buttons white.
//
// Screens are laid out at a design size (setClientSizeTwips) in design pixels and shown scaled as
// a whole: windowed, at the largest size whose window, frame included, fits the monitor's work
// area; full screen, as large as fits the monitor, centred, the bars around it black. The screen's
// code states its controls' geometry and fonts in design pixels through namespace design (see
// ScreenScaler), also when it moves a control later; pictures are drawn at the shown size.
//
// Clicks on any of its controls count only from the system's double-click interval after the
// screen appeared (ClickGuard), so a quick multi-click that opened it does not click on into it.
class Screen : public QWidget {
    Q_OBJECT
  public:
    Screen(ScreenContext& context, ScreenId id, const QString& caption, QWidget* parent = nullptr);
    ~Screen() override;

    ScreenId id() const { return m_id; }

    // The load handler: runs once, right after the screen was created.
    virtual void load() {}
    // Runs once, right after the owner first showed the screen: questions and notices that
    // belong in front of it (a box asked from load() would stand before an empty desktop).
    virtual void appeared() {}
    // Runs once before the screen is destroyed: stop timers, close data sources.
    virtual void leave() {}
    // Runs once, right after the screen's first frame went out: what the first frame did not
    // wait for is made here. The held-back documents are laid out after it, then settled().
    virtual void afterFirstFrame() {}

    // Sizes and places the window for the desktop and the owner's full-screen choice. Runs by
    // itself before the screen is first shown; the owner calls it again when the choice changes.
    void fitWindow();
    bool isShownFullScreen() const { return m_fullScreen; }

    // The scale the design is shown at, and where the design area lies in the window.
    double scale() const;
    QRect contentRect() const;
    QSize designSize() const { return m_design; }
    // Where a rectangle or point of the design is shown in the window.
    QRect toScreen(const QRect& design) const;
    QPoint toScreen(QPoint design) const;

    // The scale of the screen a widget belongs to; 1 outside the screens.
    static double scaleOf(const QWidget* widget);

    // The work held back for after the first paint (laying out the screen's documents) is done.
    bool isSettled() const { return m_settled; }

  signals:
    // Once, right after the first paint's frame went out, when the held-back work is done.
    void settled();

  protected:
    // Client area in twips at design size (15345 x 11490 are 1023 x 766 design pixels).
    void setClientSizeTwips(int widthTwips, int heightTwips);
    // Background picture from the program's own files, drawn at the shown size; missing: black.
    void setBackgroundPicture(const QString& fileName);
    // For screens made again and again (every turn): their drawings are kept for the next one
    // (see Picture::render). Other screens' drawings are dropped when they are closed, and
    // whenever a screen is hidden it lets go of its drawings until it is shown again.
    void setKeepsDrawings(bool keep) { m_keepsDrawings = keep; }
    // Controls that were covered came into view just now (an overlay went away): as when the
    // screen appears, clicks count again only after the double-click interval.
    void controlsUncovered();
    // Shows a picture of the program's own files in label at the label's shown size, drawn again
    // whenever the scale changes. A file that cannot be read clears the label: false.
    bool showPicture(QLabel* label, const QString& fileName);

    void setVisible(bool visible) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Every label-button back in its resting white, as when the pointer crosses the background.
    void restButtons();
    void paintEvent(QPaintEvent* event) override;
    // The window's close button ends the program, as "Spiel beenden" does.
    void closeEvent(QCloseEvent* event) override;

    ScreenContext& ctx;

  private:
    struct ShownPicture {
        QPointer<QLabel> label;
        Picture picture;
    };

    // Lays the design out in the window's current size.
    void layoutContent();
    // Compares the desktop's frame around the shown window with the one it was sized for.
    void checkFrame();
    // Does what the first frame did not wait for (see ScreenScaler::showDocuments).
    void settle();
    void drawPicture(const ShownPicture& shown);

    ScreenId m_id;
    ClickGuard* m_clickGuard;
    ScreenScaler* m_scaler;
    QSize m_design;
    bool m_fitted = false;
    bool m_fullScreen = false;
    bool m_frameCheckPending = false;
    QMargins m_fittedFrame;
    QPoint m_clientPosition;  // where the fitted window's client area belongs
    bool m_positionChecked = false;
    QMargins m_measuredFrame{-1, -1, -1, -1};
    Picture m_background;
    QImage m_scaled;  // m_background at the content's size in device pixels
    bool m_keepsDrawings = false;
    bool m_picturesDropped = false;  // hidden: the labels' pictures let go
    bool m_painted = false;
    bool m_settled = false;
    std::vector<ShownPicture> m_pictures;
};
