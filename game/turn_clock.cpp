#include "game/turn_clock.h"

TurnClock::TurnClock(int minuten, int sekunden, double barWidth)
    : m_minuten(minuten),
      m_sekunden(sekunden),
      m_barWidth(barWidth),
      m_step(balkenschritt(barWidth, minuten, sekunden)) {}

double TurnClock::balkenschritt(double barWidth, int minuten, int sekunden) {
    const int seconds = minuten * 60 + sekunden + 1;
    if (seconds <= 0)
        return barWidth;
    return barWidth / seconds / 10.0;
}

TurnClock::Tick TurnClock::tick() {
    if (m_finished)
        return Tick::Stopped;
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
