#include "app/frm_anleitung.h"

frm_anleitung::frm_anleitung(ScreenContext& context)
    : Screen(context, ScreenId::frm_anleitung, QStringLiteral("Pelunar - Spielanleitung")) {
    setObjectName(QStringLiteral("frm_anleitung"));
    setClientSizeTwips(15345, 11490);
}

void frm_anleitung::load() {}

void frm_anleitung::neuladen() {}
