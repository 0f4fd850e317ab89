/*
 * Runs one player's turn on the board screen. It builds the letter cells and controls at fixed
 * twip positions, hands every click, key and timer tick to the Turn, and applies the Outcome each
 * Turn call returns through draw. load opens the dictionary and reads the Turn's opening; Timer1
 * then deals, solves and starts the shuffle show. The clock, feedback and reveal timers run as
 * Outcomes start and stop them. Once the turn is over, the right column becomes the solutions
 * panel, with search, sort and worksheet printing.
 */
#include "game/frm_main.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPagedPaintDevice>
#include <QPixmap>
#include <QTimer>
#include <optional>

#include "game/letter_cell_widget.h"
#include "game/solutions_widget.h"
#include "game/word_cache.h"
#include "game/worksheet.h"
#include "game/worksheet_print.h"
#include "setup/preferences.h"
#include "setup/virtual_keys.h"
#include "state/mdl_variable.h"
#include "ui/dark_style.h"
#include "ui/fonts.h"
#include "ui/label_button.h"
#include "ui/media_names.h"
#include "ui/message_boxes.h"
#include "ui/plain_label.h"
#include "ui/print_dialogs.h"
#include "ui/screen_host.h"
#include "ui/screen_scaler.h"

namespace {

// Geometry in twips.
constexpr int kCellLeft = 3000;
constexpr int kCellTop = 840;
// Cells are 615 twips wide at a 720 pitch, leaving 105 between them; row 3 column 4 starts at left
// 3000 + 4 × 720 = 5880, top 840 + 2 × 720 = 2280.
constexpr int kCellPitch = 720;
constexpr int kCellSize = 615;
// The right column spans 10320 to 14895 twips, inside the 15345-twip-wide client area.
constexpr int kRightColumn = 10320;
constexpr int kRightWidth = 4575;
constexpr int kButtonHeight = 450;
constexpr int kTopRow = 240;
constexpr int kBarLeft = 3000;
constexpr int kBarTop = 7320;
constexpr int kBarHeight = 75;
// The remaining time, to the right of the time bar's end: a line of its large font with room
// to spare at every scale, ending above "Spiel beenden".
constexpr int kCountdownTop = 6600;
constexpr int kCountdownWidth = 2400;
constexpr int kCountdownHeight = 1180;
// The board's number, under the board where the time bar was.
constexpr int kBoardNumberTop = 7440;
// The right column once the turn is over: the solutions panel (at least twenty rows of the
// found-words font) and the buttons below it.
constexpr int kFoundTop = 840;
constexpr int kSearchTop = 1350;
constexpr int kSearchHeight = 480;
constexpr int kSearchWidth = 2400;
// The sort button starts 75 twips right of the search field and takes the rest of the column:
// 10320 + 4575 − 12795 = 2100 twips.
constexpr int kSortLeft = kRightColumn + kSearchWidth + 75;
constexpr int kListTop = 1950;
constexpr int kListHeight = 7200;
// The next-player button moves to the top the freeplay button already stands at, so both use one
// spot.
constexpr int kNextTopAfterTurn = 9360;
constexpr int kWorksheetTop = 9900;
constexpr int kQuitTopAfterTurn = 10740;

// Design colours of the label-buttons: the desktop's menu-bar colour, and for "Freeplay beenden"
// the inactive-border colour on the menu-text colour, in the standard scheme.
const QColor kMenuBar{212, 208, 200};
const QColor kInactiveBorder{212, 208, 200};
const QColor kMenuText{0, 0, 0};
const QColor kWhite{255, 255, 255};
const QColor kBlack{0, 0, 0};
const QColor kOrange{255, 128, 0};
const QColor kRed{255, 0, 0};

// Every placement below goes through this, so all geometry in this file is written in twips.
QRect twips(int left, int top, int width, int height) {
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

// With no background given, the palette's Window colour and the fill setting are left as they
// were.
void setColours(QWidget* widget, const QColor& text, const std::optional<QColor>& background) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, text);
    if (background) {
        p.setColor(QPalette::Window, *background);
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(p);
}

// Changes only the text colour and keeps any background fill.
void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

QString sortCaption(SolutionsModel::Order order) {
    // The caption says what a click does.
    return order == SolutionsModel::Order::Alphabetical ? QStringLiteral("Längste zuerst")
                                                        : QStringLiteral("Alphabetisch");
}

// Any value other than Start or Stop leaves the timer as it is, running or not.
void runTimer(QTimer* timer, Turn::Timer change) {
    if (change == Turn::Timer::Start)
        timer->start();
    else if (change == Turn::Timer::Stop)
        timer->stop();
}

}  // namespace

// m_turn holds the game logic and is built from the context's state, random source and dealer.
frm_main::frm_main(ScreenContext& context)
    : Screen(context, ScreenId::frm_main, QStringLiteral("Pelunar - Spielbrett")),
      m_turn(context.state, context.random, context.dealer) {
    setObjectName(QStringLiteral("frm_main"));
    setClientSizeTwips(15345, 11490);
    // Made again every turn: the background and the companions are drawn once per game.
    setKeepsDrawings(true);
    setBackgroundPicture(QString::fromLatin1(media::kBackgroundBoard));
    design::setFont(this, impactFont(15.75));
    setFocusPolicy(Qt::StrongFocus);
    buildControls();
    // Comes after buildControls, since it changes the fonts of controls made there.
    if (ctx.host.preferences().value(preference::kLargeLetters))
        applyLargeContrast();
}

void frm_main::applyLargeContrast() {
    // The desktop's font scaling shows in its logical resolution (96 dpi at the usual size).
    const QScreen* desktop = QGuiApplication::primaryScreen();
    // 120 dpi gives 1.25; the scale is held between 1 and 2, and is 1 when there is no primary
    // screen.
    const double fontScale = desktop ? qBound(1.0, desktop->logicalDotsPerInch() / 96.0, 2.0) : 1.0;
    for (int index = board::kFirstCell; index <= board::kLastCell; ++index)
        cmd_1[static_cast<std::size_t>(index)]->setLargeContrast(fontScale);
    // The word field holds a third more at most; the list scrolls.
    design::setFont(txt_ausgabe, impactFont(15.75 * qMin(1.3 * fontScale, 1.4)));
    design::setFont(lst_richtigwort, arialFont(12 * 1.4 * fontScale));
    design::setFont(ListView1, arialFont(12 * 1.4 * fontScale));
}

frm_main::~frm_main() = default;

void frm_main::buildControls() {
    for (int row = 1; row <= board::kRows; ++row) {
        for (int column = 0; column < board::kColumns; ++column) {
            // Cells are stored by board index, so cmd_1[10..99] are set before the cursor below
            // reads them.
            const int index = board::zellindex(row, column);
            auto* cell = new LetterCell(index, this);
            cell->setObjectName(QStringLiteral("cmd_1_%1").arg(index));
            design::place(cell, twips(kCellLeft + kCellPitch * column,
                                      kCellTop + kCellPitch * (row - 1), kCellSize, kCellSize));
            connect(cell, &LetterCell::clicked, this, &frm_main::cmd_1_Click);
            cmd_1[static_cast<std::size_t>(index)] = cell;
        }
    }
    // Made only after all 90 cells exist, since its constructor sets their focus and connects
    // them; Space reaches the same handler as a mouse click.
    m_cursor = std::make_unique<CellCursor>(
        cmd_1, [this](int cell) { cmd_1_Click(cell); }, this);

    txt_ausgabe = new QLineEdit(this);
    txt_ausgabe->setObjectName(QStringLiteral("txt_ausgabe"));
    txt_ausgabe->setReadOnly(true);
    txt_ausgabe->setFocusPolicy(Qt::NoFocus);
    design::place(txt_ausgabe, twips(kRightColumn, 4320, kRightWidth, 570));
    {
        // White letters on the near-black of the lists above it.
        QPalette p = txt_ausgabe->palette();
        p.setColor(QPalette::Base, dark_style::kListBase);
        p.setColor(QPalette::Text, kWhite);
        // The frame line is drawn a shade darker than the window colour: as the lists' frame.
        p.setColor(QPalette::Window, dark_style::kFrame.lighter(140));
        txt_ausgabe->setPalette(p);
        design::setTextMargins(txt_ausgabe, QMargins(4, 0, 4, 0));
    }

    auto button = [this](const char* name, const QString& text, int top, const QColor& design) {
        auto* b = new LabelButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        design::place(b, twips(kRightColumn, top, kRightWidth, kButtonHeight));
        b->setDesignColour(design);
        return b;
    };
    cmd_pruefe = button("cmd_pruefe", QStringLiteral("Wort überprüfen"), 5040, kMenuBar);
    txt_reset = button("txt_reset", QStringLiteral("Zurücksetzen"), 5520, kMenuBar);
    cmd_nextPlayer = button("cmd_nextPlayer", QStringLiteral("Nächster Spieler"), 6120, kMenuBar);
    // Below where the solutions list comes at the turn's end, so that it stays put: the second
    // click, which asks to leave, lands where the first did.
    cmd_sende =
        button("cmd_sende", QStringLiteral("Freeplay beenden"), kNextTopAfterTurn, kInactiveBorder);
    lbl_beenden = button("lbl_beenden", QStringLiteral("Spiel beenden"), 7800, kMenuBar);
    cmd_arbeitsblatt =
        button("cmd_arbeitsblatt", QStringLiteral("Arbeitsblatt drucken"), kWorksheetTop, kMenuBar);
    cmd_sortierung = button("cmd_sortierung", sortCaption(SolutionsModel::Order::Alphabetical),
                            kSearchTop, kMenuBar);
    // The helper placed it across the full column; it is placed again to the right of the search
    // field.
    design::place(cmd_sortierung, twips(kSortLeft, kSearchTop,
                                        kRightColumn + kRightWidth - kSortLeft, kSearchHeight));
    cmd_sortierung->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The sort button appears with the solutions panel, the worksheet button when an Outcome sets
    // worksheetButton.
    cmd_arbeitsblatt->hide();
    cmd_sortierung->hide();
    {
        QPalette p = cmd_sende->palette();
        p.setColor(QPalette::Window, kMenuText);
        cmd_sende->setPalette(p);
        cmd_sende->setAutoFillBackground(true);
    }
    // The caption carries a player's name as typed.
    cmd_nextPlayer->setTextFormat(Qt::PlainText);
    cmd_nextPlayer->hide();
    cmd_sende->hide();
    connect(cmd_pruefe, &LabelButton::clicked, this, &frm_main::cmd_pruefe_Click);
    connect(txt_reset, &LabelButton::clicked, this, &frm_main::txt_reset_Click);
    connect(cmd_nextPlayer, &LabelButton::clicked, this, &frm_main::cmd_nextPlayer_Click);
    connect(cmd_sende, &LabelButton::clicked, this, &frm_main::cmd_sende_Click);
    connect(lbl_beenden, &LabelButton::clicked, this, &frm_main::lbl_beenden_Click);
    connect(cmd_arbeitsblatt, &LabelButton::clicked, this, &frm_main::cmd_arbeitsblatt_Click);
    connect(cmd_sortierung, &LabelButton::clicked, this, &frm_main::cmd_sortierung_Click);

    // The words found this turn, added through draw's foundWord; without focus or selection it
    // leaves the keys with the board.
    lst_richtigwort = new QListWidget(this);
    lst_richtigwort->setObjectName(QStringLiteral("lst_richtigwort"));
    design::setFont(lst_richtigwort, arialFont(12));
    lst_richtigwort->setFocusPolicy(Qt::NoFocus);
    lst_richtigwort->setSelectionMode(QAbstractItemView::NoSelection);
    design::place(lst_richtigwort, twips(kRightColumn, 840, kRightWidth, 2550));
    dark_style::darkList(lst_richtigwort);

    // The solutions panel, shown once the turn is over. The list has the found words' font.
    ListView1 = new SolutionsView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    design::setFont(ListView1, arialFont(12));
    design::place(ListView1, twips(kRightColumn, kListTop, kRightWidth, kListHeight));
    // Found solutions keep their pure red on the near-black.
    dark_style::darkList(ListView1);
    dark_style::darkHeader(ListView1->header());
    ListView1->hide();
    connect(ListView1, &SolutionsView::rowPressed, this, &frm_main::ListView1_MouseDown);

    lbl_gefunden = new PlainLabel(this);
    lbl_gefunden->setObjectName(QStringLiteral("lbl_gefunden"));
    design::place(lbl_gefunden, twips(kRightColumn, kFoundTop, kRightWidth, kButtonHeight));
    setColours(lbl_gefunden, kWhite, std::nullopt);
    lbl_gefunden->hide();

    txt_suche = new QLineEdit(this);
    txt_suche->setObjectName(QStringLiteral("txt_suche"));
    txt_suche->setPlaceholderText(QStringLiteral("Wort suchen"));
    txt_suche->setClearButtonEnabled(true);
    design::setFont(txt_suche, arialFont(12));
    design::place(txt_suche, twips(kRightColumn, kSearchTop, kSearchWidth, kSearchHeight));
    {
        QPalette p = txt_suche->palette();
        p.setColor(QPalette::Base, dark_style::kListBase);
        p.setColor(QPalette::Text, kWhite);
        p.setColor(QPalette::PlaceholderText, dark_style::kListText.darker(130));
        p.setColor(QPalette::Window, dark_style::kFrame.lighter(140));
        txt_suche->setPalette(p);
        design::setTextMargins(txt_suche, QMargins(4, 0, 4, 0));
    }
    txt_suche->hide();
    connect(txt_suche, &QLineEdit::textChanged, this, &frm_main::txt_suche_Change);

    auto label = [this](const char* name, const QString& text, QRect geometry, const QColor& fg,
                        const std::optional<QColor>& bg) {
        auto* l = new PlainLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        design::place(l, geometry);
        setColours(l, fg, bg);
        return l;
    };
    cmd_aufloesen = label("cmd_aufloesen", QStringLiteral("Auflösen"), twips(120, 7800, 1800, 450),
                          kWhite, std::nullopt);
    cmd_aufloesen->hide();
    lbl_ereignis = label("lbl_ereignis", QString(), twips(120, 840, 2775, 1575), kWhite, kBlack);
    lbl_ereignis->setAlignment(Qt::AlignCenter);
    lbl_ereignis->setWordWrap(true);
    // Stays hidden; draw writes the feedback seconds into it.
    Label1 = label("Label1", QStringLiteral("0"), twips(120, 8400, 600, 450), kWhite, std::nullopt);
    Label1->hide();
    // Orange text on orange fill, so it shows as a plain bar whose width draw sets.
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
    lbl_name->setTextFormat(Qt::PlainText);
    lbl_punktez = label("lbl_punktez", QStringLiteral("Aktuelle Punktzahl:"),
                        twips(kRightColumn, kTopRow, 2775, kButtonHeight), kWhite, std::nullopt);
    lbl_punkte = label("lbl_punkte", QStringLiteral("0"),
                       twips(13095, kTopRow, 1800, kButtonHeight), kWhite, std::nullopt);
    pct_spielfiguren =
        label("pct_spielfiguren", QString(), twips(120, 2640, 2775, 4575), kWhite, std::nullopt);
    pct_spielfiguren->setScaledContents(true);
    // Hidden; they hold the remaining minutes and seconds as text, set by load and draw.
    lbl_minuten = label("lbl_minuten", QStringLiteral("1"), twips(2895, 8400, 450, 450), kWhite,
                        std::nullopt);
    lbl_minuten->hide();
    lbl_sekunden = label("lbl_sekunden", QStringLiteral("10"), twips(3345, 8400, 450, 450), kWhite,
                         std::nullopt);
    lbl_sekunden->hide();
    lbl_restzeit = label("lbl_restzeit", QString(),
                         twips(kRightColumn, kCountdownTop, kCountdownWidth, kCountdownHeight),
                         kWhite, std::nullopt);
    design::setFont(lbl_restzeit, impactFont(36));
    lbl_restzeit->setTextFormat(Qt::PlainText);
    lbl_restzeit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbl_restzeit->hide();
    // Hidden until an Outcome gives a board caption.
    lbl_brettnr = label(
        "lbl_brettnr", QString(),
        twips(kBarLeft, kBoardNumberTop, static_cast<int>(TurnClock::kBarWidth), kButtonHeight),
        kWhite, std::nullopt);
    lbl_brettnr->setAlignment(Qt::AlignCenter);
    lbl_brettnr->setTextFormat(Qt::PlainText);
    lbl_brettnr->hide();

    // Key presses on these controls go through eventFilter to the board instead of the control.
    for (QWidget* w : {static_cast<QWidget*>(txt_ausgabe), static_cast<QWidget*>(lst_richtigwort),
                       static_cast<QWidget*>(ListView1)}) {
        w->installEventFilter(this);
    }

    // Timers are made stopped; load, tick_Timer1 and the Outcomes start them.
    auto timer = [this](const char* name, int interval, void (frm_main::*tick)()) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        connect(t, &QTimer::timeout, this, tick);
        return t;
    };
    // 10 ms for the deferred start and each shuffle frame, 2000 ms for the length of the shuffle,
    // 100 ms for the clock, 1000 ms for feedback seconds, 400 ms between reveal ticks.
    Timer1 = timer("Timer1", 10, &frm_main::tick_Timer1);
    tmr_fakemischen = timer("tmr_fakemischen", 10, &frm_main::tick_fakemischen);
    tmr_fakemischstop = timer("tmr_fakemischstop", 2000, &frm_main::tick_fakemischstop);
    tmr_spielzeit = timer("tmr_spielzeit", 100, &frm_main::tick_spielzeit);
    tmr_ereignis = timer("tmr_ereignis", 1000, &frm_main::tick_ereignis);
    tmr_anzeigen = timer("tmr_anzeigen", 400, &frm_main::tick_anzeigen);
}

void frm_main::load() {
    // The loading screen stays up while the dictionary opens and until the first Timer1 tick
    // closes it.
    ctx.host.show(ScreenId::frm_lade);
    // index reports through opened whether the dictionary could be read.
    data::Status opened = data::Status::success();
    m_adodc1 = ctx.words.index(dictionaryName(ctx.state.sprache), opened);
    // On failure the Turn is never opened and Timer1 never started.
    if (!opened) {
        dictionaryFailed(opened.error());
        return;
    }

    // The opening carries the text of each label for this turn.
    const Turn::Opening opening = m_turn.open();
    lbl_minuten->setText(opening.minuten);
    lbl_sekunden->setText(opening.sekunden);
    // Freeplay shows its end button from the start and has no time bar.
    if (opening.freeplay) {
        cmd_sende->show();
        lbl_progressbar->hide();
    }
    if (opening.countdown) {
        lbl_restzeit->setText(opening.countdown->text);
        // Urgent time is shown in red.
        setTextColour(lbl_restzeit, opening.countdown->urgent ? kRed : kWhite);
        lbl_restzeit->show();
    }
    lbl_name->setText(opening.name);
    lbl_rundenzahl->setText(opening.round);
    lbl_punkte->setText(opening.points);
    // A missing or unreadable picture leaves the box empty.
    if (!opening.picture.isEmpty())
        showPicture(pct_spielfiguren, opening.picture);

    // Dealing waits for the first tick, 10 ms on, instead of running inside load.
    Timer1->start();
}

void frm_main::leave() {
    // Stops all six timers, so no tick reaches the Turn after the screen is left.
    for (QTimer* t :
         {Timer1, tmr_fakemischen, tmr_fakemischstop, tmr_spielzeit, tmr_ereignis, tmr_anzeigen}) {
        t->stop();
    }
}

void frm_main::dictionaryFailed(const QString& reason) {
    // Set first, so a Timer1 tick still queued then does nothing.
    m_failed = true;
    leave();
    // The loading screen goes before the message box, which has no parent window.
    ctx.host.close(ScreenId::frm_lade);
    MsgRequest request;
    request.title = QStringLiteral("Wörterbuch nicht lesbar");
    request.text = QStringLiteral(
                       "Das Wörterbuch „%1.mdb“ konnte nicht geöffnet werden.\n%2\n\n"
                       "Das Spiel kehrt zum Hauptmenü zurück; die Spielstände bleiben "
                       "erhalten.")
                       .arg(dictionaryName(ctx.state.sprache), reason);
    request.icon = MsgIcon::Exclamation;
    ctx.messages.ask(nullptr, request);
    // The menu is shown before this screen closes.
    ctx.host.show(ScreenId::frm_anleitung);
    ctx.host.close(ScreenId::frm_main);
}

bool frm_main::inDictionary(const QString& word) {
    // False when the index did not open; the word is passed on as UTF-8.
    return m_adodc1 && m_adodc1->contains(word.toStdString());
}

// ---- drawing ----

void frm_main::draw(const Turn::Outcome& outcome) {
    // Each part of the Outcome is applied only when set; an unset part leaves its control as it
    // was.
    if (outcome.letters) {
        for (int index = board::kFirstCell; index <= board::kLastCell; ++index) {
            cmd_1[static_cast<std::size_t>(index)]->setText(
                QString(QLatin1Char(m_turn.shownLetter(index))));
        }
    }
    if (outcome.looks) {
        for (int index = board::kFirstCell; index <= board::kLastCell; ++index) {
            cmd_1[static_cast<std::size_t>(index)]->setLook(m_turn.look(index));
        }
    }
    if (outcome.foundWord)
        lst_richtigwort->addItem(*outcome.foundWord);
    if (!outcome.markFound.empty()) {
        for (int entry : outcome.markFound) ListView1->solutions().markFound(entry);
        lbl_gefunden->setText(ListView1->solutions().foundText());
    }
    if (outcome.points)
        lbl_punkte->setText(*outcome.points);
    if (outcome.message)
        lbl_ereignis->setText(*outcome.message);
    if (outcome.feedbackSeconds)
        Label1->setText(*outcome.feedbackSeconds);
    // The three timers get their change on every draw; an Outcome that carries neither Start nor
    // Stop leaves them as they run.
    runTimer(tmr_ereignis, outcome.feedback);
    runTimer(tmr_spielzeit, outcome.clock);
    runTimer(tmr_anzeigen, outcome.reveal);
    if (outcome.barWidth)
        design::resize(lbl_progressbar, QSize(qRound(*outcome.barWidth / 15.0), tw(kBarHeight)));
    if (outcome.minuten)
        lbl_minuten->setText(*outcome.minuten);
    if (outcome.sekunden)
        lbl_sekunden->setText(*outcome.sekunden);
    if (outcome.countdown) {
        lbl_restzeit->setText(outcome.countdown->text);
        setTextColour(lbl_restzeit, outcome.countdown->urgent ? kRed : kWhite);
        lbl_restzeit->setAccessibleDescription(outcome.countdown->text);
    }
    // Only when both parts come: "0" and "07" make 7 seconds.
    if (outcome.minuten && outcome.sekunden)
        announceRemaining(outcome.minuten->toInt() * 60 + outcome.sekunden->toInt());
    // The countdown shows and hides together with the time bar.
    if (outcome.barVisible) {
        lbl_progressbar->setVisible(*outcome.barVisible);
        lbl_restzeit->setVisible(*outcome.barVisible);
    }
    if (outcome.nextPlayerVisible)
        cmd_nextPlayer->setVisible(*outcome.nextPlayerVisible);
    // The solutions panel is laid out by the same code as the Auflösen handler.
    if (outcome.showSolutions)
        cmd_aufloesen_Click();
    if (outcome.playButtons) {
        cmd_pruefe->setVisible(*outcome.playButtons);
        txt_reset->setVisible(*outcome.playButtons);
    }
    if (outcome.nextPlayerCaption)
        cmd_nextPlayer->setText(*outcome.nextPlayerCaption);
    if (outcome.boardCaption) {
        lbl_brettnr->setText(*outcome.boardCaption);
        lbl_brettnr->show();
    }
    if (outcome.worksheetButton)
        cmd_arbeitsblatt->setVisible(*outcome.worksheetButton);
    if (outcome.word) {
        txt_ausgabe->setText(*outcome.word);
        // wordOffBoard marks a typed text that no chain spells.
        showWordOnBoard(txt_ausgabe, QPalette::Text, outcome.wordOffBoard);
    }
}

void frm_main::announceRemaining(int seconds) {
    // A screen reader is told the last ten seconds, one by one, by the countdown's name.
    QString name = QStringLiteral("Restzeit");
    // 61 seconds keeps the plain name, 7 gives "noch 7 Sekunden", and 0 or less says the time is
    // up.
    if (seconds == 1)
        name = QStringLiteral("Restzeit: noch 1 Sekunde");
    else if (seconds > 1 && seconds <= 10)
        name = QStringLiteral("Restzeit: noch %1 Sekunden").arg(seconds);
    else if (seconds <= 0)
        name = QStringLiteral("Restzeit: die Zeit ist um");
    lbl_restzeit->setAccessibleName(name);
}

// ---- start-up and shuffle show ----

void frm_main::tick_Timer1() {
    // A further tick before the stop takes effect, or any tick after the dictionary failed, does
    // nothing.
    if (m_started || m_failed)
        return;
    m_started = true;
    Timer1->stop();
    // The letters are dealt before solving; the solutions are kept for the worksheet button.
    draw(m_turn.deal());
    m_solutions = m_turn.solve(*m_adodc1);
    ListView1->solutions().setSolutions(m_solutions);
    lbl_gefunden->setText(ListView1->solutions().foundText());
    ctx.host.close(ScreenId::frm_lade);
    // The loading screen closes only now that the board is drawn.
    ctx.host.show(ScreenId::frm_main);
    // The keyboard plays the board from the start.
    setFocus(Qt::OtherFocusReason);
    // Shuffle frames come every 10 ms until tmr_fakemischstop fires after 2000 ms.
    tmr_fakemischen->start();
    tmr_fakemischstop->start();
}

void frm_main::tick_fakemischen() {
    draw(m_turn.shuffle());
}

void frm_main::tick_fakemischstop() {
    // Both stop here; tmr_fakemischstop would otherwise fire again every two seconds.
    tmr_fakemischen->stop();
    tmr_fakemischstop->stop();
    draw(m_turn.endShuffle());
}

// ---- selection, check and keys ----

void frm_main::cmd_1_Click(int index) {
    draw(m_turn.clickCell(index));
}

void frm_main::txt_reset_Click() {
    draw(m_turn.clearSelection());
}

void frm_main::cmd_pruefe_Click() {
    draw(m_turn.check([this](const QString& word) { return inDictionary(word); }));
}

void frm_main::Form_KeyDown(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    const int code = virtualKeyCode(qtKey, modifiers);
    // The check and clear keys go to the Turn even when they are arrow keys or Space, which the
    // cursor would otherwise take first.
    const bool shortcut =
        code != vk::kNone && (code == ctx.state.taste_pruefen || code == ctx.state.taste_loeschen);
    // Once the turn is over the cursor no longer moves, and every key goes to the Turn.
    if (!shortcut && !zug_beendet() && m_cursor->key(qtKey, modifiers))
        return;
    Turn::KeyPress press{code, text, modifiers.testFlag(Qt::ControlModifier)};
    draw(m_turn.press(press, [this](const QString& word) { return inDictionary(word); }));
}

bool frm_main::focusNextPrevChild(bool next) {
    QWidget* focused = focusWidget();
    // No focus at all, the screen itself or any letter cell counts as the board.
    const bool onBoard = !focused || focused == this || qobject_cast<LetterCell*>(focused);
    // Tab with two or more chains for the typed text picks the next chain; Shift+Tab and every
    // other case move the focus as usual.
    if (next && onBoard && m_turn.typed().chainCount() > 1) {
        draw(m_turn.cycleChain());
        return true;
    }
    return Screen::focusNextPrevChild(next);
}

void frm_main::keyPressEvent(QKeyEvent* event) {
    Form_KeyDown(event->key(), event->modifiers(), event->text());
    // Accepted so that the key is not passed on to a parent widget.
    event->accept();
}

bool frm_main::eventFilter(QObject* watched, QEvent* event) {
    // The board sees key presses before the control that has the focus; once the turn is over
    // the solutions list takes its own keys.
    if (event->type() == QEvent::KeyPress && !(watched == ListView1 && zug_beendet())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        Form_KeyDown(key->key(), key->modifiers(), key->text());
        // Returning true keeps the key from the watched control.
        return true;
    }
    return Screen::eventFilter(watched, event);
}

// ---- feedback, clock and end of turn ----

void frm_main::tick_ereignis() {
    draw(m_turn.feedbackTick());
}

void frm_main::tick_spielzeit() {
    draw(m_turn.clockTick());
}

void frm_main::cmd_aufloesen_Click() {
    // Also reached from draw when an Outcome sets showSolutions.
    lst_richtigwort->hide();
    // The solutions panel takes the right column: the word field goes, the buttons move below
    // the list.
    txt_ausgabe->hide();
    lbl_gefunden->show();
    txt_suche->show();
    cmd_sortierung->show();
    ListView1->show();
    // "Freeplay beenden" stands there from the start: it stays under the pointer that clicked it.
    design::move(cmd_nextPlayer, QPoint(tw(kRightColumn), tw(kNextTopAfterTurn)));
    design::move(lbl_beenden, QPoint(tw(kRightColumn), tw(kQuitTopAfterTurn)));
}

void frm_main::cmd_nextPlayer_Click() {
    ctx.host.neuladen();
}

void frm_main::cmd_sende_Click() {
    // The first step is always drawn; the question comes only when the Outcome asks for it.
    const Turn::Outcome outcome = m_turn.endFreeplay();
    draw(outcome);
    if (!outcome.askFreeplayEnd)
        return;
    MsgRequest request;
    request.title = QStringLiteral("Freeplay beenden");
    request.text = QStringLiteral(
        "Wollen Sie das Freeplay-Spiel wirklich beenden und zum Hauptmenü zurückkehren?");
    request.buttons = MsgButtons::YesNo;
    // Yes is preselected, so Return confirms.
    request.defaultButton = MsgAnswer::Yes;
    if (ctx.messages.ask(this, request) != MsgAnswer::Yes)
        return;
    // Only leaveToMenu sends the player to the menu; otherwise the screen stays as drawn.
    if (m_turn.confirmFreeplayEnd().leaveToMenu) {
        ctx.host.show(ScreenId::frm_anleitung);
        ctx.host.close(ScreenId::frm_main);
    }
}

void frm_main::lbl_beenden_Click() {
    // The program quits only on Yes; any other answer keeps the game going.
    if (ctx.messages.ask(this, quitGameQuestion()) == MsgAnswer::Yes)
        ctx.host.quit();
}

void frm_main::closeEvent(QCloseEvent* event) {
    // The window's close button asks like "Spiel beenden": a turn's points must not be lost
    // by a slip of the mouse.
    event->ignore();
    lbl_beenden_Click();
}

// ---- solutions ----

void frm_main::ListView1_MouseDown(int row) {
    // The model turns the pressed row into a solution entry, and the Turn's Outcome for it is
    // drawn.
    draw(m_turn.showSolution(ListView1->solutions().press(row)));
}

void frm_main::txt_suche_Change() {
    // Filters on every change of the text, together with the board's language.
    ListView1->solutions().setFilter(txt_suche->text(), m_turn.language());
}

void frm_main::cmd_sortierung_Click() {
    SolutionsModel& model = ListView1->solutions();
    // The two orders toggle: Alphabetical goes to LongestFirst, and the caption then reads
    // "Alphabetisch", the order a further click gives.
    const auto order = model.order() == SolutionsModel::Order::Alphabetical
                           ? SolutionsModel::Order::LongestFirst
                           : SolutionsModel::Order::Alphabetical;
    model.setOrder(order);
    cmd_sortierung->setText(sortCaption(order));
}

void frm_main::cmd_arbeitsblatt_Click() {
    // Uses the solutions kept at the deal, with this turn's board number and language.
    printWorksheet(ctx, this, Worksheet::of(m_turn.boardNumber(), m_turn.language(), m_solutions));
}

void frm_main::tick_anzeigen() {
    // Each 400 ms tick moves the reveal on by one Turn call.
    draw(m_turn.revealTick());
}
