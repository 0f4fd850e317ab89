#pragma once

#include <QString>
#include <optional>
#include <vector>

// Draws a solution's chain on the board one cell per tick of a 400 ms timer, in chain order.
// Idle until start(); each tick hands out the next cell to draw; the tick after the last cell
// ends the reveal. A new start() begins again with the new chain.
class Reveal {
  public:
    // path: a solution path ("45 46 57 ").
    void start(const QString& path);
    // The next cell to draw, or nothing when the chain is complete (the reveal is then idle).
    std::optional<int> tick();

    bool running() const { return m_running; }
    int weg_laenge() const { return static_cast<int>(m_loesungsweg.size()); }
    int weg_schritt() const { return m_wegSchritt; }

  private:
    std::vector<int> m_loesungsweg;
    int m_wegSchritt = 0;
    bool m_running = false;
};
