// The class lesson's screens over a real mosquitto: the teacher's game starts its own broker on
// a free loopback port, a pupil's game in the same process joins it over MQTT, and one turn is
// played through both screens. Every wait is bounded.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "classgame/frm_lehrer.h"
#include "game/board_number.h"
#include "game/feedback.h"
#include "game/letter_cell_widget.h"
#include "lesson/lesson_network.h"
#include "lesson/lesson_text.h"
#include "lesson/local_broker.h"
#include "lesson/mqtt_lesson_network.h"
#include "lesson/turn_results.h"
#include "support/game_driver.h"
#include "support/lesson_driver.h"
#include "ui/label_button.h"

namespace {

constexpr quint32 kBoard = LessonDriver::kBoard;
constexpr int kWaitMs = 15000;  // the longest a message through the broker may take here

constexpr auto wordAt = &LessonDriver::wordAt;
// The lesson driver's helpers, by short names.
constexpr auto press = &LessonDriver::press;
constexpr auto text = &LessonDriver::labelText;
constexpr auto lines = &LessonDriver::listLines;

}  // namespace

class TestLessonScreensBroker : public QObject {
    Q_OBJECT
  private slots:
    // Guards against the screens working only over the in-memory broker: the teacher's own
    // mosquitto, the pupil's join by code and computer, a right and a wrong word judged by the
    // teacher's game, the verdicts on the pupil's screen, the live ranking, the results on both
    // screens, and the broker gone once the teacher leaves.
    void oneTurnOverMosquitto();
};

void TestLessonScreensBroker::oneTurnOverMosquitto() {
    if (lesson::LocalBroker::findMosquitto().isEmpty())
        QSKIP("mosquitto is not installed (scripts/setup.sh installs it)");
    const QString right = wordAt(10, 4);
    QVERIFY(right != wordAt(20, 3));
    QTemporaryDir dir;
    const QString runFolder = dir.filePath(QStringLiteral("run"));
    // No school broker configured: the teacher's game starts its own.
    lesson::MqttLessonNetwork teacherNet(dir.filePath(QStringLiteral("keine.conf")),
                                         dir.filePath(QStringLiteral("ergebnisse.sqlite")),
                                         dir.filePath(QStringLiteral("lehrer-token")));
    teacherNet.setOwnBroker(true, runFolder);
    lesson::MqttLessonNetwork pupilNet(dir.filePath(QStringLiteral("keine.conf")), QString(),
                                       dir.filePath(QStringLiteral("schueler-token")));
    GameDriver teacher(GameDriverOptions()
                           .withLessons(teacherNet)
                           .withPassword(QStringLiteral("mirv"))
                           .withDictionary(QStringLiteral("deutsch"), {right}));
    GameDriver pupil(GameDriverOptions().withLessons(pupilNet));
    teacher.clock.steady = 0;
    pupil.clock.steady = 0;
    // The games' clocks go on at the real pace while the test waits for the broker (the host
    // publishes the class and the ranking at most once a second); the test still moves them on
    // by its own steps.
    QTimer pace;
    pace.setInterval(100);
    QObject::connect(&pace, &QTimer::timeout, [&] {
        *teacher.clock.steady += 100;
        *pupil.clock.steady += 100;
    });
    pace.start();
    const ScreenId T = ScreenId::frm_lehrer;
    const ScreenId P = ScreenId::frm_schueler;

    // The teacher opens the lesson: its broker runs, the projector shows code and computer.
    press(teacher, ScreenId::frm_anleitung, QStringLiteral("RichTextBox1"));
    press(teacher, ScreenId::frm_anleitung, QStringLiteral("cmd_klasse"));
    press(teacher, ScreenId::frm_klassenspiel, QStringLiteral("cmd_leiten"));
    QTest::keyClicks(teacher.child<QLineEdit>(ScreenId::frm_login, "Text2"), "mirv");
    press(teacher, ScreenId::frm_login, QStringLiteral("lbl_login"));
    teacher.child<QSpinBox>(T, "txt_runden")->setValue(1);
    QTest::keyClicks(teacher.child<QLineEdit>(T, "txt_brettnr"), QString::number(kBoard));
    press(teacher, T, QStringLiteral("cmd_eroeffnen"));
    QVERIFY2(teacher.messages.asked().isEmpty(),
             qPrintable(teacher.messages.asked().value(0).text));
    auto* projector = qobject_cast<frm_lehrer*>(teacher.screen(T));
    QVERIFY(projector && projector->lesson());
    QVERIFY(QFile::exists(lesson::LocalBroker::markerPath(runFolder)));
    const QString code = projector->lesson()->host().code();
    const QString where = projector->lesson()->joinAddress();
    QVERIFY2(where.startsWith(QStringLiteral("127.0.0.1:")), qPrintable(where));
    QCOMPARE(text(teacher, T, "lbl_code"), QStringLiteral("Code: %1").arg(code));
    QVERIFY(text(teacher, T, "lbl_rechner").contains(where));

    // The pupil joins with what the projector shows.
    press(pupil, ScreenId::frm_anleitung, QStringLiteral("RichTextBox1"));
    press(pupil, ScreenId::frm_anleitung, QStringLiteral("cmd_klasse"));
    press(pupil, ScreenId::frm_klassenspiel, QStringLiteral("cmd_beitreten"));
    QTest::keyClicks(pupil.child<QLineEdit>(P, "txt_code"), code);
    QTest::keyClicks(pupil.child<QLineEdit>(P, "txt_rechner"), where);
    QTest::keyClicks(pupil.child<QLineEdit>(P, "txt_name"), "Anna");
    press(pupil, P, QStringLiteral("cmd_beitreten"));
    QVERIFY2(pupil.messages.asked().isEmpty(), qPrintable(pupil.messages.asked().value(0).text));
    // The screens' own timers bring them up to date while QTRY waits.
    QTRY_COMPARE_WITH_TIMEOUT(lines(teacher, T, "lst_schueler"), QStringList{"Anna"}, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(lines(pupil, P, "lst_klasse"), QStringList{"Anna"}, kWaitMs);

    // The turn: the pupil's board shows the teacher's.
    press(teacher, T, QStringLiteral("cmd_runde"));
    const board::Letters letters = board_number::lettersOfBoard(Language::deutsch, kBoard);
    QTRY_VERIFY_WITH_TIMEOUT(pupil.child<LetterCell>(P, "cmd_1_10")->isVisible(), kWaitMs);
    for (int index : {10, 55, 99}) {
        const auto* c = pupil.child<LetterCell>(P, QStringLiteral("cmd_1_%1").arg(index));
        QCOMPARE(c->text(), QString(QLatin1Char(letters[std::size_t(index)])));
        QCOMPARE(teacher.child<LetterCell>(T, QStringLiteral("cell_%1").arg(index))->text(),
                 c->text());
    }

    // A right word, then a wrong one: the verdicts come from the teacher's game.
    for (int index = 10; index <= 13; ++index)
        press(pupil, P, QStringLiteral("cmd_1_%1").arg(index));
    QCOMPARE(text(pupil, P, "txt_ausgabe"), right);
    press(pupil, P, QStringLiteral("cmd_pruefe"));
    QTRY_COMPARE_WITH_TIMEOUT(lines(pupil, P, "lst_richtigwort"), QStringList{right}, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        text(pupil, P, "lbl_rueckmeldung").contains(QStringLiteral("(%1: +").arg(right)), kWaitMs);
    const QString rightSaid = text(pupil, P, "lbl_rueckmeldung");
    QVERIFY(
        feedback::pool(feedback::kRight).contains(rightSaid.section(QStringLiteral(" ("), 0, 0)));
    for (int index : {20, 21, 22}) press(pupil, P, QStringLiteral("cmd_1_%1").arg(index));
    press(pupil, P, QStringLiteral("cmd_pruefe"));
    QTRY_VERIFY_WITH_TIMEOUT(
        feedback::pool(feedback::kWrong).contains(text(pupil, P, "lbl_rueckmeldung")), kWaitMs);
    QCOMPARE(lines(pupil, P, "lst_richtigwort"), QStringList{right});

    // The live ranking on the projector.
    QTRY_COMPARE_WITH_TIMEOUT(lines(teacher, T, "lst_rangliste").size(), 1, kWaitMs);
    const QString live = lines(teacher, T, "lst_rangliste").first();
    QVERIFY2(live.startsWith(QStringLiteral("1. Anna – ")) &&
                 live != QStringLiteral("1. Anna – 0 Punkte"),
             qPrintable(live));

    // The turn and its grace run out: the ceremony and the results on both screens.
    *teacher.clock.steady += 200000;
    *pupil.clock.steady += 200000;
    QTRY_VERIFY_WITH_TIMEOUT(teacher.child<QWidget>(T, "lbl_ehrung")->isVisible(), kWaitMs);
    QCOMPARE(lines(teacher, T, "lst_endstand"), QStringList{live});
    QVERIFY(text(teacher, T, "lbl_platz_1").startsWith(QStringLiteral("Anna\n")));
    press(teacher, T, QStringLiteral("cmd_ergebnisse"));
    QVERIFY(lines(teacher, T, "lst_woerter")
                .contains(QStringLiteral("%1 – von 1 gefunden").arg(right)));
    QCOMPARE(lines(teacher, T, "lst_allein"),
             QStringList{QStringLiteral("%1 – nur Anna").arg(right)});
    const QString mine = QStringLiteral("✔ %1 – %2").arg(right, lesson::classmatesNote(0));
    QTRY_VERIFY_WITH_TIMEOUT(lines(pupil, P, "ListView1").contains(mine), kWaitMs);

    // The teacher leaves: the lesson's broker is stopped.
    press(teacher, T, QStringLiteral("cmd_beenden"));
    QVERIFY(!teacher.screen(T));
    QVERIFY(!QFile::exists(lesson::LocalBroker::markerPath(runFolder)));
}

QTEST_MAIN(TestLessonScreensBroker)
#include "test_lesson_screens_broker.moc"
