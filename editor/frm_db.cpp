#include "editor/frm_db.h"

frm_db::frm_db(ScreenContext& context)
    : Screen(context, ScreenId::frm_db, QStringLiteral("Pelunar - Datenbank erweitern")) {
    setObjectName(QStringLiteral("frm_db"));
    setClientSizeTwips(15345, 11490);
}

void frm_db::load() {}
