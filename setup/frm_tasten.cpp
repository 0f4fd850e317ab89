#include "setup/frm_tasten.h"

frm_tasten::frm_tasten(ScreenContext& context)
    : Screen(context, ScreenId::frm_tasten, QStringLiteral("Form1")) {
    setObjectName(QStringLiteral("frm_tasten"));
    setClientSizeTwips(15345, 11490);
}

void frm_tasten::load() {}
