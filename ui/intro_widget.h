#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QWidget>

class QPainter;
class QTimer;

// The intro animation of the main menu. start() plays it, stop() halts it; hiding is the
// widget's own hide(). Its frames advance on its own timer while it plays.
//
// The letters P E L U N A R fall one after another into the middle row of a dark letter grid and
// bounce to rest, the word is traced cell by cell in red with sparks, glows orange for a while,
// then the letters drop away and the loop begins again. Every frame is a pure function of the
// frame number, so tick() is all a test needs to drive it, and painting one frame costs a
// backdrop blit plus a few dozen shapes.
class IntroWidget : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kFrameMs = 33;        // about 30 frames a second
    static constexpr int kCycleFrames = 330;   // one loop of the animation, 11 seconds
    static constexpr int kLetterCount = 7;     // P E L U N A R
    static constexpr int kLandedFrame = 90;    // by now every letter rests in its cell
    static constexpr int kTraceStart = 100;    // the red trace lights the first letter here
    static constexpr int kTraceStep = 6;       // frames between two traced letters
    static constexpr int kFallOutStart = 285;  // the letters start to drop away here
    static constexpr int kGridFadeFrames = 6;  // the grid's faint letters come up in these

    explicit IntroWidget(QWidget* parent = nullptr);
    void start();
    void stop();
    bool isPlaying() const { return m_playing; }

    // One frame further (the timer calls this while playing); wraps after kCycleFrames.
    void tick();
    int frame() const { return m_frame; }

    // Where letter i (0 = P .. 6 = R) is drawn in the current frame, and the grid cell it lands
    // in; both in widget coordinates.
    QRectF letterRect(int i) const;
    QRectF targetCell(int i) const;
    // Letter i is shown traced: red on dark grey.
    bool isTraced(int i) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // Lays the grid out for the current size, once per size (a hidden widget gets no resize
    // events, so every reader of the geometry asks for it).
    void layoutGrid() const;
    // The grid and the sky behind the letters, at the current size; kept while shown.
    void drawBackdrop() const;
    void paintBackdrop(QPainter& painter, QSize logical) const;
    // Changes whenever paintBackdrop() draws differently: stored drawings of the old one are
    // not taken.
    static constexpr int kBackdropVersion = 1;
    void paintSparks(QPainter& painter) const;

    QTimer* m_timer;
    bool m_playing = false;
    int m_frame = 0;

    // Grid geometry and what is prepared once per size.
    static constexpr int kColumns = 11;
    static constexpr int kRows = 7;
    mutable QSize m_layoutSize;
    mutable qreal m_layoutRatio = 0;
    mutable double m_pitch = 1.0;
    mutable double m_cell = 1.0;
    mutable QPointF m_origin;
    mutable QImage m_backdrop;
    mutable QFont m_letterFont;
    mutable QFont m_gridFont;
    mutable QFont m_subtitleFont;
};
