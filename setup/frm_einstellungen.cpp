#include "setup/frm_einstellungen.h"

frm_einstellungen::frm_einstellungen(ScreenContext& context)
    : Screen(context, ScreenId::frm_einstellungen, QStringLiteral("Pelunar - Spieleinstellungen")) {
    setObjectName(QStringLiteral("frm_einstellungen"));
    setClientSizeTwips(15345, 11490);
}

void frm_einstellungen::load() {}

void frm_einstellungen::workaround() {}

void frm_einstellungen::clearShortcutLabel(bool) {}
