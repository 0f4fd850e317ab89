#include "app/frm_anleitung.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <cmath>
#include <memory>

#include "classgame/frm_klassenspiel.h"
#include "editor/kennwort.h"
#include "state/mdl_variable.h"
#include "ui/accessible_names.h"
#include "ui/dark_style.h"
#include "ui/fonts.h"
#include "ui/intro_widget.h"
#include "ui/label_button.h"
#include "ui/media_names.h"
#include "ui/message_boxes.h"
#include "ui/plain_label.h"
#include "ui/rtf_reader.h"
#include "ui/screen_host.h"
#include "ui/screen_scaler.h"

namespace {

// Geometry in twips.
constexpr int kMenuLeft = 900;
constexpr int kMenuTop = 3000;
constexpr int kMenuStep = 1050;
constexpr int kTrackLeft = 2400;
constexpr int kTrackTop = 11010;
constexpr int kTrackWidth = 12750;
constexpr int kTrackHeight = 240;
constexpr int kFuseInset = 45;

// The instructions are a few kilobytes. A far larger file is not ours (or is damaged): laying it
// out would hold up the start for minutes, so it is refused without being read.
constexpr qint64 kMaxInstructionsBytes = 2 * 1024 * 1024;

// Keys that end the intro, besides a click anywhere on it.
bool endsIntro(int qtKey) {
    return qtKey == Qt::Key_Escape || qtKey == Qt::Key_Space || qtKey == Qt::Key_Return ||
           qtKey == Qt::Key_Enter;
}

}  // namespace

frm_anleitung::frm_anleitung(ScreenContext& context)
    : Screen(context, ScreenId::frm_anleitung, QStringLiteral("Pelunar - Spielanleitung")) {
    setObjectName(QStringLiteral("frm_anleitung"));
    setClientSizeTwips(15345, 11490);
    setBackgroundPicture(QString::fromLatin1(media::kBackgroundMenu));

    buildIntro();
    if (!ctx.menuAfterFirstFrame)
        buildMenu();
}

void frm_anleitung::buildIntro() {
    swf1 = new IntroWidget(this);
    swf1->setObjectName(QStringLiteral("swf1"));
    design::place(swf1, 0, 0, designSize().width(), tw(10920));

    // Its text comes with the menu entries (buildMenu): the first frame has no text.
    RichTextBox1 = new PlainLabel(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    design::place(RichTextBox1, tw(120), tw(10950), tw(2160), tw(420));
    RichTextBox1->setCursor(Qt::PointingHandCursor);

    Label1 = new PlainLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAutoFillBackground(true);
    QPalette track = Label1->palette();
    track.setColor(QPalette::Window, QColor(64, 64, 64));
    Label1->setPalette(track);
    design::place(Label1, tw(kTrackLeft), tw(kTrackTop), tw(kTrackWidth), tw(kTrackHeight));

    pct_lunte = new PlainLabel(this);
    pct_lunte->setObjectName(QStringLiteral("pct_lunte"));
    pct_lunte->setAutoFillBackground(true);
    QPalette fuse = pct_lunte->palette();
    fuse.setColor(QPalette::Window, QColor(255, 128, 0));
    pct_lunte->setPalette(fuse);
    m_lunteWidth = kTrackWidth - 2 * kFuseInset;
    design::place(pct_lunte, tw(kTrackLeft + kFuseInset), tw(kTrackTop + kFuseInset),
                  tw(static_cast<int>(m_lunteWidth)), tw(kTrackHeight - 2 * kFuseInset));

    // A click anywhere on the intro ends it: the animation, the skip box, the fuse and its track.
    for (QWidget* part : {static_cast<QWidget*>(swf1), static_cast<QWidget*>(RichTextBox1),
                          static_cast<QWidget*>(Label1), static_cast<QWidget*>(pct_lunte)}) {
        part->installEventFilter(this);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &frm_anleitung::tick_Timer1);
}

void frm_anleitung::buildMenu() {
    if (ctx.waitForFonts)
        ctx.waitForFonts();
    const QFont menuFont = impactFont(27.75);
    int y = kMenuTop;
    auto entry = [&](const char* name, const QString& text) {
        auto* button = new LabelButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        design::setFont(button, menuFont);
        design::placeFitted(button, QPoint(tw(kMenuLeft), tw(y)));
        y += kMenuStep;
        return button;
    };
    txt_start = entry("txt_start", QStringLiteral("Spiel starten"));
    cmd_high = entry("cmd_high", QStringLiteral("Highscore"));
    cmd_db = entry("cmd_db", QStringLiteral("Creator-Mode"));
    cmd_klasse = entry("cmd_klasse", QStringLiteral("Klassenspiel"));
    txt_ende = entry("txt_ende", QStringLiteral("Spiel beenden"));

    // For the projector: full screen on every screen, as F11 does anywhere.
    cmd_vollbild = new LabelButton(QStringLiteral("Vollbild an/aus (F11)"), this);
    cmd_vollbild->setObjectName(QStringLiteral("cmd_vollbild"));
    design::setFont(cmd_vollbild, impactFont(15.75));
    design::placeFitted(cmd_vollbild, QPoint(tw(kMenuLeft), tw(kMenuTop + 5 * kMenuStep + 150)));

    rtbAnleitung = new QTextBrowser(this);
    rtbAnleitung->setObjectName(QStringLiteral("rtbAnleitung"));
    rtbAnleitung->setReadOnly(true);
    rtbAnleitung->setOpenLinks(false);
    // Inside the instructions panel of the background picture, which shows through.
    design::place(rtbAnleitung, tw(7830), tw(450), tw(7230), tw(10200));
    rtbAnleitung->setFrameShape(QFrame::NoFrame);
    rtbAnleitung->viewport()->setAutoFillBackground(false);
    dark_style::darkScrollBars(rtbAnleitung);
    // The instructions view may hold the keyboard focus; the keys that end the intro reach the
    // screen first.
    rtbAnleitung->installEventFilter(this);

    connect(txt_start, &LabelButton::clicked, this, &frm_anleitung::txt_start_Click);
    connect(cmd_high, &LabelButton::clicked, this, &frm_anleitung::cmd_high_Click);
    connect(cmd_db, &LabelButton::clicked, this, &frm_anleitung::cmd_db_Click);
    connect(cmd_klasse, &LabelButton::clicked, this, &frm_anleitung::cmd_klasse_Click);
    connect(txt_ende, &LabelButton::clicked, this, &frm_anleitung::txt_ende_Click);
    connect(cmd_vollbild, &LabelButton::clicked, this, &frm_anleitung::cmd_vollbild_Click);
}

void frm_anleitung::afterFirstFrame() {
    if (txt_start)
        return;
    buildMenu();
    loadMenu();
    // Shown only now: made after the window appeared, children would stay hidden.
    for (QWidget* made : {static_cast<QWidget*>(txt_start), static_cast<QWidget*>(cmd_high),
                          static_cast<QWidget*>(cmd_db), static_cast<QWidget*>(cmd_klasse),
                          static_cast<QWidget*>(txt_ende), static_cast<QWidget*>(cmd_vollbild),
                          static_cast<QWidget*>(rtbAnleitung)}) {
        made->show();
    }
    accessibility::applyNames(this);
}

void frm_anleitung::openFromMenu(ScreenId id) {
    ctx.host.show(id);
    // A screen whose load failed (the highscore list without a readable file) has reported it,
    // brought the menu back and closed itself: the menu then stays.
    if (ctx.host.find(id))
        ctx.host.hide(ScreenId::frm_anleitung);
}

void frm_anleitung::txt_start_Click() {
    openFromMenu(ScreenId::frm_einstellungen);
}

void frm_anleitung::cmd_high_Click() {
    openFromMenu(ScreenId::frm_highscore);
}

void frm_anleitung::cmd_db_Click() {
    openFromMenu(ScreenId::frm_login);
}

void frm_anleitung::cmd_klasse_Click() {
    // Nothing of the class lesson works on this computer: say what is missing instead of
    // offering a choice that cannot work.
    const lesson::LessonReadiness ready = frm_klassenspiel::readinessOf(ctx);
    if (!ready.canLead && !ready.canJoin) {
        MsgRequest request;
        request.title = QStringLiteral("Klassenspiel");
        request.text = ready.explanation;
        request.icon = MsgIcon::Information;
        ctx.messages.ask(this, request);
        return;
    }
    openFromMenu(ScreenId::frm_klassenspiel);
}

void frm_anleitung::txt_ende_Click() {
    ctx.host.quit();
}

void frm_anleitung::cmd_vollbild_Click() {
    ctx.host.setFullScreen(!ctx.host.fullScreen());
}

void frm_anleitung::load() {
    m_lunteBreite = static_cast<int>(m_lunteWidth);
    swf1->start();
    QPalette skip = RichTextBox1->palette();
    skip.setColor(QPalette::WindowText, QColor(255, 255, 255));
    RichTextBox1->setPalette(skip);
    if (txt_start)
        loadMenu();
    ctx.state.menuLoaded(loadPasswordRecord(ctx.dataFolder));
    raiseIntro();
    Timer1->start();
}

void frm_anleitung::loadMenu() {
    for (LabelButton* entry : {txt_start, cmd_high, cmd_db, cmd_klasse, txt_ende, cmd_vollbild})
        entry->setTextColour(QColor(255, 255, 255));
    RichTextBox1->setText(QStringLiteral("SKIP INTRO"));
    design::setFont(RichTextBox1, impactFont(12));
    loadInstructions();
    raiseIntro();
}

void frm_anleitung::raiseIntro() {
    for (QWidget* part : {static_cast<QWidget*>(swf1), static_cast<QWidget*>(RichTextBox1),
                          static_cast<QWidget*>(Label1), static_cast<QWidget*>(pct_lunte)}) {
        part->raise();
    }
}

void frm_anleitung::leave() {
    Timer1->stop();
    swf1->stop();
}

void frm_anleitung::loadInstructions() {
    design::setFont(rtbAnleitung, impactFont(12));
    QPalette p = rtbAnleitung->palette();
    p.setColor(QPalette::Text, QColor(255, 255, 255));
    p.setColor(QPalette::Base, Qt::transparent);
    rtbAnleitung->setPalette(p);
    // The instructions at design size; the view shows them at the screen's scale.
    auto instructions = std::make_unique<QTextDocument>();
    instructions->setDefaultFont(impactFont(12));
    const auto plain = [&instructions](const QString& text) {
        instructions->clear();
        instructions->setPlainText(text);
    };
    QFile file(ctx.programFile(QString::fromLatin1(media::kInstructions)));
    if (!file.open(QIODevice::ReadOnly)) {
        plain(QStringLiteral("Die Spielanleitung (anleitung.rtf) wurde nicht gefunden."));
    } else if (file.size() > kMaxInstructionsBytes || !readRtf(file.readAll(), *instructions)) {
        plain(QStringLiteral("Die Spielanleitung (anleitung.rtf) konnte nicht gelesen werden."));
    }
    design::setDocument(rtbAnleitung, std::move(instructions));
    // Reading starts at the top.
    rtbAnleitung->moveCursor(QTextCursor::Start);
    rtbAnleitung->verticalScrollBar()->setValue(0);
}

void frm_anleitung::tick_Timer1() {
    if (m_introEnded)
        return;
    ++m_lunteTicks;
    m_lunteWidth = std::max(0.0, m_lunteWidth - m_lunteBreite / 850.0);
    design::resize(pct_lunte, QSize(tw(static_cast<int>(std::lround(m_lunteWidth))),
                                    tw(kTrackHeight - 2 * kFuseInset)));
    if (m_lunteTicks == kIntroTicks)
        endIntro();
}

void frm_anleitung::RichTextBox1_Click() {
    endIntro();
}

void frm_anleitung::endIntro() {
    m_introEnded = true;
    swf1->hide();
    swf1->stop();
    RichTextBox1->hide();
    Timer1->stop();
    Label1->hide();
    pct_lunte->hide();
    // The rest of a quick multi-click on the intro must not land on the menu entries below it.
    controlsUncovered();
}

bool frm_anleitung::introKey(int qtKey) {
    if (m_introEnded || !endsIntro(qtKey))
        return false;
    endIntro();
    return true;
}

void frm_anleitung::keyPressEvent(QKeyEvent* event) {
    if (introKey(event->key())) {
        event->accept();
        return;
    }
    Screen::keyPressEvent(event);
}

bool frm_anleitung::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == rtbAnleitung &&
        introKey(static_cast<QKeyEvent*>(event)->key())) {
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched != rtbAnleitung &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !m_introEnded) {
        RichTextBox1_Click();
        return true;
    }
    return Screen::eventFilter(watched, event);
}

void frm_anleitung::neuladen() {
    ctx.host.close(ScreenId::frm_main);
    ctx.state.clearTurnData();
    if (ctx.state.gameOver()) {
        ctx.host.show(ScreenId::frm_sieger);
        ctx.state.endGame();
    } else {
        // Loading the board prepares the next turn behind the loading screen; the board shows
        // itself when it is ready.
        ctx.host.load(ScreenId::frm_main);
    }
}
