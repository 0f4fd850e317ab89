#include "setup/frm_spielerauswahl.h"

frm_spielerauswahl::frm_spielerauswahl(ScreenContext& context)
    : Screen(context, ScreenId::frm_spielerauswahl, QStringLiteral("Form1")) {
    setObjectName(QStringLiteral("frm_spielerauswahl"));
    setClientSizeTwips(15345, 11490);
}

void frm_spielerauswahl::load() {}
