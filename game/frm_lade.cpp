#include "game/frm_lade.h"

#include "ui/media_names.h"
#include "ui/sound.h"

frm_lade::frm_lade(ScreenContext& context)
    : Screen(context, ScreenId::frm_lade, QStringLiteral("Laden...")) {
    setObjectName(QStringLiteral("frm_lade"));
    setClientSizeTwips(15345, 11490);
    // Shown every turn: its background is drawn once per game.
    setKeepsDrawings(true);
    setBackgroundPicture(QString::fromLatin1(media::kBackgroundLoading));
}

void frm_lade::load() {
    ctx.sound.play(ctx.programFile(QString::fromLatin1(media::kSoundLoading)));
}
