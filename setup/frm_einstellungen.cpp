/*
 * Builds the game settings screen, shows the remembered setup in its widgets, reads the widgets
 * back as a GameSetup, and remembers or starts it. load makes the first selections, which run
 * their handlers, lets the state take its loaded settings, and then einstellungen_anzeigen fills
 * every widget from rememberedSetup. While the teacher edits, the handlers keep player count,
 * round time and round count consistent and pass player count and language to the state. Start and
 * instructions both store shownSetup through keepSetup before switching screens. A shortcut key
 * change stores the key mode in the state and shows frm_tasten; workaround writes the captured key
 * name back into the matching label.
 */
#include "setup/frm_einstellungen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "game/board_number.h"
#include "setup/preferences.h"
#include "setup/rounds_rules.h"
#include "setup/settings_memory.h"
#include "setup/virtual_keys.h"
#include "state/mdl_variable.h"
#include "state/round_times.h"
#include "ui/dark_style.h"
#include "ui/fonts.h"
#include "ui/label_button.h"
#include "ui/media_names.h"
#include "ui/message_boxes.h"
#include "ui/plain_label.h"
#include "ui/screen_host.h"
#include "ui/screen_scaler.h"

namespace {

// A player name box takes at most 15 characters.
constexpr int kNameLength = 15;

// Every number the board number box can hold can be remembered, and the other way round.
static_assert(limits::kMaxBoardNumber == 999'999'999 && board_number::kMaxDigits == 9);

// Gives the widget white text through its palette.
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
    // Each label is named, gets the text font and white text, and is placed at the given point.
    auto label = [&](const char* name, const QString& text, int x, int y) {
        auto* l = new PlainLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        design::setFont(l, textFont);
        makeWhite(l);
        design::placeFitted(l, QPoint(x, y));
        return l;
    };
    auto button = [&](const char* name, const QString& text, int x, int y, const QFont& font) {
        auto* b = new LabelButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        design::setFont(b, font);
        design::placeFitted(b, QPoint(x, y));
        return b;
    };

    label("Label1_0", QStringLiteral("Rundenzeit:"), 120, 100);
    combo_spielzeit = new QComboBox(this);
    combo_spielzeit->setObjectName(QStringLiteral("combo_spielzeit"));
    // Items follow round_times::kChoices in order, so an item's index is the zeitwahl kept in the
    // setup.
    for (const auto& choice : round_times::kChoices)
        combo_spielzeit->addItem(QString::fromUtf8(choice.text));
    design::place(combo_spielzeit, 120, 140, 280, 38);

    label("Label1_1", QStringLiteral("Spieleranzahl:"), 120, 210);
    combo_spielerzahl = new QComboBox(this);
    combo_spielerzahl->setObjectName(QStringLiteral("combo_spielerzahl"));
    // An item's index plus 1 is the player count, as shownSetup reads it back.
    combo_spielerzahl->addItems({QStringLiteral("1 Spieler"), QStringLiteral("2 Spieler"),
                                 QStringLiteral("3 Spieler"), QStringLiteral("4 Spieler!")});
    design::place(combo_spielerzahl, 120, 250, 280, 38);

    label("lbl_rundenzahl_0", QStringLiteral("Rundenzahl:"), 120, 320);
    txt_rundezahl = new QLineEdit(this);
    txt_rundezahl->setObjectName(QStringLiteral("txt_rundezahl"));
    txt_rundezahl->setMaxLength(rounds_rules::kMaxLength);
    // Digits only: every text the box can hold is a round count the rules can judge.
    txt_rundezahl->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,2}")), txt_rundezahl));
    design::place(txt_rundezahl, 120, 360, 90, 38);

    label("lbl_rundenzahl_1", QStringLiteral("Spielername(n):"), 560, 100);
    // Each name box says whose name it takes; a label shows and hides with its box.
    for (int i = 0; i < limits::kMaxPlayers; ++i) {
        QLabel* name = label(qPrintable(QStringLiteral("lbl_spieler%1").arg(i + 1)),
                             QStringLiteral("Spieler %1").arg(i + 1), 560, 140 + i * 50);
        design::resize(name, QSize(design::geometry(name).width(), 38));
        // Only player 1's label and box start visible; combo_spielerzahl_Click shows the rest for
        // the chosen count.
        name->setVisible(i == 0);
        lbl_spieler[i] = name;
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txt_spieler%1").arg(i + 1));
        box->setMaxLength(kNameLength);
        design::place(box, 650, 140 + i * 50, 250, 38);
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
        design::setFont(option, textFont);
        makeWhite(option);
        dark_style::optionButton(option);
        design::placeFitted(option, QPoint(x, 370));
        languages->addButton(option);
        x += 180;
    }

    // How a class plays: one board number for every desk (beside the rounds), and each word
    // scoring once (below the rounds).
    label("lbl_brettnr", QStringLiteral("Brett-Nr.:"), 260, 320);
    txt_brettnr = new QLineEdit(this);
    txt_brettnr->setObjectName(QStringLiteral("txt_brettnr"));
    // At most kMaxDigits digits, tied by the static_assert above to the largest board number,
    // 999999999.
    txt_brettnr->setMaxLength(board_number::kMaxDigits);
    txt_brettnr->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(board_number::kMaxDigits)),
        txt_brettnr));
    // An empty box means no first board number; einstellungen_anzeigen shows an unset number this
    // way.
    txt_brettnr->setPlaceholderText(QStringLiteral("zufällig"));
    txt_brettnr->setToolTip(
        QStringLiteral("Mit derselben Brett-Nr. spielen alle Computer dieselben Buchstaben."));
    design::place(txt_brettnr, 260, 360, 180, 38);
    chk_einmal = new QCheckBox(QStringLiteral("Jedes Wort nur einmal"), this);
    chk_einmal->setObjectName(QStringLiteral("chk_einmal"));
    chk_einmal->setToolTip(QStringLiteral(
        "Ein Wort zählt nur einmal, auch wenn es auf einem anderen Weg noch einmal gelegt wird."));
    design::setFont(chk_einmal, textFont);
    makeWhite(chk_einmal);
    dark_style::checkBox(chk_einmal);
    design::placeFitted(chk_einmal, QPoint(120, 418));

    label("Label2", QStringLiteral("Shortkeytaste Prüfen"), 120, 470);
    lbl_aktkey = label("lbl_aktkey", QStringLiteral("P"), 420, 470);
    design::resize(lbl_aktkey, QSize(200, design::geometry(lbl_aktkey).height()));
    // The two "change" buttons start a key capture for checking and for deleting respectively.
    lbl_tasten = button("lbl_tasten", QStringLiteral("change"), 640, 470, textFont);
    label("Label3", QStringLiteral("Shortkeytaste Löschen"), 120, 515);
    lbl_aktloeschkey = label("lbl_aktloeschkey", QStringLiteral("L"), 420, 515);
    design::resize(lbl_aktloeschkey, QSize(200, design::geometry(lbl_aktloeschkey).height()));
    lbl_loeschtaste = button("lbl_loeschtaste", QStringLiteral("change"), 640, 515, textFont);

    cmd_start = button("cmd_start", QStringLiteral("Spiel starten"), 120, 620, buttonFont);
    cmd_anleitung =
        button("cmd_anleitung", QStringLiteral("Zurück zur Anleitung"), 400, 620, buttonFont);
    cmd_ende = button("cmd_ende", QStringLiteral("Spiel beenden"), 760, 620, buttonFont);

    for (QWidget* w :
         std::initializer_list<QWidget*>{combo_spielzeit, combo_spielerzahl, txt_rundezahl}) {
        design::setFont(w, textFont);
    }
    // Text keeps a little room from the boxes' edges.
    for (QLineEdit* box : txt_spieler) {
        design::setFont(box, textFont);
        design::setTextMargins(box, QMargins(4, 0, 4, 0));
    }
    design::setFont(txt_brettnr, textFont);
    design::setTextMargins(txt_brettnr, QMargins(4, 0, 4, 0));
    design::setTextMargins(txt_rundezahl, QMargins(4, 0, 4, 0));

    // The lists start without a selection, so the load sequence's first selections run their
    // handlers.
    combo_spielzeit->setCurrentIndex(-1);
    combo_spielerzahl->setCurrentIndex(-1);

    // Beside "Jedes Wort nur einmal": the board's look for those who need large letters.
    chk_grossschrift = new QCheckBox(QStringLiteral("Große Buchstaben / hoher Kontrast"), this);
    chk_grossschrift->setObjectName(QStringLiteral("chk_grossschrift"));
    design::setFont(chk_grossschrift, textFont);
    makeWhite(chk_grossschrift);
    dark_style::checkBox(chk_grossschrift);
    design::placeFitted(chk_grossschrift, QPoint(560, 418));
    // Puts the large-letter box right after "Jedes Wort nur einmal" in tab order.
    setTabOrder(chk_einmal, chk_grossschrift);
    // Kept at once, for every later board and the next start; not part of a game's setup.
    connect(chk_grossschrift, &QCheckBox::clicked, this, [this](bool on) {
        // Goes straight to the preferences and is not part of GameSetup, so keepSetup never writes
        // it.
        ctx.host.preferences().setValue(preference::kLargeLetters, on);
        ctx.host.savePreferences();
    });

    connect(combo_spielerzahl, &QComboBox::currentIndexChanged, this,
            &frm_einstellungen::combo_spielerzahl_Click);
    connect(combo_spielzeit, &QComboBox::currentIndexChanged, this,
            &frm_einstellungen::combo_spielzeit_Click);
    connect(txt_rundezahl, &QLineEdit::textChanged, this, &frm_einstellungen::txt_rundezahl_Change);
    connect(txt_rundezahl, &QLineEdit::editingFinished, this,
            &frm_einstellungen::txt_rundezahl_LostFocus);
    // A name keeps no control characters or direction overrides, pasted or typed.
    for (QLineEdit* box : txt_spieler) {
        // Replacing the text raises textChanged again; that second run finds the text already
        // clean and stops.
        connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
            const QString clean = cleanPlayerName(text);
            if (clean != text)
                box->setText(clean);
        });
    }
    // toggled fires for the button turned off as well; only the one turned on calls its handler.
    connect(op_deutsch, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            op_deutsch_Click();
    });
    connect(op_english, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            op_english_Click();
    });
    connect(cmd_start, &LabelButton::clicked, this, &frm_einstellungen::cmd_start_Click);
    connect(cmd_anleitung, &LabelButton::clicked, this, &frm_einstellungen::cmd_anleitung_Click);
    connect(cmd_ende, &LabelButton::clicked, this, &frm_einstellungen::cmd_ende_Click);
    connect(lbl_tasten, &LabelButton::clicked, this, &frm_einstellungen::lbl_tasten_Click);
    connect(lbl_loeschtaste, &LabelButton::clicked, this,
            &frm_einstellungen::lbl_loeschtaste_Click);
}

void frm_einstellungen::load() {
    // Starting from no selection, this selection runs combo_spielerzahl_Click(0): one name box
    // shows and the state gets one player.
    combo_spielerzahl->setCurrentIndex(0);
    txt_rundezahl->setText(QStringLiteral("1"));
    // German, one player, 0:30, round 1. Nothing shown below depends on the clock or the round;
    // the player count and the language follow the remembered setup through their handlers.
    ctx.state.settingsLoaded();
    // Runs after settingsLoaded, so the widgets show what the state now remembers.
    einstellungen_anzeigen();
    // setChecked does not emit clicked, so showing the stored value does not write the preference
    // again.
    chk_grossschrift->setChecked(ctx.host.preferences().value(preference::kLargeLetters));
}

void frm_einstellungen::einstellungen_anzeigen() {
    const mdl_variable& st = ctx.state;
    const GameSetup& setup = st.rememberedSetup;
    // The round time first: "Freeplay!" forces one player and one round, which the remembered
    // setup then agrees with (it is normalized).
    combo_spielzeit->setCurrentIndex(setup.zeitwahl);
    // Player counts are stored as 1..4 and listed from index 0, so a count of 3 selects index 2.
    combo_spielerzahl->setCurrentIndex(setup.spieleranzahl - 1);
    // All name boxes are filled, including hidden ones, so a larger count chosen later finds their
    // names.
    for (std::size_t i = 0; i < txt_spieler.size(); ++i) txt_spieler[i]->setText(setup.names[i]);
    txt_rundezahl->setText(QString::number(setup.rundenzahl));
    if (setup.sprache == Language::deutsch) {
        op_deutsch->setChecked(true);
    } else {
        op_english->setChecked(true);
    }
    // An unset first board leaves the box empty, showing its placeholder.
    txt_brettnr->setText(setup.rules.firstBoard ? QString::number(*setup.rules.firstBoard)
                                                : QString());
    chk_einmal->setChecked(setup.rules.eachWordOnce);
    // The shortcut keys in force, which a change on an earlier visit may have set.
    lbl_aktkey->setText(keyDisplayName(st.taste_pruefen));
    lbl_aktloeschkey->setText(keyDisplayName(st.taste_loeschen));
}

GameSetup frm_einstellungen::shownSetup() const {
    GameSetup setup;
    setup.sprache = op_english->isChecked() ? Language::english : Language::deutsch;
    // Index 0 gives one player, matching the item texts.
    setup.spieleranzahl = combo_spielerzahl->currentIndex() + 1;
    setup.zeitwahl = combo_spielzeit->currentIndex();
    // The round count is read through the rounds rules, not taken from the text as it stands.
    setup.rundenzahl = rounds_rules::roundsToPlay(txt_rundezahl->text());
    for (std::size_t i = 0; i < txt_spieler.size(); ++i) setup.names[i] = txt_spieler[i]->text();
    setup.rules.firstBoard = board_number::parse(txt_brettnr->text());
    setup.rules.eachWordOnce = chk_einmal->isChecked();
    return setup;
}

void frm_einstellungen::keepSetup(const GameSetup& setup) {
    ctx.state.rememberSetup(setup);
    // Writes the setup as the state kept it, not the parameter as given.
    settings_memory::write(ctx.host.preferences(), ctx.state.rememberedSetup);
    ctx.host.savePreferences();
}

void frm_einstellungen::combo_spielerzahl_Click(int item) {
    // An index of -1 means no selection and changes nothing.
    if (item < 0)
        return;
    // Freeplay allows only one player, so choosing two or more (item 1 and above) switches the
    // round time back to the first choice.
    if (item >= 1 && combo_spielzeit->currentIndex() == limits::kFreeplay) {
        combo_spielzeit->setCurrentIndex(0);
    }
    for (int i = 0; i < limits::kMaxPlayers; ++i) {
        // Item 2 (three players) shows boxes and labels 0..2 and hides box 3.
        txt_spieler[static_cast<std::size_t>(i)]->setVisible(i <= item);
        lbl_spieler[static_cast<std::size_t>(i)]->setVisible(i <= item);
    }
    ctx.state.choosePlayerCount(item + 1);
}

void frm_einstellungen::combo_spielzeit_Click(int item) {
    // Only Freeplay needs action here; every other round time leaves rounds and players as they
    // are.
    if (item != limits::kFreeplay)
        return;
    txt_rundezahl->setText(QStringLiteral("1"));
    // Freeplay forces one round and one player; if the selection changes,
    // combo_spielerzahl_Click(0) runs and hides the other name boxes.
    combo_spielerzahl->setCurrentIndex(0);
}

void frm_einstellungen::txt_rundezahl_Change() {
    const QString text = txt_rundezahl->text();
    // The rules know whether Freeplay is selected, because Freeplay allows only one round.
    const QString fixed =
        rounds_rules::whileTyping(text, combo_spielzeit->currentIndex() == limits::kFreeplay);
    // The replacement raises this handler again, which finds the text settled.
    if (fixed != text)
        txt_rundezahl->setText(fixed);
}

void frm_einstellungen::txt_rundezahl_LostFocus() {
    const QString text = txt_rundezahl->text();
    // When editing ends, the text is corrected, and in Freeplay the rules again know of the single
    // round.
    const QString fixed =
        rounds_rules::corrected(text, combo_spielzeit->currentIndex() == limits::kFreeplay);
    if (fixed != text)
        txt_rundezahl->setText(fixed);
}

void frm_einstellungen::op_deutsch_Click() {
    ctx.state.chooseLanguage(Language::deutsch);
}

void frm_einstellungen::op_english_Click() {
    ctx.state.chooseLanguage(Language::english);
}

void frm_einstellungen::cmd_start_Click() {
    // The setup is read once, so the remembered setup and the started game are the same values.
    const GameSetup setup = shownSetup();
    keepSetup(setup);
    ctx.state.startGame(setup.zeitwahl, setup.rundenzahl, setup.names, setup.rules);
    // The next screen is shown before this one closes.
    ctx.host.show(ScreenId::frm_spielerauswahl);
    ctx.host.close(ScreenId::frm_einstellungen);
}

// The choices are kept here too: the menu is where the instructions are read, and a class that
// entered its names and went back to read them finds the names again.
void frm_einstellungen::cmd_anleitung_Click() {
    keepSetup(shownSetup());
    ctx.host.show(ScreenId::frm_anleitung);
    ctx.host.close(ScreenId::frm_einstellungen);
}

void frm_einstellungen::cmd_ende_Click() {
    ctx.host.quit();
}

void frm_einstellungen::closeEvent(QCloseEvent* event) {
    event->ignore();
    ScreenHost& host = ctx.host;
    // Both sides are compared normalized, so the question comes only when the shown choices differ
    // from the remembered setup.
    if (shownSetup().normalized() != ctx.state.rememberedSetup) {
        MsgRequest request = quitGameQuestion();
        // The warning is added below the usual quit question.
        request.text += QStringLiteral("\n\nIhre Eingaben auf dieser Seite gehen dabei verloren.");
        if (ctx.messages.ask(this, request) != MsgAnswer::Yes)
            return;
    }
    // Reached on "Ja" or when nothing differs; the event stays ignored, so only host.quit ends the
    // program.
    host.quit();
}

void frm_einstellungen::lbl_tasten_Click() {
    captureKey(KeyMode::pruefe);
}

void frm_einstellungen::lbl_loeschtaste_Click() {
    captureKey(KeyMode::loesche);
}

void frm_einstellungen::captureKey(KeyMode mode) {
    // The mode goes into the state before frm_tasten is shown, so that the capture and workaround
    // know which key is changed.
    ctx.state.chooseKeyMode(mode);
    ctx.host.show(ScreenId::frm_tasten);
}

void frm_einstellungen::workaround() {
    // The key name captured by frm_tasten goes into the label of the mode in force: the check key
    // for pruefe, the delete key otherwise.
    QLabel* target = ctx.state.tastenmodus == KeyMode::pruefe ? lbl_aktkey : lbl_aktloeschkey;
    target->setText(ctx.state.tastenname);
}

void frm_einstellungen::clearShortcutLabel(bool checkKey) {
    (checkKey ? lbl_aktkey : lbl_aktloeschkey)->clear();
}
