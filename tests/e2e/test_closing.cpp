#include <QLineEdit>
#include <QtTest>

#include "classgame/frm_lehrer.h"
#include "lesson/lesson_host.h"
#include "lesson/lesson_network.h"
#include "support/game_driver.h"
#include "support/lesson_driver.h"

// The window's close button (or Alt+F4) on each screen: screens of a running game, and the
// settings with choices not yet taken over, ask before the program ends ("Nein" by default);
// screens that would lose nothing end it at once, as their "Spiel beenden" does.
class ClosingTest : public QObject {
    Q_OBJECT
  private slots:
    void closeButton_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("asks");
        QTest::newRow("main menu") << "frm_anleitung" << false;
        QTest::newRow("settings as filled") << "frm_einstellungen" << false;
        QTest::newRow("settings with a name typed") << "frm_einstellungen+name" << true;
        QTest::newRow("companion choice") << "frm_spielerauswahl" << true;
        QTest::newRow("loading screen") << "frm_lade" << true;
        QTest::newRow("highscore list") << "frm_highscore" << false;
        QTest::newRow("editor login") << "frm_login" << false;
        // Every change of the editor is in the file before its message shows.
        QTest::newRow("dictionary editor") << "frm_db" << false;
    }
    void closeButton() {
        QFETCH(QString, screen);
        QFETCH(bool, asks);
        for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
            GameDriver d(GameDriverOptions()
                             .withDictionary(QStringLiteral("deutsch"), {QStringLiteral("HAUS")})
                             .withHighscore({}));
            Screen* shown = open(d, screen);
            QVERIFY(shown);
            closeAndCheck(d, shown, answer, asks);
            if (QTest::currentTestFailed() || !asks)
                return;
            QCOMPARE(d.screen(shown->id()) == shown, answer == MsgAnswer::No);
        }
    }

    // The class lesson. The pupil: the close button asks once joined, and "Ja" ends the game
    // without leaving the class (a game started again rejoins). The teacher: it asks while the
    // lesson runs; "Ja" ends the game and the lesson, whose results stay in the teacher's file,
    // "Nein" keeps the lesson running for the class.
    void lessonCloseButton_data() {
        QTest::addColumn<bool>("teacher");
        QTest::addColumn<int>("state");  // 0 before the lesson, 1 waiting, 2 turn, 3 after it
        QTest::addColumn<int>("rounds");
        QTest::addColumn<bool>("asks");
        QTest::newRow("pupil: join page") << false << 0 << 2 << false;
        QTest::newRow("pupil: waiting") << false << 1 << 2 << true;
        QTest::newRow("pupil: board") << false << 2 << 2 << true;
        QTest::newRow("pupil: results") << false << 3 << 2 << true;
        QTest::newRow("teacher: setup") << true << 0 << 1 << false;
        QTest::newRow("teacher: waiting for the class") << true << 1 << 1 << true;
        QTest::newRow("teacher: turn") << true << 2 << 1 << true;
        QTest::newRow("teacher: lesson ended") << true << 3 << 1 << false;
    }
    void lessonCloseButton() {
        QFETCH(bool, teacher);
        QFETCH(int, state);
        QFETCH(int, rounds);
        QFETCH(bool, asks);
        for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
            LessonDriver lesson;
            if (state == 0) {
                if (teacher)
                    lesson.toSetup();
                else
                    lesson.openJoin();
            } else {
                lesson.openLesson(rounds);
                lesson.openJoin();
                lesson.join();
                if (state >= 2)
                    lesson.startTurn();
                if (state == 3) {
                    lesson.endTurn();
                }
            }
            GameDriver& d = teacher ? lesson.teacher : lesson.pupil;
            Screen* shown = d.screen(teacher ? ScreenId::frm_lehrer : ScreenId::frm_schueler);
            QVERIFY(shown);
            closeAndCheck(d, shown, answer, asks);
            if (QTest::currentTestFailed() || !asks)
                return;
            const bool ended = answer == MsgAnswer::Yes;
            if (teacher) {
                if (!ended)
                    QVERIFY(lesson.lehrer()->lesson() &&
                            lesson.lehrer()->lesson()->host().phase() != lesson::Phase::Finished);
            } else {
                // Still one of the class on the teacher's side.
                lesson.tick();
                QCOMPARE(lesson.lehrer()->lesson()->host().pupils().size(), std::size_t(1));
            }
        }
    }

  private:
    // The close button on the shown screen, the question answered with answer. A screen that
    // asks puts the quit question ("Nein" by default) and the game ends only with "Ja"; one that
    // does not ask ends the game at once.
    static void closeAndCheck(GameDriver& d, Screen* shown, MsgAnswer answer, bool asks) {
        d.messages.clear();
        d.messages.answerNext(answer);
        shown->close();
        if (!asks) {
            QVERIFY(d.messages.asked().isEmpty());
            QVERIFY(d.game().screens().quitRequested());
            return;
        }
        QCOMPARE(d.messages.asked().size(), 1);
        const MsgRequest asked = d.messages.asked().first();
        QVERIFY2(asked.text.startsWith(QStringLiteral("Wollen Sie das Spiel komplett beenden")),
                 qPrintable(asked.text));
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        QCOMPARE(asked.defaultButton, MsgAnswer::No);
        QCOMPARE(d.game().screens().quitRequested(), answer == MsgAnswer::Yes);
    }

    static Screen* open(GameDriver& d, const QString& screen) {
        ScreenOwner& screens = d.game().screens();
        if (screen == u"frm_anleitung")
            return d.screen(ScreenId::frm_anleitung);
        if (screen.startsWith(u"frm_einstellungen")) {
            Screen* s = screens.show(ScreenId::frm_einstellungen);
            if (screen.endsWith(u"+name"))
                QTest::keyClicks(control<QLineEdit>(s, QStringLiteral("txt_spieler1")),
                                 QStringLiteral("Anna"));
            return s;
        }
        if (screen == u"frm_spielerauswahl") {
            screens.show(ScreenId::frm_einstellungen);
            d.click(ScreenId::frm_einstellungen, QStringLiteral("cmd_start"));
            return d.screen(ScreenId::frm_spielerauswahl);
        }
        const std::map<QString, ScreenId> others{
            {QStringLiteral("frm_lade"), ScreenId::frm_lade},
            {QStringLiteral("frm_highscore"), ScreenId::frm_highscore},
            {QStringLiteral("frm_login"), ScreenId::frm_login},
            {QStringLiteral("frm_db"), ScreenId::frm_db}};
        return screens.show(others.at(screen));
    }
};

QTEST_MAIN(ClosingTest)
#include "test_closing.moc"
