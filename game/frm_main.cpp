#include "game/frm_main.h"

#include <QCloseEvent>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>
#include <optional>

#include "data/data_files.h"
#include "data/schema.h"
#include "game/letter_cell_widget.h"
#include "game/mdl_prosuche.h"
#include "game/mdl_sprache.h"
#include "game/solutions_widget.h"
#include "game/turn_clock.h"
#include "game/word_cache.h"
#include "game/word_check.h"
#include "setup/virtual_keys.h"
#include "state/mdl_variable.h"
#include "state/random_source.h"
#include "ui/dark_style.h"
#include "ui/fonts.h"
#include "ui/label_button.h"
#include "ui/media_names.h"
#include "ui/message_boxes.h"
#include "ui/screen_host.h"

namespace {

constexpr int kFreeplay = 6;

// Geometry in twips.
constexpr int kCellLeft = 3000;
constexpr int kCellTop = 840;
constexpr int kCellPitch = 720;
constexpr int kCellSize = 615;
constexpr int kRightColumn = 10320;
constexpr int kRightWidth = 4575;
constexpr int kButtonHeight = 450;
constexpr int kTopRow = 240;
constexpr int kBarLeft = 3000;
constexpr int kBarTop = 7320;
constexpr int kBarHeight = 75;

// Design colours of the label-buttons: the desktop's menu-bar colour, and for "Freeplay beenden"
// the inactive-border colour on the menu-text colour, in the standard scheme.
const QColor kMenuBar{212, 208, 200};
const QColor kInactiveBorder{212, 208, 200};
const QColor kMenuText{0, 0, 0};
const QColor kWhite{255, 255, 255};
const QColor kBlack{0, 0, 0};
const QColor kOrange{255, 128, 0};

QRect twips(int left, int top, int width, int height) {
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

void setColours(QWidget* widget, const QColor& text, const std::optional<QColor>& background) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, text);
    if (background) {
        p.setColor(QPalette::Window, *background);
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(p);
}

bool validPlayer(int number) {
    return number >= 1 && number <= 4;
}

}  // namespace

frm_main::frm_main(ScreenContext& context)
    : Screen(context, ScreenId::frm_main, QStringLiteral("Pelunar - Spielbrett")),
      m_selection(context.state.aktuelles_wort) {
    setObjectName(QStringLiteral("frm_main"));
    setClientSizeTwips(15345, 11490);
    setBackgroundPicture(QString::fromLatin1(media::kBackgroundBoard));
    setFont(impactFont(15.75));
    setFocusPolicy(Qt::StrongFocus);
    m_letters.fill('A');
    buildControls();
}

frm_main::~frm_main() = default;

void frm_main::buildControls() {
    for (int row = 1; row <= board::kRows; ++row) {
        for (int column = 0; column < board::kColumns; ++column) {
            const int index = board::zellindex(row, column);
            auto* cell = new LetterCell(index, this);
            cell->setObjectName(QStringLiteral("cmd_1_%1").arg(index));
            cell->setGeometry(twips(kCellLeft + kCellPitch * column,
                                    kCellTop + kCellPitch * (row - 1), kCellSize, kCellSize));
            connect(cell, &LetterCell::clicked, this, &frm_main::cmd_1_Click);
            cmd_1[static_cast<std::size_t>(index)] = cell;
        }
    }

    txt_ausgabe = new QLineEdit(this);
    txt_ausgabe->setObjectName(QStringLiteral("txt_ausgabe"));
    txt_ausgabe->setReadOnly(true);
    txt_ausgabe->setFocusPolicy(Qt::NoFocus);
    txt_ausgabe->setGeometry(twips(kRightColumn, 4320, kRightWidth, 570));
    {
        // White letters on the near-black of the lists above it.
        QPalette p = txt_ausgabe->palette();
        p.setColor(QPalette::Base, dark_style::kListBase);
        p.setColor(QPalette::Text, kWhite);
        // The frame line is drawn a shade darker than the window colour: as the lists' frame.
        p.setColor(QPalette::Window, dark_style::kFrame.lighter(140));
        txt_ausgabe->setPalette(p);
        txt_ausgabe->setTextMargins(4, 0, 4, 0);
    }

    auto button = [this](const char* name, const QString& text, int top, const QColor& design) {
        auto* b = new LabelButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(kRightColumn, top, kRightWidth, kButtonHeight));
        b->setDesignColour(design);
        return b;
    };
    cmd_pruefe = button("cmd_pruefe", QStringLiteral("Wort überprüfen"), 5040, kMenuBar);
    txt_reset = button("txt_reset", QStringLiteral("Zurücksetzen"), 5520, kMenuBar);
    cmd_nextPlayer = button("cmd_nextPlayer", QStringLiteral("Nächster Spieler"), 6120, kMenuBar);
    cmd_sende = button("cmd_sende", QStringLiteral("Freeplay beenden"), 6720, kInactiveBorder);
    lbl_beenden = button("lbl_beenden", QStringLiteral("Spiel beenden"), 7800, kMenuBar);
    {
        QPalette p = cmd_sende->palette();
        p.setColor(QPalette::Window, kMenuText);
        cmd_sende->setPalette(p);
        cmd_sende->setAutoFillBackground(true);
    }
    cmd_nextPlayer->hide();
    cmd_sende->hide();
    connect(cmd_pruefe, &LabelButton::clicked, this, &frm_main::cmd_pruefe_Click);
    connect(txt_reset, &LabelButton::clicked, this, &frm_main::txt_reset_Click);
    connect(cmd_nextPlayer, &LabelButton::clicked, this, &frm_main::cmd_nextPlayer_Click);
    connect(cmd_sende, &LabelButton::clicked, this, &frm_main::cmd_sende_Click);
    connect(lbl_beenden, &LabelButton::clicked, this, &frm_main::lbl_beenden_Click);

    lst_richtigwort = new QListWidget(this);
    lst_richtigwort->setObjectName(QStringLiteral("lst_richtigwort"));
    lst_richtigwort->setFont(arialFont(12));
    lst_richtigwort->setFocusPolicy(Qt::NoFocus);
    lst_richtigwort->setSelectionMode(QAbstractItemView::NoSelection);
    lst_richtigwort->setGeometry(twips(kRightColumn, 840, kRightWidth, 2550));
    dark_style::darkList(lst_richtigwort);

    ListView1 = new SolutionsView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setFont(arialFont(12));
    ListView1->setGeometry(twips(kRightColumn, 840, kRightWidth, 3375));
    // Found solutions keep their pure red on the near-black.
    dark_style::darkList(ListView1);
    dark_style::darkHeader(ListView1->header());
    ListView1->hide();
    connect(ListView1, &SolutionsView::itemPressed, this, &frm_main::ListView1_MouseDown);

    auto label = [this](const char* name, const QString& text, QRect geometry, const QColor& fg,
                        const std::optional<QColor>& bg) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(geometry);
        setColours(l, fg, bg);
        return l;
    };
    cmd_aufloesen = label("cmd_aufloesen", QStringLiteral("Auflösen"), twips(120, 7800, 1800, 450),
                          kWhite, std::nullopt);
    cmd_aufloesen->hide();
    lbl_ereignis = label("lbl_ereignis", QString(), twips(120, 840, 2775, 1575), kWhite, kBlack);
    lbl_ereignis->setAlignment(Qt::AlignCenter);
    lbl_ereignis->setWordWrap(true);
    Label1 = label("Label1", QStringLiteral("0"), twips(120, 8400, 600, 450), kWhite, std::nullopt);
    Label1->hide();
    lbl_progressbar =
        label("lbl_progressbar", QString(),
              twips(kBarLeft, kBarTop, static_cast<int>(TurnClock::kBarWidth), kBarHeight), kOrange,
              kOrange);
    lbl_rundenzahl =
        label("lbl_rundenzahl", QString(), twips(120, kTopRow, 600, kButtonHeight), kWhite, kBlack);
    lbl_rundenzahl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_runden[0] = label("lbl_runden_0", QStringLiteral(". Runde"),
                          twips(720, kTopRow, 2175, kButtonHeight), kWhite, kBlack);
    lbl_runden[1] = label("lbl_runden_1", QStringLiteral("Restzeit (mm:ss):"),
                          twips(720, 8400, 2175, kButtonHeight), kWhite, std::nullopt);
    lbl_runden[1]->hide();
    lbl_spieler = label("lbl_spieler", QStringLiteral("Aktueller Spieler:"),
                        twips(3000, kTopRow, 2400, kButtonHeight), kWhite, kBlack);
    lbl_name = label("lbl_name", QStringLiteral("Spielername"),
                     twips(5400, kTopRow, 4695, kButtonHeight), kWhite, kBlack);
    lbl_punktez = label("lbl_punktez", QStringLiteral("Aktuelle Punktzahl:"),
                        twips(kRightColumn, kTopRow, 2775, kButtonHeight), kWhite, std::nullopt);
    lbl_punkte = label("lbl_punkte", QStringLiteral("0"),
                       twips(13095, kTopRow, 1800, kButtonHeight), kWhite, std::nullopt);
    pct_spielfiguren =
        label("pct_spielfiguren", QString(), twips(120, 2640, 2775, 4575), kWhite, std::nullopt);
    pct_spielfiguren->setScaledContents(true);
    lbl_minuten = label("lbl_minuten", QStringLiteral("1"), twips(2895, 8400, 450, 450), kWhite,
                        std::nullopt);
    lbl_minuten->hide();
    lbl_sekunden = label("lbl_sekunden", QStringLiteral("10"), twips(3345, 8400, 450, 450), kWhite,
                         std::nullopt);
    lbl_sekunden->hide();

    for (QWidget* w : {static_cast<QWidget*>(txt_ausgabe), static_cast<QWidget*>(lst_richtigwort),
                       static_cast<QWidget*>(ListView1)}) {
        w->installEventFilter(this);
    }

    auto timer = [this](const char* name, int interval, void (frm_main::*tick)()) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        connect(t, &QTimer::timeout, this, tick);
        return t;
    };
    Timer1 = timer("Timer1", 10, &frm_main::tick_Timer1);
    tmr_fakemischen = timer("tmr_fakemischen", 10, &frm_main::tick_fakemischen);
    tmr_fakemischstop = timer("tmr_fakemischstop", 2000, &frm_main::tick_fakemischstop);
    tmr_spielzeit = timer("tmr_spielzeit", 100, &frm_main::tick_spielzeit);
    tmr_ereignis = timer("tmr_ereignis", 1000, &frm_main::tick_ereignis);
    tmr_anzeigen = timer("tmr_anzeigen", 400, &frm_main::tick_anzeigen);
}

void frm_main::load() {
    mdl_variable& state = ctx.state;
    ctx.host.show(ScreenId::frm_lade);
    state.freeplay_klicks = 0;
    ctx.random.seedFromClock();

    const data::Status opened =
        ctx.data.open(m_adodc1, state.sprache, QString::fromLatin1(data::schema::kWortQuery));
    if (!opened) {
        dictionaryFailed(opened.error());
        return;
    }

    lbl_minuten->setText(QString::number(state.minuten));
    lbl_sekunden->setText(QString::number(state.sekunden));
    m_selection.setLocked(false);
    if (state.zeitwahl == kFreeplay) {
        cmd_sende->show();
        lbl_progressbar->hide();
    }

    m_check = std::make_unique<WordCheck>(state);
    const int player = state.aktueller_spieler;
    const spieler_zeile row =
        validPlayer(player) ? state.spieler[static_cast<std::size_t>(player)] : spieler_zeile{};
    lbl_name->setText(row.name);
    lbl_rundenzahl->setText(QString::number(state.aktuelle_runde));
    lbl_punkte->setText(m_check->punkte());
    // A missing or unreadable picture leaves the box empty.
    if (!row.bild.isEmpty())
        showPicture(pct_spielfiguren, row.bild);

    state.balkenschritt =
        TurnClock::balkenschritt(TurnClock::kBarWidth, state.minuten, state.sekunden);
    m_clock = std::make_unique<TurnClock>(state.minuten, state.sekunden);
    m_clock->setStep(state.balkenschritt);

    Timer1->start();
}

void frm_main::leave() {
    for (QTimer* t :
         {Timer1, tmr_fakemischen, tmr_fakemischstop, tmr_spielzeit, tmr_ereignis, tmr_anzeigen}) {
        t->stop();
    }
}

void frm_main::dictionaryFailed(const QString& reason) {
    m_failed = true;
    leave();
    ctx.host.close(ScreenId::frm_lade);
    MsgRequest request;
    request.title = QStringLiteral("Wörterbuch nicht lesbar");
    request.text = QStringLiteral(
                       "Das Wörterbuch „%1.mdb“ konnte nicht geöffnet werden.\n%2\n\n"
                       "Das Spiel kehrt zum Hauptmenü zurück; die Spielstände bleiben "
                       "erhalten.")
                       .arg(ctx.state.sprache, reason);
    request.icon = MsgIcon::Exclamation;
    ctx.messages.ask(nullptr, request);
    ctx.host.show(ScreenId::frm_anleitung);
    ctx.host.close(ScreenId::frm_main);
}

// ---- start-up and shuffle show ----

void frm_main::tick_Timer1() {
    if (m_started || m_failed)
        return;
    m_started = true;
    Timer1->stop();
    mischen(ctx.state.sprache, m_letters, ctx.random);
    showLetters();
    if (!loesungen_suchen())
        return;
    ctx.host.close(ScreenId::frm_lade);
    ctx.host.show(ScreenId::frm_main);
    tmr_fakemischen->start();
    tmr_fakemischstop->start();
}

bool frm_main::loesungen_suchen() {
    mdl_variable& state = ctx.state;
    for (int row = 1; row <= board::kRows; ++row) {
        for (int column = 0; column < board::kColumns; ++column) {
            state.brett[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = QString(
                QLatin1Char(m_letters[static_cast<std::size_t>(board::zellindex(row, column))]));
        }
    }
    data::Status status = data::Status::success();
    const SolverIndex& index = ctx.words.index(m_adodc1, status);
    if (!status) {
        dictionaryFailed(status.error());
        return false;
    }
    SolutionList solutions = loesungen_finden(m_letters, index);
    // Entry k of the solutions belongs to item k of the list, so the list starts empty here.
    QStringList paths;
    paths.reserve(solutions.size() + 1);
    paths.append(QString());
    for (std::int32_t k = 0; k < solutions.size(); ++k) paths.append(solutions.path(k));
    state.loesungen = std::move(paths);
    state.loesungen_anzahl = solutions.size();
    ListView1->solutions().setSolutions(std::move(solutions));
    return true;
}

void frm_main::tick_fakemischen() {
    mischen(ctx.state.sprache, m_letters, ctx.random);
    showLetters();
}

void frm_main::tick_fakemischstop() {
    tmr_fakemischen->stop();
    tmr_fakemischstop->stop();
    for (int row = 1; row <= board::kRows; ++row) {
        for (int column = 0; column < board::kColumns; ++column) {
            const QString& letter =
                ctx.state.brett[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            if (!letter.isEmpty()) {
                m_letters[static_cast<std::size_t>(board::zellindex(row, column))] =
                    static_cast<char>(letter.at(0).toLatin1());
            }
        }
    }
    showLetters();
    if (ctx.state.zeitwahl != kFreeplay)
        tmr_spielzeit->start();
}

void frm_main::showLetters() {
    for (int index = board::kFirstCell; index <= board::kLastCell; ++index) {
        cmd_1[static_cast<std::size_t>(index)]->setText(
            QString(QLatin1Char(m_letters[static_cast<std::size_t>(index)])));
    }
}

void frm_main::showLooks() {
    for (int index = board::kFirstCell; index <= board::kLastCell; ++index) {
        cmd_1[static_cast<std::size_t>(index)]->setLook(m_selection.look(index));
    }
}

void frm_main::setBoardForTest(const QString& letters) {
    for (int k = 0; k < 90 && k < letters.size(); ++k) {
        m_letters[static_cast<std::size_t>(board::kFirstCell + k)] =
            static_cast<char>(letters.at(k).toLatin1());
    }
    showLetters();
    loesungen_suchen();
}

// ---- selection, check and keys ----

void frm_main::cmd_1_Click(int index) {
    if (index < board::kFirstCell || index > board::kLastCell)
        return;
    // The word is built from the board's real letters: during the shuffle show the captions
    // flicker, but the board the player plays (and the solver analysed) is brett.
    const QString& letter = ctx.state.brett[static_cast<std::size_t>(board::columnOf(index))]
                                           [static_cast<std::size_t>(board::rowOf(index))];
    const Selection::Click result = m_selection.click(
        index, letter.isEmpty() ? cmd_1[static_cast<std::size_t>(index)]->text() : letter);
    if (result == Selection::Click::Ignored || result == Selection::Click::InPath)
        return;
    txt_ausgabe->setText(m_selection.word());
    showLooks();
}

void frm_main::txt_reset_Click() {
    m_selection.clear();
    txt_ausgabe->setText(m_selection.word());
    showLooks();
}

bool frm_main::inDictionary(const QString& word) {
    if (!m_adodc1.isOpen() || !m_adodc1.moveFirst())
        return false;
    if (!m_adodc1.find(0, data::Match::Exact, word))
        return false;
    return !m_adodc1.atEnd();
}

void frm_main::cmd_pruefe_Click() {
    if (!m_check)
        return;
    const QString word = m_selection.word();
    const WordCheck::Result result =
        m_check->pruefen(word, [this](const QString& w) { return inDictionary(w); });
    switch (result.outcome) {
        case WordCheck::Outcome::Repeated:
            startFeedback();
            rueckmeldung(feedback::kSchonGewaehlt);
            break;
        case WordCheck::Outcome::Wrong:
            startFeedback();
            rueckmeldung(feedback::kFalsch);
            break;
        case WordCheck::Outcome::Right:
            lst_richtigwort->addItem(word);
            for (int k : result.solutions) {
                ListView1->solutions().markFound(k);
                startFeedback();
                rueckmeldung(feedback::kRichtig);
            }
            lbl_punkte->setText(m_check->punkte());
            break;
    }
    txt_reset_Click();
}

void frm_main::tastendruck(int qtKey, Qt::KeyboardModifiers modifiers) {
    switch (tastenaktion(virtualKeyCode(qtKey, modifiers), ctx.state.taste_pruefen,
                         ctx.state.taste_loeschen, zug_beendet())) {
        case KeyAction::Check:
            cmd_pruefe_Click();
            break;
        case KeyAction::Clear:
            txt_reset_Click();
            break;
        case KeyAction::None:
            break;
    }
}

void frm_main::keyPressEvent(QKeyEvent* event) {
    tastendruck(event->key(), event->modifiers());
    event->accept();
}

bool frm_main::eventFilter(QObject* watched, QEvent* event) {
    // The board sees key presses before the control that has the focus.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        tastendruck(key->key(), key->modifiers());
        return true;
    }
    return Screen::eventFilter(watched, event);
}

// ---- feedback ----

void frm_main::rueckmeldung(int art) {
    lbl_ereignis->setText(::rueckmeldung(art, ctx.random));
}

void frm_main::startFeedback() {
    Label1->setText(QStringLiteral("0"));
    m_feedback.start();
    tmr_ereignis->start();
}

void frm_main::tick_ereignis() {
    if (m_feedback.tick()) {
        lbl_ereignis->clear();
        tmr_ereignis->stop();
    }
    Label1->setText(QString::number(m_feedback.seconds()));
}

// ---- clock and end of turn ----

void frm_main::tick_spielzeit() {
    if (!m_clock || zug_beendet())
        return;
    const TurnClock::Tick tick = m_clock->tick();
    lbl_progressbar->resize(qRound(m_clock->barWidth() / 15.0), lbl_progressbar->height());
    lbl_minuten->setText(QString::number(m_clock->minuten()));
    lbl_sekunden->setText(QString::number(m_clock->sekunden()));
    if (tick == TurnClock::Tick::TimeUp)
        zeit_abgelaufen();
}

void frm_main::zeit_abgelaufen() {
    tmr_spielzeit->stop();
    punktevergabe();
    lbl_progressbar->hide();
    m_spielVorbei = spieler_weiter(ctx.state);
    zug_beenden();
}

void frm_main::punktevergabe() {
    if (m_check)
        m_check->punktevergabe();
}

void frm_main::aufloesen() {
    lst_richtigwort->hide();
    ListView1->show();
}

void frm_main::zug_beenden() {
    cmd_nextPlayer->show();
    aufloesen();
    m_selection.setLocked(true);
    cmd_pruefe->hide();
    txt_reset->hide();
    cmd_nextPlayer->setText(naechster_spieler_text(ctx.state, m_spielVorbei));
    m_selection.restAll();
    showLooks();
}

void frm_main::cmd_nextPlayer_Click() {
    ctx.host.neuladen();
}

void frm_main::cmd_sende_Click() {
    mdl_variable& state = ctx.state;
    if (state.freeplay_klicks == 0) {
        ListView1->show();
        zug_beenden();
        cmd_nextPlayer->hide();
        ++state.freeplay_klicks;
        return;
    }
    MsgRequest request;
    request.title = QStringLiteral("Freeplay beenden");
    request.text = QStringLiteral(
        "Wollen Sie das Freeplay-Spiel wirklich beenden und zum Hauptmenü zurückkehren?");
    request.buttons = MsgButtons::YesNo;
    request.defaultButton = MsgAnswer::Yes;
    if (ctx.messages.ask(this, request) != MsgAnswer::Yes)
        return;
    state.zugdaten_leeren();
    ctx.host.show(ScreenId::frm_anleitung);
    ctx.host.close(ScreenId::frm_main);
}

void frm_main::lbl_beenden_Click() {
    MsgRequest request;
    request.title = QStringLiteral("Spiel beenden");
    request.text =
        QStringLiteral("Wollen Sie das Spiel komplett beenden und zu Windows zurückkehren?");
    request.buttons = MsgButtons::YesNo;
    request.defaultButton = MsgAnswer::Yes;
    if (ctx.messages.ask(this, request) == MsgAnswer::Yes)
        ctx.host.quit();
}

void frm_main::closeEvent(QCloseEvent* event) {
    // The window's close button asks like "Spiel beenden": a turn's points must not be lost
    // by a slip of the mouse.
    event->ignore();
    lbl_beenden_Click();
}

// ---- solutions ----

void frm_main::ListView1_MouseDown(int item) {
    if (item < 1 || item > ctx.state.loesungen_anzahl || item >= ctx.state.loesungen.size())
        return;
    m_selection.restAll();
    showLooks();
    m_reveal.start(ctx.state.loesungen.at(item));
    tmr_anzeigen->start();
}

void frm_main::tick_anzeigen() {
    const std::optional<int> cell = m_reveal.tick();
    if (!cell) {
        tmr_anzeigen->stop();
        return;
    }
    m_selection.setLook(*cell, CellLook::Selected);
    cmd_1[static_cast<std::size_t>(*cell)]->setLook(CellLook::Selected);
}
