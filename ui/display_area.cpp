#include "ui/display_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
const QScreen* monitorOf(const QWidget* window) {
    if (window && window->screen())
        return window->screen();
    return QGuiApplication::primaryScreen();
}
}  // namespace

QRect DesktopDisplay::workArea(const QWidget* window) const {
    const QScreen* monitor = monitorOf(window);
    return monitor ? monitor->availableGeometry() : QRect(0, 0, 1024, 600);
}

QRect DesktopDisplay::monitorArea(const QWidget* window) const {
    const QScreen* monitor = monitorOf(window);
    return monitor ? monitor->geometry() : QRect(0, 0, 1024, 600);
}

void FixedDisplay::setFullScreen(QWidget* window, bool on) {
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
