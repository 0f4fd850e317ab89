#include "results/frm_sieger.h"

#include <QLabel>
#include <QPixmap>

#include "results/mdl_sortieren.h"
#include "state/mdl_variable.h"
#include "ui/fonts.h"
#include "ui/label_button.h"
#include "ui/media_names.h"
#include "ui/screen_host.h"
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

    for (int i = 1; i <= 4; ++i) {
        const int left = kPictureLeft + (i - 1) * kPictureStep;
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("sieger_%1").arg(i));
        picture->setGeometry(tw(left), tw(kPictureTop), tw(kPictureWidth), tw(kPictureHeight));
        picture->setScaledContents(true);
        m_sieger[i] = picture;

        auto* name = new QLabel(this);
        name->setObjectName(QStringLiteral("lbl_name_%1").arg(i));
        name->setGeometry(tw(left - 300), tw(kNameTop), tw(kPictureWidth + 600), tw(kNameHeight));
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        name->setFont(impactFont(16));
        QPalette p = name->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        name->setPalette(p);
        name->setVisible(false);
        m_lbl_name[i] = name;
    }

    m_cmd_zurhigh = new LabelButton(QStringLiteral("Zur Highscoreliste"), this);
    m_cmd_zurhigh->setObjectName(QStringLiteral("cmd_zurhigh"));
    m_cmd_zurhigh->setFont(impactFont(24));
    m_cmd_zurhigh->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_cmd_zurhigh->setGeometry(tw(8400), tw(9600), tw(6300), tw(900));
    connect(m_cmd_zurhigh, &LabelButton::clicked, this, &frm_sieger::cmd_zurhigh_click);
}

void frm_sieger::load() {
    ctx.sound.play(ctx.workingFile(QLatin1String(media::kSoundFanfare)));
    spieler_sortieren(ctx.state.spieler);

    const int ranks = qBound(0, ctx.state.spieleranzahl, 4);
    for (int i = 1; i <= ranks; ++i) {
        const spieler_zeile& zeile = ctx.state.spieler[i];
        // A missing or unreadable picture leaves the slot empty.
        showPicture(m_sieger[i], zeile.bild);
        // Name and points on two lines.
        m_lbl_name[i]->setText(zeile.name + QLatin1Char('\n') + zeile.punkte +
                               QStringLiteral(" Punkte"));
        m_lbl_name[i]->setVisible(true);
    }
}

void frm_sieger::cmd_zurhigh_click() {
    ctx.host.show(ScreenId::frm_highscore);
}
