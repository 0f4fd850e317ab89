#include "editor/frm_login.h"

frm_login::frm_login(ScreenContext& context)
    : Screen(context, ScreenId::frm_login, QStringLiteral("Form1")) {
    setObjectName(QStringLiteral("frm_login"));
    setClientSizeTwips(15345, 11490);
}

void frm_login::load() {}
