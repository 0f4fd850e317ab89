#pragma once

#include <QString>

// The clock of a timed turn, ticking every tenth of a second. It counts the remaining minutes and
// seconds down one second every ten ticks and shrinks the time bar by a fixed step per tick. The
// turn ends on the second step after the clock has shown 0:00, so a turn lasts one second longer
// than its start value: 0:30 ends on tick 310, 0:59 on tick 600.
class TurnClock {
  public:
    // The remaining time as the board shows it in large digits: minutes and two-digit seconds,
    // "0:23", "2:59".
    static QString countdownText(int minuten, int sekunden);
    // Whether that time is shown in red: from "0:05" down to "0:00", the last five seconds the
    // clock shows.
    static bool countdownUrgent(int minuten, int sekunden);
    static constexpr int kUrgentSeconds = 5;

    // Full width of the time bar, in twips.
    static constexpr double kBarWidth = 7125.0;

    enum class Tick { Tenth, Second, TimeUp, Stopped };

    // minuten:sekunden is the start value; barWidth the bar's full width in twips.
    TurnClock(int minuten, int sekunden, double barWidth = kBarWidth);

    // Twips taken off the bar per tick, so that it is used up in exactly the turn's length:
    // width / (minuten * 60 + sekunden + 1) / 10.
    static double balkenschritt(double barWidth, int minuten, int sekunden);

    // The step the bar shrinks by (computed at the start; may be replaced).
    void setStep(double step) { m_step = step; }
    double step() const { return m_step; }

    // One tick: the bar loses a step (never below 0); every tenth tick the remaining time goes
    // down one second; TimeUp when that step finds 0:00. After TimeUp the clock is finished:
    // further ticks change nothing and report Stopped.
    Tick tick();

    int zehntel() const { return m_zehntel; }
    int minuten() const { return m_minuten; }
    int sekunden() const { return m_sekunden; }
    double barWidth() const { return m_barWidth; }
    bool finished() const { return m_finished; }

  private:
    int m_zehntel = 0;
    int m_minuten;
    int m_sekunden;
    double m_barWidth;
    double m_step;
    bool m_finished = false;
};
