/*
 * Finds the monitor areas and window frame for placing screens. DesktopDisplay asks Qt for the
 * screen the window is on, falls back to the primary screen, and uses a fixed 1024 by 600 area
 * when Qt knows no screen at all. FixedDisplay always answers with the areas it was given.
 * DesktopDisplay also reads a remembered frame from a small text file at start and rewrites that
 * file whenever a measured frame differs from the one it holds.
 */
#include "ui/display_area.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "data/safe_file.h"

namespace {
constexpr int kMostFrame = 200;  // wider borders are no desktop's frame
constexpr std::size_t kMostFrameFileBytes = 64;

// Returns the window's own screen when it has one, otherwise the primary screen, which can be null
// when Qt knows no screen.
const QScreen* monitorOf(const QWidget* window) {
    if (window && window->screen())
        return window->screen();
    return QGuiApplication::primaryScreen();
}
}  // namespace

QRect DesktopDisplay::workArea(const QWidget* window) const {
    const QScreen* monitor = monitorOf(window);
    // This fixed rectangle is used when no monitor is known at all.
    return monitor ? monitor->availableGeometry() : QRect(0, 0, 1024, 600);
}

QRect DesktopDisplay::monitorArea(const QWidget* window) const {
    const QScreen* monitor = monitorOf(window);
    return monitor ? monitor->geometry() : QRect(0, 0, 1024, 600);
}

void FixedDisplay::setFullScreen(QWidget* window, bool on) {
    // Turning full screen off does nothing here; the window keeps the monitor geometry until it is
    // fitted again.
    if (on)
        window->setGeometry(m_monitor);
}

void DesktopDisplay::setFullScreen(QWidget* window, bool on) {
    if (on) {
        // The geometry as well as the state: a desktop without a window manager ignores the
        // state, and with one the two agree.
        window->setGeometry(monitorArea(window));
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
    } else {
        window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
    }
}

void DesktopDisplay::rememberFrameIn(const QString& path) {
    m_framePath = path;
    // A negative result means the file could not be opened, and the guessed frame is kept.
    const int fd = data::openRegularFile(path);
    if (fd < 0)
        return;
    // A single read of at most 64 bytes; anything past that is never looked at.
    char bytes[kMostFrameFileBytes];
    const ssize_t got = ::read(fd, bytes, sizeof bytes);
    ::close(fd);
    if (got <= 0)
        return;
    const QList<QByteArray> fields =
        QByteArray(bytes, static_cast<qsizetype>(got)).simplified().split(' ');
    if (fields.size() != 4)
        return;
    int widths[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        widths[i] = fields[i].toInt(&ok);
        // The widths are kept in a local array, so one bad field leaves m_frame entirely unchanged
        // rather than partly overwritten.
        if (!ok || widths[i] < 0 || widths[i] > kMostFrame)
            return;
    }
    m_frame = QMargins(widths[0], widths[1], widths[2], widths[3]);
}

void DesktopDisplay::noteFrame(const QMargins& measured) {
    // The comparison must happen before the base class stores the new frame.
    const bool changed = measured != m_frame;
    DisplayArea::noteFrame(measured);
    // An unchanged frame is not written, so starts on the same desktop leave the file alone.
    if (!changed || m_framePath.isEmpty())
        return;
    // Only a hint for the next start: a folder or file that cannot be written is passed over.
    QDir().mkpath(QFileInfo(m_framePath).absolutePath());
    (void)data::writeFileSafely(m_framePath, QStringLiteral("%1 %2 %3 %4\n")
                                                 .arg(measured.left())
                                                 .arg(measured.top())
                                                 .arg(measured.right())
                                                 .arg(measured.bottom())
                                                 .toLatin1());
}
