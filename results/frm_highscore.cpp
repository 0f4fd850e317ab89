#include "results/frm_highscore.h"

frm_highscore::frm_highscore(ScreenContext& context)
    : Screen(context, ScreenId::frm_highscore, QStringLiteral("Pelunar - Highscoreliste")) {
    setObjectName(QStringLiteral("frm_highscore"));
    setClientSizeTwips(15345, 11490);
}

void frm_highscore::load() {}
