#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

// Where the screens are shown: the monitor's areas and the frame the desktop draws around a
// window. The real desktop answers in DesktopDisplay; tests put in fixed areas.
class DisplayArea {
  public:
    virtual ~DisplayArea() = default;

    // The part of the monitor showing window that windows may cover (without panels and docks),
    // and the whole monitor. A null window, or one not yet placed, means the primary monitor.
    virtual QRect workArea(const QWidget* window) const = 0;
    virtual QRect monitorArea(const QWidget* window) const = 0;

    // The frame around a window (title bar and borders). Until a shown window was measured this
    // is a guess at a common frame, so that the first window errs on the small side.
    virtual QMargins frame() const { return m_frame; }
    // A shown window's measured frame; later windows are sized for it.
    virtual void noteFrame(const QMargins& measured) { m_frame = measured; }

    // Puts window into the desktop's full-screen state, covering monitorArea(), or back.
    virtual void setFullScreen(QWidget* window, bool on) = 0;

  protected:
    QMargins m_frame{4, 32, 4, 4};
};

// A monitor of fixed areas and a fixed frame, whatever the platform says: for rendering screens
// at a chosen size (tests, the screenshot tool). Full screen sets the window to the monitor area.
class FixedDisplay : public DisplayArea {
  public:
    FixedDisplay(const QRect& work, const QRect& monitor, const QMargins& frame = {})
        : m_work(work), m_monitor(monitor) {
        m_frame = frame;
    }
    QRect workArea(const QWidget*) const override { return m_work; }
    QRect monitorArea(const QWidget*) const override { return m_monitor; }
    // Another monitor, for a tool that shows the screens at many sizes; windows take it when
    // they are fitted next (Screen::fitWindow).
    void setAreas(const QRect& work, const QRect& monitor) {
        m_work = work;
        m_monitor = monitor;
    }
    // The frame stays the one given.
    void noteFrame(const QMargins&) override {}
    void setFullScreen(QWidget* window, bool on) override;

  private:
    QRect m_work;
    QRect m_monitor;
};

// The real monitors, through Qt.
class DesktopDisplay : public DisplayArea {
  public:
    QRect workArea(const QWidget* window) const override;
    QRect monitorArea(const QWidget* window) const override;
    void setFullScreen(QWidget* window, bool on) override;

    // Keeps the measured frame in the file at path and starts from the one kept there, so that
    // the next start sizes its first window for this desktop's frame: a window sized for the
    // guess is sized again once the desktop has framed it, a visible jump. The file holds the
    // four widths, left top right bottom; one that cannot be read, or with widths no desktop
    // draws (over 200 pixels), leaves the guess. Writing it fails silently: it is only a hint.
    void rememberFrameIn(const QString& path);
    void noteFrame(const QMargins& measured) override;

  private:
    QString m_framePath;
};
