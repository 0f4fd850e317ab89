#include "results/mdl_sortieren.h"

#include <utility>

namespace {
// Points are held as decimal text. They are read as 64-bit numbers: with large dictionaries a
// score can pass the 16-bit range, and a wrapped number would rank a winner last.
qint64 punkte_von(const spieler_zeile& zeile) {
    bool ok = false;
    const qint64 value = zeile.punkte.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}
}  // namespace

void spieler_sortieren(std::array<spieler_zeile, 5>& spieler) {
    bool ohne_tausch = false;
    while (!ohne_tausch) {
        ohne_tausch = true;
        for (int i = 3; i >= 1; --i) {
            if (punkte_von(spieler[i]) < punkte_von(spieler[i + 1])) {
                std::swap(spieler[i], spieler[i + 1]);
                ohne_tausch = false;
            }
        }
    }
}
