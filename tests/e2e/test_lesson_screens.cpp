// The class lesson's screens, teacher and pupil, over the in-memory broker.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "classgame/frm_lehrer.h"
#include "classgame/frm_schueler.h"
#include "game/board_number.h"
#include "game/feedback.h"
#include "game/letter_cell_widget.h"
#include "lesson/turn_results.h"
#include "support/game_driver.h"
#include "support/memory_lesson_network.h"
#include "ui/label_button.h"

namespace {

constexpr quint32 kBoard = 48213;

// The word the cells of a row spell on the lesson's board, from its first cell on.
QString wordAt(int firstCell, int length) {
    const board::Letters letters = board_number::lettersOfBoard(Language::deutsch, kBoard);
    QString word;
    for (int i = 0; i < length; ++i) word += QLatin1Char(letters[std::size_t(firstCell + i)]);
    return word;
}

QString pathAt(int firstCell, int length) {
    QString path;
    for (int i = 0; i < length; ++i) path += QStringLiteral("%1 ").arg(firstCell + i);
    return path;
}

// A click that comes a second after the last one, as a person's does (the screens ignore
// clicks right after they appeared).
void press(GameDriver& d, ScreenId id, const QString& name) {
    *d.clock.steady += 1000;
    d.click(id, name);
}

QString text(GameDriver& d, ScreenId id, const char* name) {
    return d.child<QLabel>(id, QLatin1String(name))->text();
}

QStringList lines(GameDriver& d, ScreenId id, const char* name) {
    const auto* list = d.child<QListWidget>(id, QLatin1String(name));
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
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

    // The CSV, where the teacher chose.
    QVERIFY(teacher.child<LabelButton>(T, "cmd_csv")->isVisible());
    teacher.fileDialogs.saveAnswer = dir.filePath(QStringLiteral("stunde.csv"));
    press(teacher, T, QStringLiteral("cmd_csv"));
    QFile csv(teacher.fileDialogs.saveAnswer);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(csv.readAll());
    QVERIFY2(content.contains(QStringLiteral("Anna")) && content.contains(right),
             qPrintable(content));
}

QTEST_MAIN(TestLessonScreens)
#include "test_lesson_screens.moc"
