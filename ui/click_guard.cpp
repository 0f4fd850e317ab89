/*
 * Stops mouse presses that arrive too soon after a screen appears, together with their releases,
 * so that a click begun on the previous screen cannot act on the new one. appeared() resets the
 * timing and both flags, then installs this one filter on the root and on every widget inside it.
 * From then on, eventFilter() decides each event using settled() and two flags that all watched
 * widgets share. A press is let through once the double-click interval has passed, and a release
 * is let through when it belongs to such a press.
 */
#include "ui/click_guard.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

#include "state/clock.h"

ClickGuard::ClickGuard(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

void ClickGuard::appeared(QWidget* root) {
    // Each appearance restarts the clock and clears both flags, so no press or swallow from the
    // previous screen carries over.
    m_appearedAt = m_clock.steadyMsecs();
    m_pressTaken = false;
    m_swallowing = false;
    root->installEventFilter(this);
    // The filter covers the widgets inside root at the moment of this call.
    for (QWidget* child : root->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool ClickGuard::settled() const {
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // For example, with a 400 ms interval and the screen appearing at 1000 ms, a press at 1300 is
    // swallowed and a press at 1400 counts.
    return m_clock.steadyMsecs() - m_appearedAt >= interval;
}

bool ClickGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A press while no other button is held starts afresh.
            if ((mouse->buttons() & ~mouse->button()) == Qt::NoButton)
                m_swallowing = false;
            // Once swallowing has started, further presses made while a button is still held are
            // swallowed even after the interval has passed, so a chord begun too early never acts.
            if (m_swallowing || !settled()) {
                m_swallowing = true;
                event->accept();
                return true;
            }
            // Remembered so that the release of this press is let through.
            m_pressTaken = true;
            return false;
        }
        case QEvent::MouseButtonRelease:
            // Without a let-through press since the screen appeared, this release ends a click
            // that started on the previous screen.
            if (m_swallowing || !m_pressTaken) {
                // Swallowing ends only when the last held button is released.
                if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                    m_swallowing = false;
                event->accept();
                return true;
            }
            return false;
        default:
            return QObject::eventFilter(watched, event);
    }
}
