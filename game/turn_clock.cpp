/*
 * Counts a timed turn down in tenth-second ticks, shrinking the time bar by a fixed step each tick
 * and lowering the shown time by one second every tenth tick.
 */
#include "game/turn_clock.h"

TurnClock::TurnClock(int minuten, int sekunden, double barWidth)
    : m_minuten(minuten),
      m_sekunden(sekunden),
      m_barWidth(barWidth),
      m_step(balkenschritt(barWidth, minuten, sekunden)) {}

QString TurnClock::countdownText(int minuten, int sekunden) {
    return QStringLiteral("%1:%2").arg(minuten).arg(sekunden, 2, 10, QLatin1Char('0'));
}

bool TurnClock::countdownUrgent(int minuten, int sekunden) {
    return minuten * 60 + sekunden <= kUrgentSeconds;
}

double TurnClock::balkenschritt(double barWidth, int minuten, int sekunden) {
    // The extra second covers the step that finds 0:00: a 0:30 start gives 31 seconds and 310
    // ticks, so the step is 7125 / 310 ≈ 22.98 twips.
    const int seconds = minuten * 60 + sekunden + 1;
    if (seconds <= 0)
        return barWidth;
    return barWidth / seconds / 10.0;
}

TurnClock::Tick TurnClock::tick() {
    if (m_finished)
        return Tick::Stopped;
    // Clamped so that rounding leaves the bar at 0 and never below it.
    m_barWidth = m_barWidth > m_step ? m_barWidth - m_step : 0.0;
    if (m_zehntel < 9) {
        ++m_zehntel;
        return Tick::Tenth;
    }
    m_zehntel = 0;
    if (m_sekunden != 0) {
        --m_sekunden;
        return Tick::Second;
    }
    if (m_minuten != 0) {
        --m_minuten;
        m_sekunden = 59;
        return Tick::Second;
    }
    m_finished = true;
    return Tick::TimeUp;
}
