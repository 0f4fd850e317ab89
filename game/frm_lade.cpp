#include "game/frm_lade.h"

frm_lade::frm_lade(ScreenContext& context)
    : Screen(context, ScreenId::frm_lade, QStringLiteral("Laden...")) {
    setObjectName(QStringLiteral("frm_lade"));
    setClientSizeTwips(15345, 11490);
}

void frm_lade::load() {}
