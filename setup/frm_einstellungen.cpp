#include "setup/frm_einstellungen.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "setup/round_times.h"
#include "setup/rounds_rules.h"
#include "state/mdl_variable.h"
#include "ui/dark_style.h"
#include "ui/fonts.h"
#include "ui/label_button.h"
#include "ui/media_names.h"
#include "ui/screen_host.h"

namespace {

constexpr int kNameLength = 15;

void makeWhite(QWidget* widget) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    widget->setPalette(p);
}

}  // namespace

frm_einstellungen::frm_einstellungen(ScreenContext& context)
    : Screen(context, ScreenId::frm_einstellungen, QStringLiteral("Pelunar - Spieleinstellungen")) {
    setObjectName(QStringLiteral("frm_einstellungen"));
    setClientSizeTwips(15345, 11490);
    setBackgroundPicture(QString::fromLatin1(media::kBackgroundSettings));

    const QFont textFont = impactFont(15.75);
    const QFont buttonFont = impactFont(20);
    auto label = [&](const char* name, const QString& text, int x, int y) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(textFont);
        makeWhite(l);
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    auto button = [&](const char* name, const QString& text, int x, int y, const QFont& font) {
        auto* b = new LabelButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(font);
        b->move(x, y);
        b->adjustSize();
        return b;
    };

    label("Label1_0", QStringLiteral("Rundenzeit:"), 120, 100);
    combo_spielzeit = new QComboBox(this);
    combo_spielzeit->setObjectName(QStringLiteral("combo_spielzeit"));
    for (const auto& choice : round_times::kChoices)
        combo_spielzeit->addItem(QString::fromUtf8(choice.text));
    combo_spielzeit->setGeometry(120, 140, 280, 38);

    label("Label1_1", QStringLiteral("Spieleranzahl:"), 120, 210);
    combo_spielerzahl = new QComboBox(this);
    combo_spielerzahl->setObjectName(QStringLiteral("combo_spielerzahl"));
    combo_spielerzahl->addItems({QStringLiteral("1 Spieler"), QStringLiteral("2 Spieler"),
                                 QStringLiteral("3 Spieler"), QStringLiteral("4 Spieler!")});
    combo_spielerzahl->setGeometry(120, 250, 280, 38);

    label("lbl_rundenzahl_0", QStringLiteral("Rundenzahl:"), 120, 320);
    txt_rundezahl = new QLineEdit(this);
    txt_rundezahl->setObjectName(QStringLiteral("txt_rundezahl"));
    txt_rundezahl->setMaxLength(rounds_rules::kMaxLength);
    // Digits only: every text the box can hold is a round count the rules can judge.
    txt_rundezahl->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,2}")), txt_rundezahl));
    txt_rundezahl->setGeometry(120, 360, 90, 38);

    label("lbl_rundenzahl_1", QStringLiteral("Spielername(n):"), 560, 100);
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txt_spieler%1").arg(i + 1));
        box->setMaxLength(kNameLength);
        box->setGeometry(560, 140 + i * 55, 320, 38);
        box->setVisible(i == 0);
        txt_spieler[i] = box;
    }

    op_deutsch = new QRadioButton(QStringLiteral("Deutsch"), this);
    op_deutsch->setObjectName(QStringLiteral("op_deutsch"));
    op_english = new QRadioButton(QStringLiteral("Englisch"), this);
    op_english->setObjectName(QStringLiteral("op_english"));
    auto* languages = new QButtonGroup(this);
    int x = 560;
    for (QRadioButton* option : {op_deutsch, op_english}) {
        option->setFont(textFont);
        makeWhite(option);
        dark_style::optionButton(option);
        option->move(x, 370);
        option->adjustSize();
        languages->addButton(option);
        x += 180;
    }

    label("Label2", QStringLiteral("Shortkeytaste Prüfen"), 120, 450);
    lbl_aktkey = label("lbl_aktkey", QStringLiteral("P"), 420, 450);
    lbl_aktkey->setFixedWidth(200);
    lbl_tasten = button("lbl_tasten", QStringLiteral("change"), 640, 450, textFont);
    label("Label3", QStringLiteral("Shortkeytaste Löschen"), 120, 500);
    lbl_aktloeschkey = label("lbl_aktloeschkey", QStringLiteral("L"), 420, 500);
    lbl_aktloeschkey->setFixedWidth(200);
    lbl_loeschtaste = button("lbl_loeschtaste", QStringLiteral("change"), 640, 500, textFont);

    cmd_start = button("cmd_start", QStringLiteral("Spiel starten"), 120, 620, buttonFont);
    cmd_anleitung =
        button("cmd_anleitung", QStringLiteral("Zurück zur Anleitung"), 400, 620, buttonFont);
    cmd_ende = button("cmd_ende", QStringLiteral("Spiel beenden"), 760, 620, buttonFont);

    for (QWidget* w :
         std::initializer_list<QWidget*>{combo_spielzeit, combo_spielerzahl, txt_rundezahl}) {
        w->setFont(textFont);
    }
    // Text keeps a little room from the boxes' edges.
    for (QLineEdit* box : txt_spieler) {
        box->setFont(textFont);
        box->setTextMargins(4, 0, 4, 0);
    }
    txt_rundezahl->setTextMargins(4, 0, 4, 0);

    // The lists start without a selection, so the load sequence's first selections run their
    // handlers.
    combo_spielzeit->setCurrentIndex(-1);
    combo_spielerzahl->setCurrentIndex(-1);

    connect(combo_spielerzahl, &QComboBox::currentIndexChanged, this,
            &frm_einstellungen::onPlayerCountChanged);
    connect(combo_spielzeit, &QComboBox::currentIndexChanged, this,
            &frm_einstellungen::onRoundTimeChanged);
    connect(txt_rundezahl, &QLineEdit::textChanged, this, &frm_einstellungen::onRoundsTextChanged);
    connect(op_deutsch, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ctx.state.sprache = QStringLiteral("deutsch");
    });
    connect(op_english, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ctx.state.sprache = QStringLiteral("english");
    });
    connect(cmd_start, &LabelButton::clicked, this, &frm_einstellungen::onStartClicked);
    connect(cmd_anleitung, &LabelButton::clicked, this, &frm_einstellungen::onBackClicked);
    connect(cmd_ende, &LabelButton::clicked, this, [this] { ctx.host.quit(); });
    connect(lbl_tasten, &LabelButton::clicked, this,
            [this] { captureKey(QStringLiteral("pruefe")); });
    connect(lbl_loeschtaste, &LabelButton::clicked, this,
            [this] { captureKey(QStringLiteral("loesche")); });
}

void frm_einstellungen::load() {
    mdl_variable& st = ctx.state;
    combo_spielerzahl->setCurrentIndex(0);
    txt_rundezahl->setText(QStringLiteral("1"));
    st.sprache = QStringLiteral("deutsch");
    einstellungen_anzeigen();
    st.minuten = 0;
    st.sekunden = 30;
    st.aktuelle_runde = 1;
    st.spieleranzahl = 1;
}

void frm_einstellungen::einstellungen_anzeigen() {
    const mdl_variable& st = ctx.state;
    combo_spielzeit->setCurrentIndex(std::clamp(st.zeitwahl, 0, round_times::kFreeplay));
    combo_spielerzahl->setCurrentIndex(std::clamp(st.spieleranzahl - 1, 0, 3));
    for (int i = 0; i < 4; ++i) txt_spieler[i]->setText(st.spieler[i + 1].name);
    txt_rundezahl->setText(QString::number(st.rundenzahl));
    if (st.sprache == QLatin1String("deutsch")) {
        op_deutsch->setChecked(true);
    } else {
        op_english->setChecked(true);
    }
}

void frm_einstellungen::onPlayerCountChanged(int item) {
    if (item < 0)
        return;
    if (item >= 1 && combo_spielzeit->currentIndex() == round_times::kFreeplay) {
        combo_spielzeit->setCurrentIndex(0);
    }
    for (int i = 0; i < 4; ++i) txt_spieler[i]->setVisible(i <= item);
    ctx.state.spieleranzahl = item + 1;
}

void frm_einstellungen::onRoundTimeChanged(int item) {
    if (item != round_times::kFreeplay)
        return;
    txt_rundezahl->setText(QStringLiteral("1"));
    combo_spielerzahl->setCurrentIndex(0);
}

void frm_einstellungen::onRoundsTextChanged() {
    const QString text = txt_rundezahl->text();
    const QString fixed =
        rounds_rules::corrected(text, combo_spielzeit->currentIndex() == round_times::kFreeplay);
    // The replacement raises this handler again, which finds the text settled.
    if (fixed != text)
        txt_rundezahl->setText(fixed);
}

void frm_einstellungen::onStartClicked() {
    mdl_variable& st = ctx.state;
    const int item = combo_spielzeit->currentIndex();
    if (item >= 0 && item <= round_times::kFreeplay) {
        st.zeitwahl = item;
        if (item != round_times::kFreeplay) {
            st.minuten = round_times::kChoices[item].minuten;
            st.sekunden = round_times::kChoices[item].sekunden;
        }
    }
    st.rundenzahl = rounds_rules::roundsToPlay(txt_rundezahl->text());
    for (int i = 0; i < 4; ++i) st.spieler[i + 1].name = txt_spieler[i]->text();
    st.aktueller_spieler = 1;
    for (int i = 1; i <= 4; ++i) st.spieler[i].punkte = QStringLiteral("0");
    ctx.host.show(ScreenId::frm_spielerauswahl);
    ctx.host.close(ScreenId::frm_einstellungen);
}

void frm_einstellungen::onBackClicked() {
    ctx.host.show(ScreenId::frm_anleitung);
    ctx.host.close(ScreenId::frm_einstellungen);
}

void frm_einstellungen::captureKey(const QString& mode) {
    ctx.state.tastenmodus = mode;
    ctx.host.show(ScreenId::frm_tasten);
}

void frm_einstellungen::workaround() {
    QLabel* target =
        ctx.state.tastenmodus == QLatin1String("pruefe") ? lbl_aktkey : lbl_aktloeschkey;
    target->setText(ctx.state.tastenname);
}

void frm_einstellungen::clearShortcutLabel(bool checkKey) {
    (checkKey ? lbl_aktkey : lbl_aktloeschkey)->clear();
}
