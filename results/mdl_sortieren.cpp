#include "results/mdl_sortieren.h"

#include <utility>

namespace {
// Points are held as decimal text. They are read as 64-bit numbers: with large dictionaries a
// score can pass the 16-bit range, and a wrapped number would rank a winner last.
qint64 pointsOf(const PlayerRow& row) {
    bool ok = false;
    const qint64 value = row.punkte.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}
}  // namespace

void spieler_sortieren(PlayerTable& spieler) {
    bool noExchange = false;
    while (!noExchange) {
        noExchange = true;
        for (int i = limits::kMaxPlayers - 1; i >= 1; --i) {
            if (pointsOf(spieler[i]) < pointsOf(spieler[i + 1])) {
                std::swap(spieler[i], spieler[i + 1]);
                noExchange = false;
            }
        }
    }
}
