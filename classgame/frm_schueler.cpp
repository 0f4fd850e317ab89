/*
 * The pupil's side of the class game: joining a lesson by code, computer and name, waiting in the
 * class list, playing each turn's board and reading the solutions between turns and at the end.
 * The widgets of all four pages live on this one screen, and showPage only switches which of them
 * are visible. Once a join succeeds, tmr_stunde calls tick_stunde every 100 ms, which polls the
 * lesson and lets refresh pick the page from the phase the client reports, showing each new
 * verdict as feedback. Clicks and keys build the word through m_entry, and the check sends it to
 * the teacher's computer, which judges it. backToMenu runs at most once, guarded by m_left.
 */
#include "classgame/frm_schueler.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <algorithm>

#include "classgame/frm_klassenspiel.h"
#include "classgame/lesson_widgets.h"
#include "game/board.h"
#include "game/letter_cell_widget.h"
#include "lesson/lesson_network.h"
#include "lesson/lesson_text.h"
#include "lesson/protocol.h"
#include "lesson/turn_results.h"
#include "setup/virtual_keys.h"
#include "state/mdl_variable.h"
#include "ui/fonts.h"
#include "ui/label_button.h"
#include "ui/media_names.h"
#include "ui/message_boxes.h"
#include "ui/screen_host.h"
#include "ui/screen_scaler.h"
#include "ui/sound.h"

namespace {

constexpr int kTickMs = 100;
// How many ticks a feedback message stays before refresh clears it: a period of 3 seconds gives 3
// * 1000 / 100 = 30 ticks.
constexpr int kFeedbackTicks = FeedbackPeriod::kSeconds * 1000 / kTickMs;

// Builds a join field with the given object name, a 16-point font and a place in design
// coordinates.
QLineEdit* field(QWidget* parent, const char* name, const QRect& rect) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    design::setFont(edit, impactFont(16));
    design::place(edit, rect);
    return edit;
}

}  // namespace

// Every page's widgets are made here at once; showPage decides later which of them are visible.
frm_schueler::frm_schueler(ScreenContext& context)
    : Screen(context, ScreenId::frm_schueler, QStringLiteral("Pelunar - Klassenspiel")) {
    setObjectName(QStringLiteral("frm_schueler"));
    setClientSizeTwips(15345, 11490);
    setBackgroundPicture(QLatin1String(media::kBackgroundLesson));
    using namespace lesson_widgets;

    lbl_titel = label(this, "lbl_titel", 36, QRect(60, 40, 900, 90));
    lbl_titel->setText(QStringLiteral("Klassenspiel beitreten"));
    lbl_code = label(this, "lbl_code", 16, QRect(160, 180, 300, 40));
    lbl_code->setText(QStringLiteral("Code der Stunde:"));
    txt_code = field(this, "txt_code", QRect(470, 180, 200, 40));
    // A lesson code has at most six characters.
    txt_code->setMaxLength(6);
    lbl_rechner = label(this, "lbl_rechner", 16, QRect(160, 240, 300, 40));
    lbl_rechner->setText(QStringLiteral("Rechner (wie an der Tafel):"));
    txt_rechner = field(this, "txt_rechner", QRect(470, 240, 340, 40));
    lbl_name = label(this, "lbl_name", 16, QRect(160, 300, 300, 40));
    lbl_name->setText(QStringLiteral("Dein Name:"));
    txt_name = field(this, "txt_name", QRect(470, 300, 340, 40));
    txt_name->setMaxLength(20);
    cmd_beitreten =
        button(this, "cmd_beitreten", QStringLiteral("Beitreten"), 24, QRect(470, 370, 220, 60));
    cmd_zurueck =
        button(this, "cmd_zurueck", QStringLiteral("Zurück"), 24, QRect(710, 370, 180, 60));
    // Shows why a join failed or why the teacher's computer refused the pupil.
    lbl_meldung = label(this, "lbl_meldung", 14, QRect(160, 450, 800, 200), QColor(255, 200, 0));

    // The status line is shared by the waiting, board and results pages.
    lbl_status = label(this, "lbl_status", 20, QRect(40, 30, 940, 110));
    lst_klasse = list(this, "lst_klasse", 16, QRect(40, 150, 500, 520));
    // This list sits almost exactly over lst_klasse; showPage never shows both, since one is for
    // the waiting page and the other for the results page.
    ListView1 = list(this, "ListView1", 14, QRect(40, 150, 640, 530));
    cmd_verlassen =
        button(this, "cmd_verlassen", QStringLiteral("Verlassen"), 20, QRect(820, 690, 190, 60));

    // Rows count from 1 and columns from 0; the pixel place uses row - 1, so the first row sits at
    // y = 150 and each further row 58 units lower.
    for (int row = 1; row <= board::kRows; ++row) {
        for (int column = 0; column < board::kColumns; ++column) {
            const int index = board::zellindex(row, column);
            auto* c = new LetterCell(index, this);
            c->setObjectName(QStringLiteral("cmd_1_%1").arg(index));
            design::place(c, QRect(40 + 56 * column, 150 + 58 * (row - 1), 54, 56));
            connect(c, &LetterCell::clicked, this, &frm_schueler::cmd_1_Click);
            // Each cell is stored at its own cell index, which is what the loops over
            // kFirstCell..kLastCell rely on.
            cmd_1[static_cast<std::size_t>(index)] = c;
        }
    }
    // Until the first board arrives, every cell spells 'A'.
    m_letters.fill('A');
    // Moving the cursor onto a cell and choosing it acts exactly like clicking that cell.
    m_cursor = std::make_unique<CellCursor>(
        cmd_1, [this](int cell) { cmd_1_Click(cell); }, this);
    // Typing plays the board whatever control has the focus.
    setFocusPolicy(Qt::StrongFocus);
    txt_ausgabe = label(this, "txt_ausgabe", 22, QRect(40, 680, 400, 60));
    cmd_pruefe =
        button(this, "cmd_pruefe", QStringLiteral("Wort überprüfen"), 20, QRect(620, 150, 260, 50));
    txt_reset = button(this, "txt_reset", QStringLiteral("Auswahl zurücksetzen"), 16,
                       QRect(620, 205, 300, 40));
    lbl_restzeit = label(this, "lbl_restzeit", 30, QRect(880, 140, 140, 60), QColor(255, 200, 0));
    lbl_rueckmeldung =
        label(this, "lbl_rueckmeldung", 16, QRect(620, 250, 390, 80), QColor(255, 200, 0));
    lbl_punkte = label(this, "lbl_punkte", 16, QRect(620, 335, 390, 35));
    lst_richtigwort = list(this, "lst_richtigwort", 14, QRect(620, 375, 390, 300));
    // The found words, as on the hot-seat board: shown, not chosen; the board keeps the keys.
    lst_richtigwort->setFocusPolicy(Qt::NoFocus);
    lst_richtigwort->setSelectionMode(QAbstractItemView::NoSelection);

    // The timer is only started after a join succeeds, so nothing polls on the join page.
    tmr_stunde = new QTimer(this);
    tmr_stunde->setObjectName(QStringLiteral("tmr_stunde"));
    tmr_stunde->setInterval(kTickMs);
    connect(tmr_stunde, &QTimer::timeout, this, &frm_schueler::tick_stunde);
    connect(cmd_beitreten, &LabelButton::clicked, this, &frm_schueler::cmd_beitreten_Click);
    connect(cmd_zurueck, &LabelButton::clicked, this, &frm_schueler::cmd_zurueck_Click);
    connect(cmd_verlassen, &LabelButton::clicked, this, &frm_schueler::cmd_verlassen_Click);
    connect(cmd_pruefe, &LabelButton::clicked, this, &frm_schueler::cmd_pruefe_Click);
    connect(txt_reset, &LabelButton::clicked, this, &frm_schueler::txt_reset_Click);
    // Return in any field of the join joins, as "Beitreten" does; what is missing is said and
    // its field gets the cursor.
    for (QLineEdit* edit : {txt_code, txt_rechner, txt_name})
        connect(edit, &QLineEdit::returnPressed, this, &frm_schueler::cmd_beitreten_Click);
}

frm_schueler::~frm_schueler() = default;

// With the school broker the computer field stays hidden, and the cursor starts in the code field.
void frm_schueler::load() {
    showPage(Page::Join);
    // With the school's broker every game knows where lessons are: no computer to type.
    const bool school = frm_klassenspiel::readinessOf(ctx).schoolBroker;
    lbl_rechner->setVisible(!school);
    txt_rechner->setVisible(!school);
    txt_code->setFocus();
}

// Ends the polling and drops the lesson; any tick that still arrives returns early because
// m_lesson is null.
void frm_schueler::leave() {
    tmr_stunde->stop();
    m_lesson.reset();
}

void frm_schueler::showPage(Page page) {
    // m_page is set first, because refresh compares it to decide whether the page must be
    // switched.
    m_page = page;
    const bool join = page == Page::Join;
    const bool school = frm_klassenspiel::readinessOf(ctx).schoolBroker;
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_titel, lbl_code, txt_code, lbl_name,
                                                      txt_name, cmd_beitreten, cmd_zurueck})
        w->setVisible(join);
    lbl_rechner->setVisible(join && !school);
    txt_rechner->setVisible(join && !school);
    lbl_meldung->setVisible(join);
    lbl_status->setVisible(!join);
    cmd_verlassen->setVisible(!join);
    lst_klasse->setVisible(page == Page::Waiting);
    ListView1->setVisible(page == Page::Results);
    const bool board = page == Page::Board;
    for (std::size_t i = board::kFirstCell; i <= board::kLastCell; ++i) cmd_1[i]->setVisible(board);
    for (QWidget* w : std::initializer_list<QWidget*>{txt_ausgabe, cmd_pruefe, txt_reset,
                                                      lbl_restzeit, lbl_rueckmeldung})
        w->setVisible(board);
    // The points are shown on the board and on the results page, in a different place on each.
    lbl_punkte->setVisible(board || page == Page::Results);
    lst_richtigwort->setVisible(board);
    design::place(lbl_punkte, board ? QRect(620, 335, 390, 35) : QRect(700, 150, 310, 80));
}

void frm_schueler::cmd_beitreten_Click() {
    // No second join while a lesson is held, none after the screen has been left, and none without
    // the lessons service.
    if (m_lesson || m_left || !ctx.lessons)
        return;
    const QString name = txt_name->text().trimmed();
    if (name.isEmpty()) {
        lbl_meldung->setText(QStringLiteral("Bitte gib deinen Namen ein."));
        txt_name->setFocus(Qt::OtherFocusReason);
        return;
    }
    // On success, join fills m_lesson with the joined lesson.
    const data::Status joined = ctx.lessons->join(txt_code->text().trimmed(), txt_rechner->text(),
                                                  name, ctx.clock, m_lesson);
    if (!joined) {
        // Cleared on failure so that the next "Beitreten" passes the guard above and tries again.
        m_lesson.reset();
        lbl_meldung->setText(joined.error());
        // The focus goes to the code field if the code is not well-formed, otherwise to the
        // computer field when it is shown, else back to the code field.
        QLineEdit* atFault = !lesson::isLessonCode(txt_code->text().trimmed()) ? txt_code
                             : txt_rechner->isVisible()                        ? txt_rechner
                                                                               : txt_code;
        atFault->setFocus(Qt::OtherFocusReason);
        return;
    }
    lbl_meldung->clear();
    // A fresh client counts its verdicts from zero, and round 0 makes the first board count as
    // new.
    m_verdictsShown = 0;
    m_boardRound = 0;
    showPage(Page::Waiting);
    lbl_status->setText(QStringLiteral("Verbinde mit der Stunde …"));
    tmr_stunde->start();
    // An immediate tick updates the status without waiting the first 100 ms.
    tick_stunde();
}

void frm_schueler::tick_stunde() {
    if (!m_lesson)
        return;
    m_lesson->poll();
    refresh();
}

void frm_schueler::refresh() {
    lesson::LessonClient& client = m_lesson->client();
    const lesson::ClientView view = client.view();
    // A refusal ends the lesson on this side: the timer stops, the lesson is dropped and the join
    // page shows the reason.
    if (!view.refused.isEmpty()) {
        // The teacher's computer said no (a removed pupil, a full class): back to the join.
        tmr_stunde->stop();
        m_lesson.reset();
        showPage(Page::Join);
        lbl_meldung->setText(view.refused);
        return;
    }

    // The verdicts that came since the last tick, as the board's feedback messages.
    const std::vector<lesson::Verdict> verdicts = client.verdicts();
    // The client's verdict list only grows, and m_verdictsShown is the index of the first one not
    // yet shown. Several new verdicts in one tick overwrite each other, so only the last stays on
    // screen, and each one restarts the countdown.
    for (; m_verdictsShown < verdicts.size(); ++m_verdictsShown) {
        const lesson::Verdict& v = verdicts[m_verdictsShown];
        QString text;
        if (v.outcome == QLatin1String("right"))
            text = rueckmeldung(feedback::kRight, ctx.random) +
                   QStringLiteral(" (%1: +%2)").arg(v.word).arg(v.award);
        else if (v.outcome == QLatin1String("repeated"))
            text = rueckmeldung(feedback::kRepeated, ctx.random);
        else if (v.outcome == QLatin1String("late"))
            text = QStringLiteral("Zu spät: die Zeit war schon um.");
        else
            text = rueckmeldung(feedback::kWrong, ctx.random);
        lbl_rueckmeldung->setText(text);
        m_feedbackTicks = kFeedbackTicks;
    }
    // The countdown runs down by one per tick and clears the message when it reaches zero; at zero
    // nothing is pending and nothing is cleared.
    if (m_feedbackTicks > 0 && --m_feedbackTicks == 0)
        lbl_rueckmeldung->clear();

    const QString& phase = view.phase;
    // Until the teacher's computer has welcomed the pupil and sent a phase, only the connecting
    // text is shown.
    if (!view.welcomed && phase.isEmpty()) {
        lbl_status->setText(QStringLiteral("Verbinde mit der Stunde …"));
        return;
    }
    // The timer keeps running, so when a later phase arrives the matching page takes over again.
    if (phase == QLatin1String("host_gone")) {
        showPage(Page::Results);
        lbl_status->setText(
            QStringLiteral("Die Verbindung zum Rechner der Lehrkraft ist abgebrochen. Sobald er "
                           "wieder da ist, geht es weiter."));
        return;
    }
    if (phase == QLatin1String("waiting") || (!view.welcomed && phase.isEmpty())) {
        if (m_page != Page::Waiting)
            showPage(Page::Waiting);
        lbl_status->setText(
            QStringLiteral("Hallo %1! Gleich geht es los – warte auf den Start.").arg(view.name));
        lesson_widgets::showLines(lst_klasse, view.pupils);
        return;
    }
    if (phase == QLatin1String("playing") || phase == QLatin1String("grace")) {
        // A new board is set up when the board page is not yet shown or when the round has
        // changed, for example when round 2 starts after the results of round 1.
        if (m_page != Page::Board || m_boardRound != view.round) {
            showPage(Page::Board);
            m_boardRound = view.round;
            // Each turn's board comes with the sound the hot-seat game's boards come with.
            ctx.sound.play(ctx.programFile(QString::fromLatin1(media::kSoundLoading)));
            m_entry.selection().setLocked(false);
            m_entry.clear();
            lbl_rueckmeldung->clear();
            m_letters.fill('A');
            // Letters are copied in order from kFirstCell on, and the count stays within both the
            // number of cells and the length of the sent text.
            for (int i = 0; i < board::kRows * board::kColumns && i < view.letters.size(); ++i) {
                const int index = board::kFirstCell + i;
                const QChar letter = view.letters.at(i).toUpper();
                // The teacher's computer sends A..Z; anything else is shown as a blank cell
                // that spells nothing.
                const bool plain = letter >= QLatin1Char('A') && letter <= QLatin1Char('Z');
                // '?' can never match a word's letter, so such a cell spells nothing.
                m_letters[std::size_t(index)] = plain ? char(letter.unicode()) : '?';
                cmd_1[std::size_t(index)]->setText(plain ? QString(letter) : QString());
            }
            drawCells();
            // The keyboard plays the board from the start.
            setFocus(Qt::OtherFocusReason);
        }
        const long long left = client.remainingMs();
        lbl_status->setText(QStringLiteral("Runde %1 von %2").arg(view.round).arg(view.rounds));
        lbl_restzeit->setText(lesson::countdownText(left));
        // Locking happens once, at the first tick with no time left; while the entry is locked,
        // the cursor keys no longer move over the board.
        if (left <= 0 && !m_entry.locked()) {
            m_entry.selection().setLocked(true);
            lbl_rueckmeldung->setText(QStringLiteral("Die Zeit ist um."));
        }
        lbl_punkte->setText(
            QStringLiteral("Punkte: %1 (Stunde: %2)").arg(view.points).arg(view.total));
        lesson_widgets::showLines(lst_richtigwort, view.found);
        return;
    }
    // Between turns and at the end: the solutions.
    if (m_page != Page::Results)
        showPage(Page::Results);
    // An empty results list still tells apart the end of a turn from the end of the lesson.
    const bool finished = phase == QLatin1String("finished");
    if (view.results.isEmpty()) {
        lbl_status->setText(finished ? QStringLiteral("Die Stunde ist zu Ende.")
                                     : QStringLiteral("Die Runde ist vorbei."));
    } else {
        lbl_status->setText(
            finished ? QStringLiteral("Die Stunde ist zu Ende. Die Lösungen der letzten Runde:")
                     : QStringLiteral("Runde %1 ist vorbei. Die Lösungen – deine Wörter sind "
                                      "mit ✔ markiert:")
                           .arg(view.round));
    }
    lbl_punkte->setText(QStringLiteral("Punkte in der Runde: %1\nIn der Stunde: %2")
                            .arg(view.points)
                            .arg(view.total));
    // The pupil's own words first, then the others in the board's order.
    std::vector<lesson::SolutionRow> rows = lesson::solutionRows(view.results, view.found);
    // stable_partition keeps the board's order within the pupil's own words and within the others.
    std::stable_partition(rows.begin(), rows.end(),
                          [](const lesson::SolutionRow& row) { return row.mine; });
    lesson_widgets::showLines(ListView1, lesson::solutionLines(rows));
}

// Redraws every cell's look from the current selection, then the word formed so far;
// showWordOnBoard marks the word differently when wordOffBoard reports it.
void frm_schueler::drawCells() {
    for (std::size_t i = board::kFirstCell; i <= board::kLastCell; ++i)
        cmd_1[i]->setLook(m_entry.selection().look(int(i)));
    txt_ausgabe->setText(m_entry.word());
    showWordOnBoard(txt_ausgabe, QPalette::WindowText, m_entry.wordOffBoard());
}

// Clicks count only on the board page, and the cells are redrawn only when the entry reports a
// change.
void frm_schueler::cmd_1_Click(int index) {
    if (m_page != Page::Board)
        return;
    if (m_entry.click(index))
        drawCells();
}

// A false from submit is taken as the time being over. The word is dropped either way, and poll
// runs at once instead of waiting for the next tick.
void frm_schueler::cmd_pruefe_Click() {
    if (!m_lesson || m_page != Page::Board || m_path.isEmpty())
        return;
    if (!m_lesson->client().submit(m_path)) {
        lbl_rueckmeldung->setText(QStringLiteral("Die Zeit ist um."));
        m_feedbackTicks = kFeedbackTicks;
    }
    m_entry.clear();
    drawCells();
    m_lesson->poll();
}

void frm_schueler::txt_reset_Click() {
    m_entry.clear();
    drawCells();
}

void frm_schueler::cmd_zurueck_Click() {
    backToMenu();
}

// The leave message is handed to the client and polled at once, before the screen closes and the
// lesson is dropped.
void frm_schueler::cmd_verlassen_Click() {
    if (m_lesson) {
        m_lesson->client().leave();
        m_lesson->poll();
    }
    backToMenu();
}

// m_left makes the switch to the menu happen once; it also blocks a later join and lets closeEvent
// close without asking.
void frm_schueler::backToMenu() {
    if (m_left)
        return;
    m_left = true;
    ctx.host.show(ScreenId::frm_anleitung);
    ctx.host.close(ScreenId::frm_schueler);
}

void frm_schueler::Form_KeyDown(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (m_page != Page::Board)
        return;
    const int code = virtualKeyCode(qtKey, modifiers);
    // The check and delete keys skip the cursor, so they reach press even when the cursor would
    // have taken them.
    const bool shortcut =
        code != vk::kNone && (code == ctx.state.taste_pruefen || code == ctx.state.taste_loeschen);
    if (!shortcut && !m_entry.locked() && m_cursor->key(qtKey, modifiers))
        return;
    switch (m_entry.press({code, text, modifiers.testFlag(Qt::ControlModifier)},
                          ctx.state.taste_pruefen, ctx.state.taste_loeschen)) {
        case ChainEntry::Action::Check:
            cmd_pruefe_Click();
            break;
        case ChainEntry::Action::Changed:
            drawCells();
            break;
        case ChainEntry::Action::None:
            break;
    }
}

// Tab with the focus on the board switches between the chains of cells that the typed letters can
// form, as long as there is more than one; otherwise focus moves as usual.
bool frm_schueler::focusNextPrevChild(bool next) {
    QWidget* focused = focusWidget();
    const bool onBoard = !focused || focused == this || qobject_cast<LetterCell*>(focused);
    if (next && onBoard && m_page == Page::Board && m_entry.typed().chainCount() > 1) {
        if (m_entry.cycle())
            drawCells();
        return true;
    }
    return Screen::focusNextPrevChild(next);
}

// Without a lesson, or after leaving, the window closes normally; otherwise closing only quits the
// game after the pupil says yes.
void frm_schueler::closeEvent(QCloseEvent* event) {
    if (!m_lesson || m_left) {
        Screen::closeEvent(event);
        return;
    }
    event->ignore();
    // The pupil is not taken out of the class: a game started again rejoins with its points.
    if (ctx.messages.ask(this, quitGameQuestion()) == MsgAnswer::Yes)
        ctx.host.quit();
}

// Escape on the join page goes back. On the board every key goes to Form_KeyDown and is accepted
// there, so no key leaves the board.
void frm_schueler::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_page == Page::Join) {
        cmd_zurueck_Click();
        return;
    }
    if (m_page == Page::Board) {
        Form_KeyDown(event->key(), event->modifiers(), event->text());
        event->accept();
        return;
    }
    Screen::keyPressEvent(event);
}
