#include "game/frm_main.h"

frm_main::frm_main(ScreenContext& context)
    : Screen(context, ScreenId::frm_main, QStringLiteral("Pelunar - Spielbrett")) {
    setObjectName(QStringLiteral("frm_main"));
    setClientSizeTwips(15345, 11490);
}

void frm_main::load() {}
