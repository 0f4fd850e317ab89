// The class lesson's screens, teacher and pupil, over the in-memory broker.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "classgame/frm_lehrer.h"
#include "classgame/frm_schueler.h"
#include "game/board_number.h"
#include "game/feedback.h"
#include "game/letter_cell_widget.h"
#include "game/worksheet.h"
#include "lesson/turn_results.h"
#include "support/game_driver.h"
#include "support/lesson_driver.h"
#include "support/memory_lesson_network.h"
#include "support/pdf_text.h"
#include "ui/label_button.h"

namespace {

constexpr quint32 kBoard = LessonDriver::kBoard;

// The word the cells of a row spell on a board, from its first cell on.
QString wordOn(quint32 board, int firstCell, int length) {
    const board::Letters letters = board_number::lettersOfBoard(Language::deutsch, board);
    QString word;
    for (int i = 0; i < length; ++i) word += QLatin1Char(letters[std::size_t(firstCell + i)]);
    return word;
}

constexpr auto wordAt = &LessonDriver::wordAt;  // on the lesson's first board
constexpr auto pathAt = &LessonDriver::pathAt;
// The lesson driver's helpers, by short names.
constexpr auto press = &LessonDriver::press;
constexpr auto text = &LessonDriver::labelText;
constexpr auto lines = &LessonDriver::listLines;

// The teacher's game from the menu through the password to the lesson's setup.
void toSetup(GameDriver& teacher) {
    press(teacher, ScreenId::frm_anleitung, QStringLiteral("RichTextBox1"));
    press(teacher, ScreenId::frm_anleitung, QStringLiteral("cmd_klasse"));
    press(teacher, ScreenId::frm_klassenspiel, QStringLiteral("cmd_leiten"));
    QTest::keyClicks(teacher.child<QLineEdit>(ScreenId::frm_login, "Text2"), "mirv");
    press(teacher, ScreenId::frm_login, QStringLiteral("lbl_login"));
}

// ... and on to an opened lesson of `rounds` rounds on kBoard onwards.
void openLesson(GameDriver& teacher, int rounds) {
    toSetup(teacher);
    teacher.child<QSpinBox>(ScreenId::frm_lehrer, "txt_runden")->setValue(rounds);
    QTest::keyClicks(teacher.child<QLineEdit>(ScreenId::frm_lehrer, "txt_brettnr"),
                     QString::number(kBoard));
    press(teacher, ScreenId::frm_lehrer, QStringLiteral("cmd_eroeffnen"));
}

// The projector's timer, a little over a second on.
void tickTeacher(GameDriver& teacher) {
    *teacher.clock.steady += 1100;
    for (int k = 0; k < 3; ++k)
        if (auto* t = qobject_cast<frm_lehrer*>(teacher.screen(ScreenId::frm_lehrer)))
            t->tick_stunde();
}

// The turn and its grace run out.
void endTurn(GameDriver& teacher) {
    *teacher.clock.steady += 200000;
    tickTeacher(teacher);
}

// The letters of a board in reading order, row by row.
QString readingOrder(const board::Letters& letters) {
    QString text;
    for (int row = 1; row <= board::kRows; ++row)
        for (int column = 0; column < board::kColumns; ++column)
            text += QLatin1Char(letters[std::size_t(board::zellindex(row, column))]);
    return text;
}

bool visible(GameDriver& d, ScreenId id, const char* name) {
    return d.child<QWidget>(id, QLatin1String(name))->isVisible();
}

}  // namespace

class TestLessonScreens : public QObject {
    Q_OBJECT
  private slots:
    // Guards against the menu offering a lesson this computer cannot hold, or hiding why.
    void entryExplainsWhatIsMissing_data();
    void entryExplainsWhatIsMissing();
    // Teacher and pupil through a whole lesson of one turn: the password, the setup, the
    // pupil joining, a right and a wrong word judged by the teacher's computer, the results on
    // both screens and the CSV saved where the teacher chose.
    void teacherAndPupil();
    // Guards against the end of the lesson showing the wrong best three, in the wrong order, or
    // ties ranked otherwise than in the rankings (by points, then in joining order, a shared
    // place showing the same number), against the fanfare missing or repeating with every tick,
    // and against the way on to the results (CSV, worksheets) and back being lost.
    void endShowsCeremony_data();
    void endShowsCeremony();
    // Guards against the worksheet offered for a round printing another round's board.
    void worksheetOfEachRound();
    // Guards against the teacher losing a lesson with the game: after the game went down
    // mid-lesson, the setup reopens the last lesson with its ranking recounted from the stored
    // verdicts, its CSV and its boards' worksheets.
    void lastLessonReopens();
    // Guards against a computer without a lesson (or without a results file) showing an empty
    // page or failing silently.
    void lastLessonMissing_data();
    void lastLessonMissing();
};

void TestLessonScreens::entryExplainsWhatIsMissing_data() {
    QTest::addColumn<bool>("canLead");
    QTest::addColumn<bool>("canJoin");
    QTest::addColumn<bool>("choiceOpens");
    QTest::newRow("nothing possible") << false << false << false;
    QTest::newRow("join only") << false << true << true;
    QTest::newRow("everything") << true << true << true;
}

void TestLessonScreens::entryExplainsWhatIsMissing() {
    QFETCH(bool, canLead);
    QFETCH(bool, canJoin);
    QFETCH(bool, choiceOpens);
    MemoryLessonNetwork net;
    const QString why = canLead ? QString() : QStringLiteral("Es fehlt mosquitto: sudo apt install mosquitto");
    net.ready = {canLead, canJoin, false, why};
    GameDriver d(GameDriverOptions().withLessons(net));
    d.clock.steady = 0;
    press(d, ScreenId::frm_anleitung, QStringLiteral("RichTextBox1"));
    press(d, ScreenId::frm_anleitung, QStringLiteral("cmd_klasse"));
    QCOMPARE(d.screen(ScreenId::frm_klassenspiel) != nullptr, choiceOpens);
    if (!choiceOpens) {
        QVERIFY(!d.messages.asked().isEmpty());
        QCOMPARE(d.messages.last().text, why);
        QVERIFY(d.screen(ScreenId::frm_anleitung)->isVisible());
        return;
    }
    const ScreenId id = ScreenId::frm_klassenspiel;
    QCOMPARE(d.child<LabelButton>(id, "cmd_leiten")->isEnabled(), canLead);
    QCOMPARE(d.child<LabelButton>(id, "cmd_beitreten")->isEnabled(), canJoin);
    QCOMPARE(text(d, id, "lbl_hinweis"), why);
    // A disabled entry leads nowhere.
    press(d, id, QStringLiteral("cmd_leiten"));
    QCOMPARE(d.screen(ScreenId::frm_login) != nullptr, canLead);
}

void TestLessonScreens::teacherAndPupil() {
    const QString right = wordAt(10, 4);  // row 1, cells 10..13
    const QString wrongPath = pathAt(20, 3);
    QVERIFY(right != wordAt(20, 3));
    QTemporaryDir dir;
    MemoryLessonNetwork net;
    net.resultsFile = dir.filePath(QStringLiteral("results.sqlite"));
    GameDriver teacher(GameDriverOptions()
                           .withLessons(net)
                           .withPassword(QStringLiteral("mirv"))
                           .withDictionary(QStringLiteral("deutsch"), {right}));
    GameDriver pupil(GameDriverOptions().withLessons(net));
    teacher.clock.steady = 0;
    pupil.clock.steady = 0;
    // The screens' timers, a little over a second on (the ranking and the class list are
    // published at most once a second).
    const auto tick = [&] {
        *teacher.clock.steady += 1100;
        *pupil.clock.steady += 1100;
        for (int k = 0; k < 3; ++k) {
            if (auto* t = qobject_cast<frm_lehrer*>(teacher.screen(ScreenId::frm_lehrer)))
                t->tick_stunde();
            if (auto* p = qobject_cast<frm_schueler*>(pupil.screen(ScreenId::frm_schueler)))
                p->tick_stunde();
        }
    };

    // The teacher: menu, choice, the editor's password, the setup.
    press(teacher, ScreenId::frm_anleitung, QStringLiteral("RichTextBox1"));
    press(teacher, ScreenId::frm_anleitung, QStringLiteral("cmd_klasse"));
    press(teacher, ScreenId::frm_klassenspiel, QStringLiteral("cmd_leiten"));
    QTest::keyClicks(teacher.child<QLineEdit>(ScreenId::frm_login, "Text2"), "falsch");
    press(teacher, ScreenId::frm_login, QStringLiteral("lbl_login"));
    QVERIFY(!teacher.screen(ScreenId::frm_lehrer));
    QTest::keyClicks(teacher.child<QLineEdit>(ScreenId::frm_login, "Text2"), "mirv");
    press(teacher, ScreenId::frm_login, QStringLiteral("lbl_login"));
    QVERIFY(teacher.screen(ScreenId::frm_lehrer));
    QVERIFY(!teacher.screen(ScreenId::frm_db));
    const ScreenId T = ScreenId::frm_lehrer;
    teacher.child<QSpinBox>(T, "txt_runden")->setValue(1);
    QTest::keyClicks(teacher.child<QLineEdit>(T, "txt_brettnr"), QString::number(kBoard));
    press(teacher, T, QStringLiteral("cmd_eroeffnen"));
    QVERIFY2(teacher.messages.asked().isEmpty(), qPrintable(teacher.messages.asked().value(0).text));
    QCOMPARE(text(teacher, T, "lbl_code"), QStringLiteral("Code: %1").arg(net.code));
    QVERIFY(text(teacher, T, "lbl_rechner").contains(QStringLiteral("lehrerpc:1883")));

    // The pupil joins with the code, the computer and a name.
    press(pupil, ScreenId::frm_anleitung, QStringLiteral("RichTextBox1"));
    press(pupil, ScreenId::frm_anleitung, QStringLiteral("cmd_klasse"));
    press(pupil, ScreenId::frm_klassenspiel, QStringLiteral("cmd_beitreten"));
    const ScreenId P = ScreenId::frm_schueler;
    QTest::keyClicks(pupil.child<QLineEdit>(P, "txt_code"), net.code);
    QTest::keyClicks(pupil.child<QLineEdit>(P, "txt_rechner"), "lehrerpc:1883");
    QTest::keyClicks(pupil.child<QLineEdit>(P, "txt_name"), "Anna");
    press(pupil, P, QStringLiteral("cmd_beitreten"));
    QCOMPARE(net.lastWhere, QStringLiteral("lehrerpc:1883"));
    tick();
    QCOMPARE(lines(teacher, T, "lst_schueler"), QStringList{"Anna"});
    QCOMPARE(lines(pupil, P, "lst_klasse"), QStringList{"Anna"});
    QVERIFY(text(pupil, P, "lbl_status").contains(QStringLiteral("Anna")));

    // The turn: the pupil's board shows the teacher's board.
    press(teacher, T, QStringLiteral("cmd_runde"));
    tick();
    const board::Letters letters = board_number::lettersOfBoard(Language::deutsch, kBoard);
    for (int index : {10, 55, 99}) {
        const auto* c = pupil.child<LetterCell>(P, QStringLiteral("cmd_1_%1").arg(index));
        QVERIFY(c->isVisible());
        QCOMPARE(c->text(), QString(QLatin1Char(letters[std::size_t(index)])));
        QCOMPARE(teacher.child<LetterCell>(T, QStringLiteral("cell_%1").arg(index))->text(),
                 c->text());
    }
    QVERIFY(!text(teacher, T, "lbl_zeit").isEmpty());

    // A right word, then a wrong one: the teacher's verdicts as the usual feedback messages.
    for (int index = 10; index <= 13; ++index)
        press(pupil, P, QStringLiteral("cmd_1_%1").arg(index));
    QCOMPARE(text(pupil, P, "txt_ausgabe"), right);
    press(pupil, P, QStringLiteral("cmd_pruefe"));
    tick();
    const QString rightSaid = text(pupil, P, "lbl_rueckmeldung");
    QVERIFY2(rightSaid.contains(QStringLiteral("(%1: +").arg(right)), qPrintable(rightSaid));
    QVERIFY(feedback::pool(feedback::kRight).contains(rightSaid.section(QStringLiteral(" ("), 0, 0)));
    QCOMPARE(lines(pupil, P, "lst_richtigwort"), QStringList{right});
    for (const QString& cell : wrongPath.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        press(pupil, P, QStringLiteral("cmd_1_") + cell);
    press(pupil, P, QStringLiteral("cmd_pruefe"));
    tick();
    QVERIFY2(feedback::pool(feedback::kWrong).contains(text(pupil, P, "lbl_rueckmeldung")),
             qPrintable(text(pupil, P, "lbl_rueckmeldung")));
    QCOMPARE(lines(pupil, P, "lst_richtigwort"), QStringList{right});
    const QStringList live = lines(teacher, T, "lst_rangliste");
    QCOMPARE(live.size(), 1);
    QVERIFY2(live.first().startsWith(QStringLiteral("1. Anna – ")), qPrintable(live.first()));
    QVERIFY(live.first() != QStringLiteral("1. Anna – 0 Punkte"));

    // The turn and its grace run out: the results on both screens.
    *teacher.clock.steady += 200000;
    *pupil.clock.steady += 200000;
    tick();
    QCOMPARE(text(teacher, T, "lbl_phase"), QStringLiteral("Endstand der Stunde"));
    QVERIFY(lines(teacher, T, "lst_woerter").contains(QStringLiteral("%1 – von 1 gefunden").arg(right)));
    QCOMPARE(lines(teacher, T, "lst_allein"), QStringList{QStringLiteral("%1 – nur Anna").arg(right)});
    QCOMPARE(lines(teacher, T, "lst_stunde"), live);
    const QString mine = QStringLiteral("✔ %1 – %2").arg(right, lesson::classmatesNote(0));
    QVERIFY2(lines(pupil, P, "ListView1").contains(mine),
             qPrintable(lines(pupil, P, "ListView1").join(QLatin1Char('|'))));
    QVERIFY(pupil.child<QListWidget>(P, "ListView1")->isVisible());

    // The CSV, where the teacher chose, from the results page after the ceremony.
    QVERIFY(!teacher.child<LabelButton>(T, "cmd_csv")->isVisible());
    press(teacher, T, QStringLiteral("cmd_ergebnisse"));
    QVERIFY(teacher.child<LabelButton>(T, "cmd_csv")->isVisible());
    teacher.fileDialogs.saveAnswer = dir.filePath(QStringLiteral("stunde.csv"));
    press(teacher, T, QStringLiteral("cmd_csv"));
    QFile csv(teacher.fileDialogs.saveAnswer);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(csv.readAll());
    QVERIFY2(content.contains(QStringLiteral("Anna")) && content.contains(right),
             qPrintable(content));
}

void TestLessonScreens::endShowsCeremony_data() {
    // Per pupil in joining order: its name and the cells of the words it finds (first cells of
    // the four-letter words in rows 1, 2 and 3 of the board).
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QList<int>>>("found");
    QTest::addColumn<QStringList>("podium");   // places 1, 2, 3: block, name and points
    QTest::addColumn<QStringList>("ranking");  // the whole final ranking
    QTest::newRow("ties in joining order")
        << QStringList{"Zora", "Ben", "Anna", "Emil", "Dora"}
        << QList<QList<int>>{{10, 20}, {20}, {10, 30}, {30}, {}}
        << QStringList{"1.|Zora\n20 Punkte", "1.|Anna\n20 Punkte", "3.|Ben\n10 Punkte"}
        << QStringList{"1. Zora – 20 Punkte", "1. Anna – 20 Punkte", "3. Ben – 10 Punkte",
                       "3. Emil – 10 Punkte", "5. Dora – 0 Punkte"};
    QTest::newRow("the last one wins")
        << QStringList{"Ida", "Jan", "Kim", "Lea"} << QList<QList<int>>{{}, {10}, {20}, {10, 20, 30}}
        << QStringList{"1.|Lea\n30 Punkte", "2.|Jan\n10 Punkte", "2.|Kim\n10 Punkte"}
        << QStringList{"1. Lea – 30 Punkte", "2. Jan – 10 Punkte", "2. Kim – 10 Punkte",
                       "4. Ida – 0 Punkte"};
    QTest::newRow("two pupils: no third place")
        << QStringList{"Ole", "Pia"} << QList<QList<int>>{{}, {30}}
        << QStringList{"1.|Pia\n10 Punkte", "2.|Ole\n0 Punkte"}
        << QStringList{"1. Pia – 10 Punkte", "2. Ole – 0 Punkte"};
}

void TestLessonScreens::endShowsCeremony() {
    QFETCH(QStringList, names);
    QFETCH(QList<QList<int>>, found);
    QFETCH(QStringList, podium);
    QFETCH(QStringList, ranking);
    const QStringList words{wordAt(10, 4), wordAt(20, 4), wordAt(30, 4)};
    QCOMPARE(QSet<QString>(words.begin(), words.end()).size(), 3);
    MemoryLessonNetwork net;
    GameDriver teacher(GameDriverOptions()
                           .withLessons(net)
                           .withPassword(QStringLiteral("mirv"))
                           .withDictionary(QStringLiteral("deutsch"), words));
    teacher.clock.steady = 0;
    openLesson(teacher, 1);
    const ScreenId T = ScreenId::frm_lehrer;
    QVERIFY(teacher.screen(T));

    // The pupils join one after the other, headless, and find their words.
    std::vector<std::unique_ptr<lesson::JoinedLesson>> pupils;
    for (const QString& name : names) {
        std::unique_ptr<lesson::JoinedLesson> joined;
        QVERIFY(net.join(net.code, QStringLiteral("lehrerpc:1883"), name, teacher.clock, joined));
        pupils.push_back(std::move(joined));
        tickTeacher(teacher);
    }
    QCOMPARE(lines(teacher, T, "lst_schueler"), names);
    press(teacher, T, QStringLiteral("cmd_runde"));
    tickTeacher(teacher);
    for (std::size_t i = 0; i < pupils.size(); ++i)
        for (int first : found[qsizetype(i)])
            QVERIFY(pupils[i]->client().submit(pathAt(first, 4)));
    tickTeacher(teacher);
    QVERIFY(!visible(teacher, T, "lbl_ehrung"));
    QVERIFY(teacher.sound.played.filter(QStringLiteral("champ.wav")).isEmpty());

    endTurn(teacher);
    tickTeacher(teacher);
    // The ceremony, with the fanfare once.
    QVERIFY(visible(teacher, T, "lbl_ehrung"));
    QCOMPARE(teacher.sound.played.filter(QStringLiteral("champ.wav")).size(), 1);
    QVERIFY(teacher.sound.played.last().endsWith(QStringLiteral("/champ.wav")));
    for (int place = 1; place <= 3; ++place) {
        const auto* block = teacher.child<QLabel>(T, QStringLiteral("pct_podest_%1").arg(place));
        const auto* name = teacher.child<QLabel>(T, QStringLiteral("lbl_platz_%1").arg(place));
        QCOMPARE(block->isVisible(), place <= podium.size());
        QCOMPARE(name->isVisible(), place <= podium.size());
        if (place <= podium.size())
            QCOMPARE(block->text() + QLatin1Char('|') + name->text(),
                     podium[place - 1]);
    }
    QCOMPARE(lines(teacher, T, "lst_endstand"), ranking);
    QVERIFY(visible(teacher, T, "lst_endstand"));
    QVERIFY(!visible(teacher, T, "cmd_csv"));
    QVERIFY(!visible(teacher, T, "lst_woerter"));
    QVERIFY(visible(teacher, T, "cmd_beenden"));

    // On to the results and back.
    press(teacher, T, QStringLiteral("cmd_ergebnisse"));
    QVERIFY(!visible(teacher, T, "lbl_ehrung"));
    QVERIFY(!visible(teacher, T, "pct_podest_1"));
    for (const char* shown : {"cmd_csv", "cmd_arbeitsblatt", "combo_blatt", "lst_stunde",
                              "lst_woerter", "cmd_ehrung"})
        QVERIFY2(visible(teacher, T, shown), shown);
    QCOMPARE(lines(teacher, T, "lst_stunde"), ranking);
    tickTeacher(teacher);
    QVERIFY(!visible(teacher, T, "lbl_ehrung"));
    press(teacher, T, QStringLiteral("cmd_ehrung"));
    QVERIFY(visible(teacher, T, "lbl_platz_1"));
    QVERIFY(!visible(teacher, T, "cmd_csv"));
    QCOMPARE(teacher.sound.played.filter(QStringLiteral("champ.wav")).size(), 1);
    // And to the menu.
    press(teacher, T, QStringLiteral("cmd_beenden"));
    QVERIFY(!teacher.screen(T));
    QVERIFY(teacher.screen(ScreenId::frm_anleitung)->isVisible());
}

void TestLessonScreens::worksheetOfEachRound() {
    QTemporaryDir dir;
    MemoryLessonNetwork net;
    GameDriver teacher(GameDriverOptions()
                           .withLessons(net)
                           .withPassword(QStringLiteral("mirv"))
                           .withDictionary(QStringLiteral("deutsch"), {wordAt(10, 4)}));
    teacher.clock.steady = 0;
    openLesson(teacher, 3);
    const ScreenId T = ScreenId::frm_lehrer;
    std::unique_ptr<lesson::JoinedLesson> pupil;
    QVERIFY(net.join(net.code, QStringLiteral("lehrerpc:1883"), QStringLiteral("Anna"),
                     teacher.clock, pupil));
    tickTeacher(teacher);
    for (int round = 1; round <= 3; ++round) {
        press(teacher, T, QStringLiteral("cmd_runde"));
        tickTeacher(teacher);
        endTurn(teacher);
    }
    press(teacher, T, QStringLiteral("cmd_ergebnisse"));
    auto* rounds = teacher.child<QComboBox>(T, "combo_blatt");
    QCOMPARE(rounds->count(), 3);
    // Backwards, so that the round chosen is never the one preselected.
    for (int round = 3; round >= 1; --round) {
        const quint32 number = kBoard + quint32(round) - 1;
        rounds->setCurrentIndex(round - 1);
        QVERIFY2(rounds->currentText().contains(QString::number(number)),
                 qPrintable(rounds->currentText()));
        teacher.printing.pdfFile = dir.filePath(QStringLiteral("runde-%1.pdf").arg(round));
        press(teacher, T, QStringLiteral("cmd_arbeitsblatt"));
        QVERIFY2(teacher.messages.asked().isEmpty(),
                 qPrintable(teacher.messages.asked().value(0).text));
        QCOMPARE(teacher.printing.asked.last(), worksheetTitle(number));
        QString error;
        QCOMPARE(worksheetLetters(teacher.printing.pdfFile, error),
                 readingOrder(board_number::lettersOfBoard(Language::deutsch, number)));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // A cancelled print dialog writes nothing and says nothing.
    teacher.printing.pdfFile.clear();
    press(teacher, T, QStringLiteral("cmd_arbeitsblatt"));
    QCOMPARE(teacher.printing.asked.size(), 4);
    QVERIFY(teacher.messages.asked().isEmpty());
}

void TestLessonScreens::lastLessonReopens() {
    const QString first = wordAt(10, 4);
    const QString second = wordAt(20, 4);
    const QString nextBoard = wordOn(kBoard + 1, 10, 4);
    QTemporaryDir dir;
    MemoryLessonNetwork net;
    net.resultsFile = dir.filePath(QStringLiteral("klassenspiel.sqlite"));
    const auto options = [&] {
        return GameDriverOptions()
            .withLessons(net)
            .withPassword(QStringLiteral("mirv"))
            .withDictionary(QStringLiteral("deutsch"), {first, second, nextBoard});
    };
    const ScreenId T = ScreenId::frm_lehrer;
    {
        // A lesson of three rounds, gone with the game in its second round: Anna finds two
        // words in round 1, Ben one in each round.
        std::vector<std::unique_ptr<lesson::JoinedLesson>> pupils;
        GameDriver teacher(options());
        teacher.clock.steady = 0;
        openLesson(teacher, 3);
        for (const char* name : {"Ben", "Anna"}) {
            std::unique_ptr<lesson::JoinedLesson> joined;
            QVERIFY(net.join(net.code, QStringLiteral("lehrerpc:1883"), QLatin1String(name),
                             teacher.clock, joined));
            pupils.push_back(std::move(joined));
            tickTeacher(teacher);
        }
        press(teacher, T, QStringLiteral("cmd_runde"));
        tickTeacher(teacher);
        QVERIFY(pupils[1]->client().submit(pathAt(10, 4)));
        QVERIFY(pupils[1]->client().submit(pathAt(20, 4)));
        QVERIFY(pupils[0]->client().submit(pathAt(20, 4)));
        tickTeacher(teacher);
        endTurn(teacher);
        press(teacher, T, QStringLiteral("cmd_runde"));
        tickTeacher(teacher);
        QVERIFY(pupils[0]->client().submit(pathAt(10, 4)));
        tickTeacher(teacher);
        QCOMPARE(lines(teacher, T, "lst_rangliste").size(), 2);
    }

    GameDriver teacher(options());
    teacher.clock.steady = 0;
    toSetup(teacher);
    QVERIFY(visible(teacher, T, "cmd_letzte"));
    press(teacher, T, QStringLiteral("cmd_letzte"));
    QCOMPARE(text(teacher, T, "lbl_meldung"), QString());
    QVERIFY(!visible(teacher, T, "cmd_eroeffnen"));
    QCOMPARE(text(teacher, T, "lbl_code"), QStringLiteral("Letzte Stunde"));
    QVERIFY2(text(teacher, T, "lbl_rechner").contains(QStringLiteral("Code %1").arg(net.code)) &&
                 text(teacher, T, "lbl_rechner").contains(QStringLiteral("2 von 3 Runden")),
             qPrintable(text(teacher, T, "lbl_rechner")));
    QCOMPARE(lines(teacher, T, "lst_stunde"),
             (QStringList{"1. Ben – 20 Punkte", "1. Anna – 20 Punkte"}));

    // Its CSV, where the teacher chooses.
    teacher.fileDialogs.saveAnswer = dir.filePath(QStringLiteral("letzte.csv"));
    press(teacher, T, QStringLiteral("cmd_csv"));
    QCOMPARE(teacher.fileDialogs.suggestedNames.last(),
             QStringLiteral("klassenspiel-%1.csv").arg(net.code));
    QFile csv(teacher.fileDialogs.saveAnswer);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(csv.readAll());
    for (const QString& expected : {QStringLiteral("Anna"), QStringLiteral("Ben"), first, second,
                                    nextBoard})
        QVERIFY2(content.contains(expected), qPrintable(content));

    // The worksheets of the two boards played.
    auto* boards = teacher.child<QComboBox>(T, "combo_blatt");
    QCOMPARE(boards->count(), 2);
    boards->setCurrentIndex(1);
    teacher.printing.pdfFile = dir.filePath(QStringLiteral("runde-2.pdf"));
    press(teacher, T, QStringLiteral("cmd_arbeitsblatt"));
    QVERIFY2(teacher.messages.asked().isEmpty(),
             qPrintable(teacher.messages.asked().value(0).text));
    QString error;
    QCOMPARE(worksheetLetters(teacher.printing.pdfFile, error),
             readingOrder(board_number::lettersOfBoard(Language::deutsch, kBoard + 1)));

    // Back to the setup, from which a new lesson starts as usual.
    press(teacher, T, QStringLiteral("cmd_beenden"));
    QVERIFY(teacher.screen(T));
    QVERIFY(visible(teacher, T, "cmd_eroeffnen"));
    QVERIFY(!visible(teacher, T, "lst_stunde"));
    teacher.child<QSpinBox>(T, "txt_runden")->setValue(1);
    press(teacher, T, QStringLiteral("cmd_eroeffnen"));
    QVERIFY(visible(teacher, T, "lst_schueler"));
    QCOMPARE(text(teacher, T, "lbl_code"), QStringLiteral("Code: %1").arg(net.code));
}

void TestLessonScreens::lastLessonMissing_data() {
    QTest::addColumn<bool>("keepsFile");
    QTest::addColumn<QString>("said");
    QTest::newRow("no results file kept")
        << false << "Auf diesem Rechner wird keine Ergebnisdatei für Klassenspiele geführt.";
    QTest::newRow("no lesson led yet")
        << true << "Auf diesem Rechner wurde noch keine Stunde geleitet.";
}

void TestLessonScreens::lastLessonMissing() {
    QFETCH(bool, keepsFile);
    QFETCH(QString, said);
    QTemporaryDir dir;
    MemoryLessonNetwork net;
    if (keepsFile)
        net.resultsFile = dir.filePath(QStringLiteral("klassenspiel.sqlite"));
    GameDriver teacher(GameDriverOptions().withLessons(net).withPassword(QStringLiteral("mirv")));
    teacher.clock.steady = 0;
    toSetup(teacher);
    const ScreenId T = ScreenId::frm_lehrer;
    press(teacher, T, QStringLiteral("cmd_letzte"));
    QCOMPARE(text(teacher, T, "lbl_meldung"), said);
    QVERIFY(visible(teacher, T, "cmd_eroeffnen"));
    QVERIFY(!visible(teacher, T, "lst_stunde"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("klassenspiel.sqlite"))));
}

QTEST_MAIN(TestLessonScreens)
#include "test_lesson_screens.moc"
