/*
 * Hands out a split solution path one cell per tick; m_running and m_wegSchritt are the only
 * state, and start resets both.
 */
#include "game/reveal.h"

#include "game/board.h"

void Reveal::start(const QString& path) {
    m_loesungsweg = board::splitPath(path);
    m_wegSchritt = 0;
    m_running = true;
}

std::optional<int> Reveal::tick() {
    if (!m_running)
        return std::nullopt;
    if (m_wegSchritt >= weg_laenge()) {
        m_running = false;
        m_wegSchritt = 0;
        return std::nullopt;
    }
    return m_loesungsweg[static_cast<std::size_t>(m_wegSchritt++)];
}
