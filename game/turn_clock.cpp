#include "game/turn_clock.h"

#include "state/mdl_variable.h"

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

bool spieler_weiter(mdl_variable& state) {
    if (state.aktueller_spieler >= state.spieleranzahl) {
        state.aktueller_spieler = 1;
        ++state.aktuelle_runde;
        return state.aktuelle_runde == state.rundenzahl + 1;
    }
    ++state.aktueller_spieler;
    return false;
}

QString naechster_spieler_text(const mdl_variable& state, bool spielVorbei) {
    if (spielVorbei)
        return QStringLiteral("Zur Siegerehrung");
    const int player = state.aktueller_spieler;
    const QString name = player >= 1 && player <= 4
                             ? state.spieler[static_cast<std::size_t>(player)].name
                             : QString();
    return QStringLiteral("Nächster Spieler: ") + name;
}
