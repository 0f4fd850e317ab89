/*
 * The teacher's screen for a class lesson, with three widget sets on one form: the setup
 * (m_setup), the projector view of a lesson (m_projector), and the ceremony at the end
 * (m_ceremony, which is also in m_projector). cmd_eroeffnen_Click starts a lesson through
 * ctx.lessons and keeps it in m_lesson. From then on tick_stunde polls and ticks the host every
 * 100 ms, and refresh shows the widgets that fit the host's phase. cmd_letzte_Click instead loads
 * the last stored lesson into m_past, which showPast displays without a running lesson. The flags
 * m_left, m_ended and m_ceremonyOn keep the exit, the fanfare and the ceremony switch from
 * happening twice.
 */
#include "classgame/frm_lehrer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTimer>

#include "classgame/lesson_widgets.h"
#include "game/board.h"
#include "game/board_number.h"
#include "game/letter_cell_widget.h"
#include "game/mdl_prosuche.h"
#include "game/word_cache.h"
#include "game/worksheet.h"
#include "game/worksheet_print.h"
#include "lesson/lesson_network.h"
#include "lesson/lesson_text.h"
#include "state/mdl_variable.h"
#include "ui/file_dialogs.h"
#include "ui/dark_style.h"
#include "ui/fonts.h"
#include "ui/label_button.h"
#include "ui/media_names.h"
#include "ui/message_boxes.h"
#include "ui/screen_host.h"
#include "ui/screen_scaler.h"
#include "ui/sound.h"

namespace {

// Timer period. Each tick polls, advances the host and refreshes, so the countdown on screen is
// redrawn at this step.
constexpr int kTickMs = 100;
// Rows shown in the live ranking during a turn; the ranking after a turn shows every row.
constexpr int kTopTen = 10;
// The time per turn the setup offers, in seconds.
constexpr std::array<int, 6> kSeconds{30, 60, 90, 120, 180, 300};

// Under a minute the value is shown as seconds, otherwise as minutes with zero-padded seconds. 90
// gives "1:30 Minuten" and 300 gives "5:00 Minuten".
QString secondsText(int seconds) {
    return seconds < 60 ? QStringLiteral("%1 Sekunden").arg(seconds)
                        : QStringLiteral("%1:%2 Minuten")
                              .arg(seconds / 60)
                              .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The podium: place 2 on the left, 1 in the middle, 3 on the right; the higher the place, the
// higher its block. All blocks stand on kPodiumFloor.
constexpr int kPodiumFloor = 300;
// Indexed by place, with entry 0 unused. Block tops are kPodiumFloor minus the height: place 1
// spans 200 to 300, place 2 spans 224 to 300, and place 3 spans 244 to 300.
constexpr std::array<int, 4> kPodiumLeft{0, 400, 150, 650};
constexpr std::array<int, 4> kPodiumHeight{0, 100, 76, 56};
constexpr int kPodiumWidth = 220;
const std::array<QColor, 4> kPodiumColour{QColor(), QColor(255, 200, 0), QColor(200, 200, 210),
                                          QColor(205, 127, 50)};

// Puts a widget that is not made by lesson_widgets onto the form: sets its parent, object name,
// Arial font size in points and design rectangle, then returns it for assignment.
template <class T>
T* named(T* widget, const char* name, QWidget* parent, const QRect& rect, double points) {
    widget->setParent(parent);
    widget->setObjectName(QLatin1String(name));
    design::setFont(widget, arialFont(points));
    design::place(widget, rect);
    return widget;
}

}  // namespace

frm_lehrer::frm_lehrer(ScreenContext& context)
    : Screen(context, ScreenId::frm_lehrer, QStringLiteral("Pelunar - Klassenspiel leiten")) {
    setObjectName(QStringLiteral("frm_lehrer"));
    setClientSizeTwips(15345, 11490);
    setBackgroundPicture(QLatin1String(media::kBackgroundLesson));
    using namespace lesson_widgets;

    // Setup.
    lbl_titel = label(this, "lbl_titel", 36, QRect(60, 40, 900, 90));
    lbl_titel->setText(QStringLiteral("Klassenspiel leiten"));
    lbl_sprache = label(this, "lbl_sprache", 16, QRect(160, 170, 280, 40));
    lbl_sprache->setText(QStringLiteral("Sprache:"));
    op_deutsch = named(new QRadioButton(QStringLiteral("Deutsch")), "op_deutsch", this,
                       QRect(450, 170, 160, 40), 14);
    op_english = named(new QRadioButton(QStringLiteral("Englisch")), "op_english", this,
                       QRect(620, 170, 160, 40), 14);
    op_deutsch->setChecked(true);
    lbl_zeit_wahl = label(this, "lbl_zeit_wahl", 16, QRect(160, 230, 280, 40));
    lbl_zeit_wahl->setText(QStringLiteral("Zeit pro Runde:"));
    combo_zeit = named(new QComboBox, "combo_zeit", this, QRect(450, 230, 240, 40), 14);
    for (int s : kSeconds) combo_zeit->addItem(secondsText(s), s);
    // Index 2 of kSeconds, 90 seconds, is the default.
    combo_zeit->setCurrentIndex(2);
    lbl_runden = label(this, "lbl_runden", 16, QRect(160, 290, 280, 40));
    lbl_runden->setText(QStringLiteral("Runden:"));
    txt_runden = named(new QSpinBox, "txt_runden", this, QRect(450, 290, 120, 40), 14);
    // Between 1 and 20 rounds, with 3 as the default.
    txt_runden->setRange(1, 20);
    txt_runden->setValue(3);
    lbl_brettnr = label(this, "lbl_brettnr", 16, QRect(160, 350, 280, 60));
    lbl_brettnr->setText(QStringLiteral("Brett-Nr. (leer: neue Nummer):"));
    txt_brettnr = named(new QLineEdit, "txt_brettnr", this, QRect(450, 350, 200, 40), 14);
    chk_einmal = named(new QCheckBox(QStringLiteral("Jedes Wort nur einmal")), "chk_einmal",
                       this, QRect(450, 420, 400, 40), 14);
    cmd_eroeffnen = button(this, "cmd_eroeffnen", QStringLiteral("Stunde eröffnen"), 24,
                           QRect(450, 490, 330, 60));
    cmd_zurueck = button(this, "cmd_zurueck", QStringLiteral("Zurück"), 24,
                         QRect(800, 490, 180, 60));
    cmd_letzte = button(this, "cmd_letzte", QStringLiteral("Letzte Stunde öffnen"), 20,
                        QRect(450, 565, 400, 50));
    lbl_meldung = label(this, "lbl_meldung", 13, QRect(160, 625, 800, 130), QColor(255, 200, 0));
    for (QWidget* white : {static_cast<QWidget*>(op_deutsch), static_cast<QWidget*>(op_english),
                           static_cast<QWidget*>(chk_einmal)}) {
        QPalette p = white->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        white->setPalette(p);
    }
    dark_style::optionButton(op_deutsch);
    dark_style::optionButton(op_english);
    dark_style::checkBox(chk_einmal);
    // showSetup toggles exactly this list. cmd_letzte belongs to it, so the button is hidden
    // whenever the setup is.
    m_setup = {lbl_titel,  lbl_sprache, op_deutsch,  op_english, lbl_zeit_wahl,
               combo_zeit, lbl_runden,  txt_runden,  lbl_brettnr, txt_brettnr,
               chk_einmal, cmd_eroeffnen, cmd_zurueck, cmd_letzte};

    // Projector: large, to be read from the back of the room.
    lbl_code = label(this, "lbl_code", 40, QRect(20, 5, 520, 80));
    lbl_rechner = label(this, "lbl_rechner", 18, QRect(20, 82, 680, 70));
    lbl_phase = label(this, "lbl_phase", 20, QRect(560, 5, 450, 70));
    lbl_zeit = label(this, "lbl_zeit", 40, QRect(820, 70, 190, 75), QColor(255, 200, 0));
    lbl_schueler = label(this, "lbl_schueler", 16, QRect(20, 150, 500, 35));
    lst_schueler = list(this, "lst_schueler", 18, QRect(20, 190, 500, 480));
    runInColumns(lst_schueler);
    cmd_entfernen = button(this, "cmd_entfernen", QStringLiteral("Ausgewählten Schüler entfernen"),
                           18, QRect(540, 190, 470, 50));
    cmd_runde = button(this, "cmd_runde", QStringLiteral("Runde starten"), 24,
                       QRect(530, 690, 306, 60));
    cmd_beenden = button(this, "cmd_beenden", QStringLiteral("Stunde beenden"), 20,
                         QRect(840, 690, 180, 60));
    cmd_csv = button(this, "cmd_csv", QStringLiteral("Ergebnisse speichern (CSV)"), 20,
                     QRect(20, 690, 500, 60));
    // Board rows count from 1 and columns from 0. Each cell is stored at its zellindex, so cell is
    // indexed by board index, not by loop order. Example: row 2, column 3 sits at x 20+144=164, y
    // 160+56=216.
    for (int row = 1; row <= board::kRows; ++row) {
        for (int column = 0; column < board::kColumns; ++column) {
            const int index = board::zellindex(row, column);
            auto* c = new LetterCell(index, this);
            c->setObjectName(QStringLiteral("cell_%1").arg(index));
            // The cells only display letters on the projector and never take keyboard focus.
            c->setFocusPolicy(Qt::NoFocus);
            design::place(c, QRect(20 + 48 * column, 160 + 56 * (row - 1), 46, 54));
            cell[static_cast<std::size_t>(index)] = c;
            m_projector.push_back(c);
        }
    }
    lbl_spielen = label(this, "lbl_spielen", 16, QRect(530, 150, 480, 40));
    lbl_woerter = label(this, "lbl_woerter", 16, QRect(20, 150, 320, 35));
    lbl_woerter->setText(QStringLiteral("Wörter der Runde"));
    lst_woerter = list(this, "lst_woerter", 14, QRect(20, 190, 320, 490));
    lbl_allein = label(this, "lbl_allein", 16, QRect(350, 150, 320, 35));
    lbl_allein->setText(QStringLiteral("Nur einer hat gefunden"));
    lst_allein = list(this, "lst_allein", 14, QRect(350, 190, 320, 490));
    lbl_runde = label(this, "lbl_runde", 16, QRect(680, 150, 330, 35));
    lst_rangliste = list(this, "lst_rangliste", 16, QRect(680, 190, 330, 230));
    lbl_gesamt = label(this, "lbl_gesamt", 16, QRect(680, 425, 330, 35));
    lbl_gesamt->setText(QStringLiteral("Rangliste der Stunde"));
    lst_stunde = list(this, "lst_stunde", 16, QRect(680, 460, 330, 220));
    // Every lesson widget goes into m_projector, so showSetup(true) and showPast can hide them all
    // at once. refresh then shows the ones each phase needs.
    for (QWidget* w : std::initializer_list<QWidget*>{
             lbl_code, lbl_rechner, lbl_phase, lbl_zeit, lbl_schueler, lst_schueler,
             cmd_entfernen, cmd_runde, cmd_beenden, cmd_csv, lbl_spielen, lbl_woerter,
             lst_woerter, lbl_allein, lst_allein, lbl_runde, lst_rangliste, lbl_gesamt,
             lst_stunde})
        m_projector.push_back(w);

    // The end: the ceremony.
    lbl_ehrung = label(this, "lbl_ehrung", 40, QRect(20, 5, 520, 80));
    lbl_ehrung->setText(QStringLiteral("Siegerehrung"));
    // Each place gets a coloured block that shows its rank. Above it is a name label 100 units
    // tall, ending 5 units above the block's top and 20 units wider on each side.
    for (int place = 1; place <= 3; ++place) {
        const int left = kPodiumLeft[std::size_t(place)];
        const int top = kPodiumFloor - kPodiumHeight[std::size_t(place)];
        QLabel* block = label(this, place == 1 ? "pct_podest_1" : place == 2 ? "pct_podest_2"
                                                                            : "pct_podest_3",
                              28, QRect(left, top, kPodiumWidth, kPodiumHeight[std::size_t(place)]),
                              QColor(40, 30, 20));
        block->setAlignment(Qt::AlignCenter);
        block->setAutoFillBackground(true);
        QPalette p = block->palette();
        p.setColor(QPalette::Window, kPodiumColour[std::size_t(place)]);
        block->setPalette(p);
        pct_podest[std::size_t(place)] = block;
        QLabel* name = label(this, place == 1 ? "lbl_platz_1" : place == 2 ? "lbl_platz_2"
                                                                          : "lbl_platz_3",
                             20, QRect(left - 20, top - 105, kPodiumWidth + 40, 100));
        name->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        lbl_platz[std::size_t(place)] = name;
    }
    lbl_endstand = label(this, "lbl_endstand", 16, QRect(20, 310, 600, 35));
    lbl_endstand->setText(QStringLiteral("Endstand der ganzen Klasse"));
    lst_endstand = list(this, "lst_endstand", 14, QRect(20, 345, 990, 335));
    runInColumns(lst_endstand);
    cmd_ergebnisse = button(this, "cmd_ergebnisse", QStringLiteral("Zu den Ergebnissen"), 24,
                            QRect(540, 690, 290, 60));
    // cmd_ergebnisse and cmd_ehrung share one rectangle. refresh shows cmd_ergebnisse only during
    // the ceremony and cmd_ehrung only after it, so the two never show together.
    cmd_ehrung = button(this, "cmd_ehrung", QStringLiteral("Siegerehrung"), 24,
                        QRect(540, 690, 290, 60));
    // The worksheets of the lesson's boards.
    combo_blatt = named(new QComboBox, "combo_blatt", this, QRect(20, 630, 320, 45), 14);
    cmd_arbeitsblatt = button(this, "cmd_arbeitsblatt", QStringLiteral("Arbeitsblatt drucken"),
                              20, QRect(350, 625, 320, 55));
    // cmd_ehrung, combo_blatt and cmd_arbeitsblatt are kept outside m_ceremony because they appear
    // at the end outside the ceremony, not during it.
    m_ceremony = {lbl_ehrung, pct_podest[1], pct_podest[2], pct_podest[3], lbl_platz[1],
                  lbl_platz[2], lbl_platz[3], lbl_endstand, lst_endstand, cmd_ergebnisse};
    for (QWidget* w : m_ceremony) m_projector.push_back(w);
    for (QWidget* w : std::initializer_list<QWidget*>{cmd_ehrung, combo_blatt, cmd_arbeitsblatt})
        m_projector.push_back(w);

    // The timer is started only by cmd_eroeffnen_Click and stopped in leave.
    tmr_stunde = new QTimer(this);
    tmr_stunde->setObjectName(QStringLiteral("tmr_stunde"));
    tmr_stunde->setInterval(kTickMs);
    connect(tmr_stunde, &QTimer::timeout, this, &frm_lehrer::tick_stunde);
    connect(cmd_eroeffnen, &LabelButton::clicked, this, &frm_lehrer::cmd_eroeffnen_Click);
    connect(cmd_zurueck, &LabelButton::clicked, this, &frm_lehrer::cmd_zurueck_Click);
    connect(cmd_runde, &LabelButton::clicked, this, &frm_lehrer::cmd_runde_Click);
    connect(cmd_entfernen, &LabelButton::clicked, this, &frm_lehrer::cmd_entfernen_Click);
    connect(cmd_csv, &LabelButton::clicked, this, &frm_lehrer::cmd_csv_Click);
    connect(cmd_beenden, &LabelButton::clicked, this, &frm_lehrer::cmd_beenden_Click);
    // Return in the board number field opens the lesson, the same as the button.
    connect(txt_brettnr, &QLineEdit::returnPressed, this, &frm_lehrer::cmd_eroeffnen_Click);
    connect(cmd_ergebnisse, &LabelButton::clicked, this, &frm_lehrer::cmd_ergebnisse_Click);
    connect(cmd_ehrung, &LabelButton::clicked, this, &frm_lehrer::cmd_ehrung_Click);
    connect(cmd_arbeitsblatt, &LabelButton::clicked, this, &frm_lehrer::cmd_arbeitsblatt_Click);
    connect(cmd_letzte, &LabelButton::clicked, this, &frm_lehrer::cmd_letzte_Click);
}

frm_lehrer::~frm_lehrer() = default;

// Every load starts with the setup shown and all projector widgets hidden.
void frm_lehrer::load() {
    showSetup(true);
}

void frm_lehrer::leave() {
    // The tick is stopped first, so no refresh runs after m_lesson is reset. A running lesson is
    // then finished and polled once before it is dropped.
    tmr_stunde->stop();
    if (m_lesson) {
        // The pupils' games learn that the lesson is over.
        m_lesson->host().finish();
        m_lesson->poll();
        m_lesson.reset();
    }
}

void frm_lehrer::closeEvent(QCloseEvent* event) {
    // A lesson still running asks first: "Ja" ends it for the whole class. Its results are
    // kept either way ("Letzte Stunde öffnen").
    if (!m_lesson || m_lesson->host().phase() == lesson::Phase::Finished) {
        Screen::closeEvent(event);
        return;
    }
    // The window stays open whatever the answer; only Yes asks the host to quit.
    event->ignore();
    if (ctx.messages.ask(this, quitGameQuestion()) == MsgAnswer::Yes)
        ctx.host.quit();
}

// Hiding the setup does not show the projector; refresh or showPast decide which projector widgets
// appear.
void frm_lehrer::showSetup(bool on) {
    for (QWidget* w : m_setup) w->setVisible(on);
    lbl_meldung->setVisible(on);
    if (on) {
        for (QWidget* w : m_projector) w->hide();
    }
}

void frm_lehrer::say(const QString& text) {
    lbl_meldung->setText(text);
}

void frm_lehrer::cmd_eroeffnen_Click() {
    // Ignored while a lesson or a past record is shown, and once the screen is leaving.
    if (m_lesson || m_left || m_past)
        return;
    lesson::LessonSettings settings;
    settings.language = op_english->isChecked() ? Language::english : Language::deutsch;
    settings.seconds = combo_zeit->currentData().toInt();
    settings.rounds = txt_runden->value();
    settings.eachWordOnce = chk_einmal->isChecked();
    // An empty field draws a random board number from ctx.random. Anything else must parse as a
    // board number; otherwise the message stays on the setup and nothing starts.
    const QString number = txt_brettnr->text().trimmed();
    if (!number.isEmpty()) {
        const auto parsed = board_number::parse(number);
        if (!parsed) {
            say(QStringLiteral("„%1“ ist keine Brett-Nummer: bitte nur Ziffern eingeben, oder das "
                               "Feld leer lassen für eine neue Nummer.")
                    .arg(number));
            return;
        }
        settings.firstBoard = *parsed;
    } else {
        settings.firstBoard = board_number::randomNumber(ctx.random);
    }
    data::Status status = data::Status::success();
    // The solver index is fetched before leading, so a missing dictionary is reported without
    // opening a lesson. A null ctx.lessons gets its own message.
    auto index = ctx.words.index(dictionaryName(settings.language), status);
    if (!status || !ctx.lessons) {
        MsgRequest request;
        request.title = QStringLiteral("Klassenspiel");
        request.text = !status ? status.error() : QStringLiteral("Klassenspiel nicht verfügbar.");
        request.icon = MsgIcon::Exclamation;
        ctx.messages.ask(this, request);
        return;
    }
    // m_index copies the pointer before it is moved into lead, so indexFor can reuse it for
    // worksheets in the same language.
    m_index = index;
    m_indexLanguage = settings.language;
    const data::Status started = ctx.lessons->lead(settings, std::move(index), ctx.clock, m_lesson);
    if (!started) {
        // Reset in case lead left a partly started lesson in m_lesson.
        m_lesson.reset();
        MsgRequest request;
        request.title = QStringLiteral("Klassenspiel");
        request.text = QStringLiteral("Die Stunde konnte nicht eröffnet werden.\n\n%1")
                           .arg(started.error());
        request.icon = MsgIcon::Exclamation;
        ctx.messages.ask(this, request);
        return;
    }
    say(QString());
    showSetup(false);
    const QString code = m_lesson->host().code();
    lbl_code->setText(QStringLiteral("Code: %1").arg(code));
    const QString where = m_lesson->joinAddress();
    // An empty join address means pupils join through the school's server. Otherwise the computer
    // is named, and the numeric addresses from addressesToShow are added, two spaces apart, when
    // there are any.
    if (where.isEmpty()) {
        lbl_rechner->setText(QStringLiteral("Über den Server der Schule beitreten."));
    } else {
        QString text = QStringLiteral("Rechner: %1").arg(where);
        const QStringList numeric = lesson_widgets::addressesToShow(m_lesson->numericAddresses());
        if (!numeric.isEmpty())
            text += QStringLiteral("\noder: %1").arg(numeric.join(QStringLiteral("  ")));
        lbl_rechner->setText(text);
    }
    refresh();
    tmr_stunde->start();
}

// The first poll lets what has arrived count before the host ticks. The second passes on what the
// tick changed without waiting another 100 ms.
void frm_lehrer::tick_stunde() {
    if (!m_lesson)
        return;
    m_lesson->poll();
    m_lesson->host().tick();
    m_lesson->poll();
    refresh();
}

// Sets visibility, layout and contents from the host's phase. It runs on every tick and after each
// button, and keeps state only in m_pupilNumbers, m_boardRound, m_ended and m_ceremonyOn.
void frm_lehrer::refresh() {
    if (!m_lesson)
        return;
    using lesson::Phase;
    using namespace lesson_widgets;
    lesson::LessonHost& host = m_lesson->host();
    const Phase phase = host.phase();
    const int round = host.round();
    const int rounds = host.settings().rounds;

    const auto pupils = host.pupils();
    QStringList names;
    // m_pupilNumbers follows the order of names in lst_schueler, so cmd_entfernen_Click can map
    // the selected row to a pupil number.
    m_pupilNumbers.clear();
    for (const auto& [number, name] : pupils) {
        names << name;
        m_pupilNumbers.push_back(number);
    }

    // The first refresh in Finished sets m_ended, which plays the fanfare and switches to the
    // ceremony only once. Later refreshes keep whatever cmd_ergebnisse or cmd_ehrung chose.
    if (phase == Phase::Finished && !m_ended) {
        // The end of the lesson: the fanfare, once, and the ceremony.
        m_ended = true;
        ctx.sound.play(ctx.programFile(QLatin1String(media::kSoundFanfare)));
        showCeremony(true);
    }
    // The flags pick the layout. ceremony: Finished with the ceremony on. waiting: the Waiting
    // phase. playing: a turn and its Grace. after: between turns, and at the end once the ceremony
    // has been left.
    const bool ceremony = phase == Phase::Finished && m_ceremonyOn;
    const bool waiting = phase == Phase::Waiting;
    const bool playing = phase == Phase::Playing || phase == Phase::Grace;
    const bool after = (phase == Phase::Between || phase == Phase::Finished) && !ceremony;
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_code, lbl_rechner, lbl_phase})
        w->setVisible(!ceremony);
    // cmd_beenden shows in every phase; at the end its text becomes "Zum Menü".
    cmd_beenden->setVisible(true);
    for (QWidget* w : m_ceremony) w->setVisible(ceremony);
    for (QWidget* w : std::initializer_list<QWidget*>{cmd_ehrung, combo_blatt, cmd_arbeitsblatt})
        w->setVisible(phase == Phase::Finished && !ceremony);
    for (QWidget* w : {static_cast<QWidget*>(lbl_schueler), static_cast<QWidget*>(lst_schueler),
                       static_cast<QWidget*>(cmd_entfernen)})
        w->setVisible(waiting);
    for (std::size_t i = board::kFirstCell; i <= board::kLastCell; ++i) cell[i]->setVisible(playing);
    lbl_zeit->setVisible(playing);
    lbl_spielen->setVisible(playing || waiting);
    for (QWidget* w : {lbl_woerter, lbl_allein, lbl_gesamt}) w->setVisible(after);
    for (QWidget* w : {lst_woerter, lst_allein, lst_stunde}) w->setVisible(after);
    lbl_runde->setVisible(playing || after);
    lst_rangliste->setVisible(playing || after);
    cmd_csv->setVisible(phase == Phase::Finished && !ceremony);
    cmd_runde->setVisible(waiting || phase == Phase::Between);
    // The first turn needs at least one pupil; between turns the button is always enabled.
    cmd_runde->setEnabled(!waiting || !pupils.empty());
    cmd_runde->setText(waiting ? QStringLiteral("Runde starten")
                               : QStringLiteral("Nächste Runde starten"));
    cmd_beenden->setText(phase == Phase::Finished ? QStringLiteral("Zum Menü")
                                                  : QStringLiteral("Stunde beenden"));
    if (waiting) {
        lbl_phase->setText(QStringLiteral("Warten auf die Klasse"));
        lbl_schueler->setText(QStringLiteral("Beigetreten: %1").arg(pupils.size()));
        showLines(lst_schueler, names);
        // lbl_spielen moves: beside the pupil list while waiting, and above the ranking during a
        // turn.
        design::place(lbl_spielen, QRect(540, 250, 470, 40));
        lbl_spielen->setText(lesson::playingLine(host.playing()));
        return;
    }
    if (playing) {
        // The letters are written only when m_boardRound differs from the host's round, once per
        // round, not on every tick.
        if (m_boardRound != round) {
            const board::Letters letters = host.letters();
            for (std::size_t i = board::kFirstCell; i <= board::kLastCell; ++i)
                cell[i]->setText(QString(QLatin1Char(letters[i])));
            m_boardRound = round;
        }
        lbl_phase->setText(phase == Phase::Grace
                               ? QStringLiteral("Runde %1: die letzten Wörter kommen an").arg(round)
                               : QStringLiteral("Runde %1 von %2").arg(round).arg(rounds));
        lbl_zeit->setText(lesson::countdownText(host.remainingMs()));
        design::place(lbl_spielen, QRect(530, 150, 480, 40));
        lbl_spielen->setText(lesson::playingLine(host.playing()));
        lbl_runde->setText(QStringLiteral("Rangliste (die besten zehn)"));
        design::place(lbl_runde, QRect(530, 195, 480, 35));
        design::place(lst_rangliste, QRect(530, 235, 480, 440));
        // The live ranking is read from the back of the room.
        design::setFont(lst_rangliste, arialFont(20));
        showLines(lst_rangliste, lesson::rankingLines(host.ranking(round), kTopTen));
        return;
    }
    // At the end, the podium and final list are refreshed first. The code below then also shows
    // the last round's lists.
    if (phase == Phase::Finished)
        refreshEnd();
    // After a turn, and at the end.
    const bool end = phase == Phase::Finished;
    // At the end the word lists stop at y 620, leaving room for combo_blatt and cmd_arbeitsblatt
    // at 625 to 680.
    design::place(lst_woerter, QRect(20, 190, 320, end ? 430 : 490));
    design::place(lst_allein, QRect(350, 190, 320, end ? 430 : 490));
    // The tally of the current round feeds both the full word list and the list of words only one
    // pupil found.
    const auto words = host.tally(round);
    showLines(lst_woerter, lesson::tallyLines(words));
    showLines(lst_allein, lesson::onlyOneLines(words));
    lbl_runde->setText(QStringLiteral("Rangliste der Runde %1").arg(round));
    design::place(lbl_runde, QRect(680, 150, 330, 35));
    design::place(lst_rangliste, QRect(680, 190, 330, 230));
    design::setFont(lst_rangliste, arialFont(16));
    showLines(lst_rangliste, lesson::rankingLines(host.ranking(round)));
    // ranking(0) is the whole lesson's ranking, which refreshEnd also uses for the final standing.
    showLines(lst_stunde, lesson::rankingLines(host.ranking(0)));
    if (phase == Phase::Finished) {
        lbl_phase->setText(QStringLiteral("Endstand der Stunde"));
        lbl_gesamt->setText(QStringLiteral("Endstand"));
    } else {
        lbl_phase->setText(QStringLiteral("Runde %1 von %2 ist vorbei").arg(round).arg(rounds));
        lbl_gesamt->setText(QStringLiteral("Rangliste der Stunde"));
    }
}

// Fills the podium from the first three rows of the lesson ranking. With fewer than three rows the
// missing places stay hidden, and blocks and names show only while the ceremony is on.
void frm_lehrer::refreshEnd() {
    using namespace lesson_widgets;
    lesson::LessonHost& host = m_lesson->host();
    const auto final = host.ranking(0);
    for (std::size_t place = 1; place <= 3; ++place) {
        const bool taken = place <= final.size();
        pct_podest[place]->setVisible(m_ceremonyOn && taken);
        lbl_platz[place]->setVisible(m_ceremonyOn && taken);
        if (!taken)
            continue;
        const lesson::RankRow& row = final[place - 1];
        // Equal points share a place: two firsts both show "1.".
        pct_podest[place]->setText(QStringLiteral("%1.").arg(row.rank));
        lbl_platz[place]->setText(row.name + QLatin1Char('\n') + lesson::pointsText(row.points));
    }
    showLines(lst_endstand, lesson::rankingLines(final));
    // The worksheet list is filled once, on the first refresh at the end, with the board of each
    // round from 1 to host.round().
    if (combo_blatt->count() == 0) {
        std::vector<std::pair<int, quint32>> boards;
        for (int r = 1; r <= host.round(); ++r)
            boards.push_back({r, host.boardNumberOf(r)});
        fillWorksheets(boards);
    }
}

// Entries with board number 0 are left out, and printing is enabled only if at least one board
// remains. Each item keeps its board number as data for cmd_arbeitsblatt_Click.
void frm_lehrer::fillWorksheets(const std::vector<std::pair<int, quint32>>& boards) {
    combo_blatt->clear();
    for (const auto& [round, number] : boards) {
        if (number != 0)
            combo_blatt->addItem(
                QStringLiteral("Runde %1: %2").arg(round).arg(board_number::caption(number)),
                number);
    }
    cmd_arbeitsblatt->setEnabled(combo_blatt->count() > 0);
}

// Reuses the index kept from opening the lesson or from an earlier print when the language
// matches. Otherwise it fetches one from ctx.words and replaces the kept one. A failure is
// reported as a message and returns nullptr.
std::shared_ptr<const SolverIndex> frm_lehrer::indexFor(Language language) {
    if (m_index && m_indexLanguage == language)
        return m_index;
    data::Status status = data::Status::success();
    auto index = ctx.words.index(dictionaryName(language), status);
    if (!status || !index) {
        MsgRequest request;
        request.title = QStringLiteral("Arbeitsblatt drucken");
        request.text = status.error();
        request.icon = MsgIcon::Exclamation;
        ctx.messages.ask(this, request);
        return nullptr;
    }
    m_index = index;
    m_indexLanguage = language;
    return m_index;
}

void frm_lehrer::cmd_letzte_Click() {
    // isVisible limits the button to the setup; a running lesson or an already shown record blocks
    // it.
    if (m_lesson || m_past || m_left || !cmd_letzte->isVisible())
        return;
    const QString file = ctx.lessons ? ctx.lessons->resultsPath() : QString();
    QString problem;
    lesson::LessonStore store;
    data::Status status = data::Status::success();
    std::optional<qint64> last;
    // The chain stops at the first problem: no results file is kept, the file does not exist yet,
    // it fails to open, it holds no lesson, or reading fails. The assignments inside the
    // conditions fill status, last and m_past along the way.
    if (file.isEmpty()) {
        problem = QStringLiteral("Auf diesem Rechner wird keine Ergebnisdatei für Klassenspiele "
                                 "geführt.");
    } else if (!QFileInfo(file).isFile()) {
        problem = QStringLiteral("Auf diesem Rechner wurde noch keine Stunde geleitet.");
    } else if (status = store.open(file); !status) {
        problem = status.error();
    } else if (last = store.lastLesson(); !last) {
        problem = QStringLiteral("Auf diesem Rechner wurde noch keine Stunde geleitet.");
    } else if (m_past = store.read(*last, status); !m_past) {
        problem = status.error();
    }
    if (!problem.isEmpty()) {
        say(problem);
        return;
    }
    say(QString());
    showPast();
}

void frm_lehrer::showPast() {
    using namespace lesson_widgets;
    // Everything is hidden, then only the listed widgets are shown. m_lesson is empty here, so no
    // tick or refresh overwrites this layout.
    showSetup(false);
    for (QWidget* w : m_projector) w->hide();
    const lesson::LessonInfo& info = m_past->info;
    lbl_code->setText(QStringLiteral("Letzte Stunde"));
    // The start time is stored as ISO text; if it does not parse, it is shown as stored.
    const QDateTime started = QDateTime::fromString(info.started, Qt::ISODate);
    lbl_rechner->setText(
        QStringLiteral("Code %1, %2 – %3 von %4 Runden gespielt")
            .arg(info.code,
                 started.isValid() ? started.toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                                   : info.started)
            .arg(m_past->boards.size())
            .arg(info.rounds));
    lbl_gesamt->setText(QStringLiteral("Endstand"));
    design::place(lbl_gesamt, QRect(20, 150, 600, 35));
    // lbl_gesamt and lst_stunde are moved to the left and widened; closePast puts them back where
    // refresh expects them.
    design::place(lst_stunde, QRect(20, 190, 650, 420));
    showLines(lst_stunde, lesson::rankingLines(lesson::recordRanking(*m_past)));
    std::vector<std::pair<int, quint32>> boards;
    for (const lesson::StoredBoard& b : m_past->boards) boards.push_back({b.round, b.number});
    fillWorksheets(boards);
    cmd_beenden->setText(QStringLiteral("Zurück"));
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_code, lbl_rechner, lbl_gesamt, lst_stunde,
                                                     cmd_csv, combo_blatt, cmd_arbeitsblatt,
                                                     cmd_beenden})
        w->show();
}

// Undoes showPast and returns to the setup. combo_blatt is cleared so that refreshEnd fills it
// again for the next lesson.
void frm_lehrer::closePast() {
    m_past.reset();
    combo_blatt->clear();
    design::place(lbl_gesamt, QRect(680, 425, 330, 35));
    design::place(lst_stunde, QRect(680, 460, 330, 220));
    lst_stunde->clear();
    showSetup(true);
}

// Only the flag and background change here; callers refresh afterwards so the widgets follow.
void frm_lehrer::showCeremony(bool on) {
    m_ceremonyOn = on;
    setBackgroundPicture(QLatin1String(on ? media::kBackgroundCeremony : media::kBackgroundLesson));
}

void frm_lehrer::cmd_ergebnisse_Click() {
    if (!m_ceremonyOn || !cmd_ergebnisse->isVisible())
        return;
    showCeremony(false);
    refresh();
}

void frm_lehrer::cmd_ehrung_Click() {
    if (!m_ended || m_ceremonyOn || !cmd_ehrung->isVisible())
        return;
    showCeremony(true);
    refresh();
}

void frm_lehrer::cmd_arbeitsblatt_Click() {
    // A running lesson takes its language from its settings; a past one takes it from its stored
    // text. The board is solved again from its number to build the worksheet.
    if ((!m_lesson && !m_past) || !cmd_arbeitsblatt->isVisible() || combo_blatt->currentIndex() < 0)
        return;
    const quint32 number = combo_blatt->currentData().toUInt();
    const Language language = m_lesson ? m_lesson->host().settings().language
                                        : languageFromText(m_past->info.language);
    const auto index = indexFor(language);
    if (!index)
        return;
    const SolutionList solutions =
        findSolutions(board_number::lettersOfBoard(language, number), *index);
    printWorksheet(ctx, this, Worksheet::of(number, language, solutions));
}

void frm_lehrer::cmd_runde_Click() {
    if (!m_lesson || !cmd_runde->isVisible() || !cmd_runde->isEnabled())
        return;
    // Polled right after the start so the new turn goes out at once, then refreshed for the
    // playing layout.
    m_lesson->host().startTurn();
    m_lesson->poll();
    refresh();
}

void frm_lehrer::cmd_entfernen_Click() {
    if (!m_lesson)
        return;
    // The row indexes m_pupilNumbers, which refresh fills in the same order; no selection, or a
    // row out of range, does nothing.
    const int row = lst_schueler->currentRow();
    if (row < 0 || row >= int(m_pupilNumbers.size()))
        return;
    m_lesson->host().removePupil(m_pupilNumbers[std::size_t(row)]);
    m_lesson->poll();
    refresh();
}

void frm_lehrer::cmd_csv_Click() {
    if (!m_lesson && !m_past)
        return;
    MsgRequest request;
    request.title = QStringLiteral("Ergebnisse speichern");
    request.icon = MsgIcon::Exclamation;
    // A past lesson uses m_past as loaded. A running lesson reads its own record back from its
    // store by lesson id, so the file holds what has been stored so far.
    std::optional<lesson::LessonRecord> record = m_past;
    if (m_lesson) {
        lesson::LessonStore* store = m_lesson->store();
        data::Status status = data::Status::success();
        if (store)
            record = store->read(m_lesson->host().lessonId(), status);
        if (!record) {
            request.text = store ? status.error()
                                 : QStringLiteral("Für diese Stunde wird keine Ergebnisdatei geführt.");
            ctx.messages.ask(this, request);
            return;
        }
    }
    const QString file = ctx.fileDialogs.saveFile(
        this, QStringLiteral("Ergebnisse speichern"),
        QStringLiteral("klassenspiel-%1.csv").arg(record->info.code),
        QStringLiteral("CSV-Dateien (*.csv)"));
    if (file.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(record->csv()) < 0 || !out.commit()) {
        request.text = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2")
                           .arg(file, out.errorString());
        ctx.messages.ask(this, request);
        return;
    }
    if (m_lesson)
        lbl_phase->setText(QStringLiteral("Gespeichert."));
}

void frm_lehrer::cmd_beenden_Click() {
    if (m_left)
        return;
    // With a past record shown and no lesson, the button reads "Zurück" and returns to the setup
    // instead of the menu.
    if (m_past && !m_lesson) {
        closePast();
        return;
    }
    // A running lesson needs confirmation, with No as the default. A finished one goes straight
    // back, and leave then finishes and drops it.
    if (m_lesson && m_lesson->host().phase() != lesson::Phase::Finished) {
        MsgRequest request;
        request.title = QStringLiteral("Klassenspiel");
        request.text = QStringLiteral("Die Stunde beenden? Die Klasse kann dann nicht weiterspielen.");
        request.buttons = MsgButtons::YesNo;
        request.icon = MsgIcon::Question;
        request.defaultButton = MsgAnswer::No;
        if (ctx.messages.ask(this, request) != MsgAnswer::Yes)
            return;
    }
    backToMenu();
}

void frm_lehrer::cmd_zurueck_Click() {
    if (m_lesson || m_past)
        return;
    backToMenu();
}

void frm_lehrer::backToMenu() {
    if (m_left)
        return;
    // m_left blocks a second exit; the menu is shown before this screen is closed.
    m_left = true;
    ctx.host.show(ScreenId::frm_anleitung);
    ctx.host.close(ScreenId::frm_lehrer);
}

void frm_lehrer::keyPressEvent(QKeyEvent* event) {
    // While a lesson runs, Escape goes to the base handling. Otherwise it closes a shown past
    // record or goes back to the menu.
    if (event->key() == Qt::Key_Escape && !m_lesson) {
        if (m_past)
            closePast();
        else
            cmd_zurueck_Click();
        return;
    }
    Screen::keyPressEvent(event);
}
