/*
 * Builds the winner ceremony: one picture slot and one hidden name label for every possible
 * player, side by side in twips, plus a button that shows the highscore list. load plays the
 * fanfare, ranks the shared player table in place and fills only the slots of the playing ranks,
 * so slot i shows rank i. Closing the window asks first; on "Ja" the waiting results go into the
 * highscore list, the list is closed and the program quits.
 */
#include "results/frm_sieger.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>

#include "data/rowset.h"
#include "results/frm_highscore.h"
#include "results/mdl_sortieren.h"
#include "state/mdl_variable.h"
#include "ui/fonts.h"
#include "ui/label_button.h"
#include "ui/media_names.h"
#include "ui/message_boxes.h"
#include "ui/plain_label.h"
#include "ui/screen_host.h"
#include "ui/screen_scaler.h"
#include "ui/sound.h"

namespace {
// Picture slots of the companion figures (185 x 305 pixels), side by side with a gap.
constexpr int kPictureLeft = 1050;
constexpr int kPictureTop = 2400;
constexpr int kPictureWidth = 2775;
constexpr int kPictureHeight = 4575;
constexpr int kPictureStep = 3600;
constexpr int kNameTop = 7100;
constexpr int kNameHeight = 1100;
}  // namespace

frm_sieger::frm_sieger(ScreenContext& context)
    : Screen(context, ScreenId::frm_sieger, QStringLiteral("Form1")) {
    setObjectName(QStringLiteral("frm_sieger"));
    setClientSizeTwips(15345, 11490);
    setBackgroundPicture(QLatin1String(media::kBackgroundCeremony));

    // Slots run 1..kMaxPlayers to match the player rows, leaving array index 0 unused; slot i
    // starts at 1050 + (i - 1) * 3600 twips, so slot 2 starts at 4650, and the 825-twip difference
    // between step and width is the gap.
    for (int i = 1; i <= limits::kMaxPlayers; ++i) {
        const int left = kPictureLeft + (i - 1) * kPictureStep;
        auto* picture = new PlainLabel(this);
        picture->setObjectName(QStringLiteral("sieger_%1").arg(i));
        design::place(picture, tw(left), tw(kPictureTop), tw(kPictureWidth), tw(kPictureHeight));
        picture->setScaledContents(true);
        sieger[i] = picture;

        auto* name = new PlainLabel(this);
        name->setObjectName(QStringLiteral("lbl_name_%1").arg(i));
        // The name label starts 300 twips left of its picture and is 600 wider, so it overhangs
        // 300 on each side and a name wider than the picture still centres under it.
        design::place(name, tw(left - 300), tw(kNameTop), tw(kPictureWidth + 600), tw(kNameHeight));
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        name->setTextFormat(Qt::PlainText);
        design::setFont(name, impactFont(16));
        QPalette p = name->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        name->setPalette(p);
        // Stays hidden until load fills it, so the slots of ranks beyond the player count show no
        // text.
        name->setVisible(false);
        lbl_name[i] = name;
    }

    cmd_zurhigh = new LabelButton(QStringLiteral("Zur Highscoreliste"), this);
    cmd_zurhigh->setObjectName(QStringLiteral("cmd_zurhigh"));
    design::setFont(cmd_zurhigh, impactFont(24));
    cmd_zurhigh->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    design::place(cmd_zurhigh, tw(8400), tw(9600), tw(6300), tw(900));
    connect(cmd_zurhigh, &LabelButton::clicked, this, &frm_sieger::cmd_zurhigh_Click);
}

void frm_sieger::load() {
    ctx.sound.play(ctx.programFile(QLatin1String(media::kSoundFanfare)));
    // Sorting comes before the loop, so spieler[i] below is the player on rank i.
    spieler_sortieren(ctx.state.spieler);

    // Clamping keeps a player count outside 0..kMaxPlayers from indexing past the arrays; a count
    // of 0 shows no rank at all.
    const int ranks = qBound(0, ctx.state.spieleranzahl, limits::kMaxPlayers);
    for (int i = 1; i <= ranks; ++i) {
        const PlayerRow& row = ctx.state.spieler[i];
        // A missing or unreadable picture leaves the slot empty.
        showPicture(sieger[i], row.bild);
        // Name and points on two lines.
        lbl_name[i]->setText(row.name + QLatin1Char('\n') + row.punkte + QStringLiteral(" Punkte"));
        lbl_name[i]->setVisible(true);
    }
}

void frm_sieger::cmd_zurhigh_Click() {
    ctx.host.show(ScreenId::frm_highscore);
}

void frm_sieger::closeEvent(QCloseEvent* event) {
    // Ignored first, so the window stays open on any answer but "Ja"; the program ends only
    // through host.quit below.
    event->ignore();
    if (ctx.messages.ask(this, quitGameQuestion()) != MsgAnswer::Yes)
        return;
    // The players' results must not go with the window.
    ScreenContext& context = ctx;
    data::RowSet high;
    // open already handles the retries and messages, so results are entered only into a list that
    // is really open.
    if (highscore_list::open(context, high, this))
        highscore_list::enterWaitingResults(context, high, this);
    // Runs whether or not the list opened, before the program quits.
    high.close();
    context.host.quit();
}
