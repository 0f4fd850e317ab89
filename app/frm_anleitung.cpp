#include "app/frm_anleitung.h"

#include "state/mdl_variable.h"
#include "ui/screen_host.h"

frm_anleitung::frm_anleitung(ScreenContext& context)
    : Screen(context, ScreenId::frm_anleitung, QStringLiteral("Pelunar - Spielanleitung")) {
    setObjectName(QStringLiteral("frm_anleitung"));
    setClientSizeTwips(15345, 11490);
}

void frm_anleitung::load() {}

void frm_anleitung::neuladen() {
    ctx.host.close(ScreenId::frm_main);
    ctx.state.zugdaten_leeren();
    if (ctx.state.aktuelle_runde == ctx.state.rundenzahl + 1) {
        ctx.host.show(ScreenId::frm_sieger);
        ctx.state.spiel_beendet = true;
    } else {
        // Loading the board prepares the next turn behind the loading screen; the board shows
        // itself when it is ready.
        ctx.host.load(ScreenId::frm_main);
    }
}
