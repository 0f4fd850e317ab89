#include "results/frm_sieger.h"

frm_sieger::frm_sieger(ScreenContext& context)
    : Screen(context, ScreenId::frm_sieger, QStringLiteral("Form1")) {
    setObjectName(QStringLiteral("frm_sieger"));
    setClientSizeTwips(15345, 11490);
}

void frm_sieger::load() {}
