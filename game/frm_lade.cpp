#include "game/frm_lade.h"

#include <QCloseEvent>

#include "ui/media_names.h"
#include "ui/message_boxes.h"
#include "ui/screen_host.h"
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

void frm_lade::closeEvent(QCloseEvent* event) {
    event->ignore();
    // The screen may be closed while the box is open (the board replaces it): only the owner
    // is used after the question.
    ScreenHost& host = ctx.host;
    if (ctx.messages.ask(this, quitGameQuestion()) == MsgAnswer::Yes)
        host.quit();
}
