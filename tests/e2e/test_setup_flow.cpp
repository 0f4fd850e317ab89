#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/game.h"
#include "game/frm_main.h"
#include "support/fake_seams.h"
#include "support/fixture_data.h"
#include "ui/label_button.h"

// A whole game set up from the main menu and played through all its turns in-process: menu,
// settings (two players, 00:30, two rounds), companions, four timed turns, the ceremony.
class SetupFlowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    FakeMessageBoxes m_messages;
    FakeSound m_sound;
    FixedClock m_clock{QDateTime(QDate(2024, 6, 3), QTime(9, 30))};
    std::unique_ptr<Game> m_game;

    Screen* screen(ScreenId id) { return m_game->screens().find(id); }
    template <class T>
    T* child(ScreenId id, const QString& name) {
        Screen* s = screen(id);
        return s ? s->findChild<T*>(name) : nullptr;
    }
    void click(ScreenId id, const QString& name) {
        QWidget* w = child<QWidget>(id, name);
        QVERIFY2(w, qPrintable(name));
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // Screens closed by a handler go once that handler has returned.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  private slots:
    void initTestCase() {
        // T O R in cells 10..12 and O in 20 on the board put in place for the first turn.
        writeDictionary(m_dir.path(), QStringLiteral("deutsch"), {"ROT", "ROTO", "TO", "TOR"});
        GameOptions options;
        options.workingFolder = m_dir.path();
        options.programFolder = m_dir.path();
        options.messages = &m_messages;
        options.sound = &m_sound;
        options.clock = &m_clock;
        options.seed = 20240603;
        m_game = std::make_unique<Game>(options);
        m_game->start();
    }
    void cleanupTestCase() {
        m_game.reset();
        flush();
    }

    void menuToSettings() {
        QVERIFY(screen(ScreenId::frm_anleitung)->isVisible());
        click(ScreenId::frm_anleitung, QStringLiteral("RichTextBox1"));
        click(ScreenId::frm_anleitung, QStringLiteral("txt_start"));
        QVERIFY(screen(ScreenId::frm_einstellungen) &&
                screen(ScreenId::frm_einstellungen)->isVisible());
        QVERIFY(!screen(ScreenId::frm_anleitung)->isVisible());
    }

    void settings() {
        const ScreenId id = ScreenId::frm_einstellungen;
        child<QComboBox>(id, QStringLiteral("combo_spielerzahl"))->setCurrentIndex(1);
        child<QComboBox>(id, QStringLiteral("combo_spielzeit"))->setCurrentIndex(0);
        QTest::keyClicks(child<QLineEdit>(id, QStringLiteral("txt_spieler1")),
                         QStringLiteral("Anna"));
        QTest::keyClicks(child<QLineEdit>(id, QStringLiteral("txt_spieler2")),
                         QStringLiteral("Ben"));
        QLineEdit* rounds = child<QLineEdit>(id, QStringLiteral("txt_rundezahl"));
        rounds->selectAll();
        QTest::keyClicks(rounds, QStringLiteral("2"));
        QCOMPARE(rounds->text(), QStringLiteral("2"));
        click(id, QStringLiteral("cmd_start"));
        flush();

        const mdl_variable& st = m_game->state();
        QCOMPARE(st.spieleranzahl, 2);
        QCOMPARE(st.rundenzahl, 2);
        QCOMPARE(st.zeitwahl, 0);
        QCOMPARE(st.minuten, 0);
        QCOMPARE(st.sekunden, 30);
        QCOMPARE(st.sprache, QStringLiteral("deutsch"));
        QCOMPARE(st.spieler[1].name, QStringLiteral("Anna"));
        QCOMPARE(st.spieler[2].name, QStringLiteral("Ben"));
        QVERIFY(screen(ScreenId::frm_einstellungen) == nullptr);
    }

    void companions() {
        const ScreenId id = ScreenId::frm_spielerauswahl;
        QVERIFY(screen(id) && screen(id)->isVisible());
        QCOMPARE(child<QLabel>(id, QStringLiteral("lbl_auswahl"))->text(),
                 QStringLiteral("Anna ...\r\nBitte wähle deinen Weggefährten"));
        click(id, QStringLiteral("pct_spieler_4"));
        QCOMPARE(child<QLabel>(id, QStringLiteral("lbl_auswahl"))->text(),
                 QStringLiteral("Ben ...\r\nBitte wähle deinen Weggefährten"));
        click(id, QStringLiteral("pct_spieler_0"));
        flush();
        QVERIFY(screen(id) == nullptr);
        QCOMPARE(m_game->state().spieler[1].bild, QStringLiteral("4.jpg"));
        QCOMPARE(m_game->state().spieler[2].bild, QStringLiteral("0.jpg"));
        // The first board is loaded behind the loading screen.
        QVERIFY(screen(ScreenId::frm_main) != nullptr);
        QVERIFY(!screen(ScreenId::frm_main)->isVisible());
    }

    // Four turns of 0:30: player 1, player 2 (round 1), player 1, player 2 (round 2).
    void turns() {
        struct Turn {
            const char* player;
            int round;
            const char* next;
        };
        const Turn turns[] = {{"Anna", 1, "Nächster Spieler: Ben"},
                              {"Ben", 1, "Nächster Spieler: Anna"},
                              {"Anna", 2, "Nächster Spieler: Ben"},
                              {"Ben", 2, "Zur Siegerehrung"}};
        int number = 0;
        for (const Turn& turn : turns) {
            ++number;
            auto* board = m_game->screens().screen<frm_main>(ScreenId::frm_main);
            QVERIFY2(board, qPrintable(QStringLiteral("no board for turn %1").arg(number)));
            QCOMPARE(board->windowTitle(), QStringLiteral("Pelunar - Spielbrett"));
            QCOMPARE(child<QLabel>(ScreenId::frm_main, QStringLiteral("lbl_name"))->text(),
                     QString::fromUtf8(turn.player));
            QCOMPARE(child<QLabel>(ScreenId::frm_main, QStringLiteral("lbl_rundenzahl"))->text(),
                     QString::number(turn.round));

            board->tick_Timer1();
            QVERIFY(board->isVisible());
            if (number == 1)
                board->setBoardForTest(QStringLiteral("TORQQQQQQQO") +
                                       QString(79, QLatin1Char('Q')));
            board->tick_fakemischstop();
            if (number == 1) {
                // Anna finds TOR in her first turn.
                for (int cell : {10, 11, 12})
                    click(ScreenId::frm_main, QStringLiteral("cmd_1_%1").arg(cell));
                click(ScreenId::frm_main, QStringLiteral("cmd_pruefe"));
                QCOMPARE(child<QLabel>(ScreenId::frm_main, QStringLiteral("lbl_punkte"))->text(),
                         QStringLiteral("10"));
            }

            auto* next = child<LabelButton>(ScreenId::frm_main, QStringLiteral("cmd_nextPlayer"));
            for (int tick = 1; tick < 310; ++tick) board->tick_spielzeit();
            QVERIFY2(!next->isVisible(), "the turn ended before its 31 seconds");
            board->tick_spielzeit();
            QVERIFY(next->isVisible());
            QVERIFY(board->zug_beendet());
            QCOMPARE(next->text(), QString::fromUtf8(turn.next));
            if (number < 4) {
                QTest::mouseClick(next, Qt::LeftButton);
                flush();
                QVERIFY(m_game->screens().find(ScreenId::frm_main) != board);
            }
        }
        const mdl_variable& st = m_game->state();
        QCOMPARE(st.aktuelle_runde, 3);
        QCOMPARE(st.aktueller_spieler, 1);
        QCOMPARE(st.spieler[1].punkte, QStringLiteral("10"));
        QCOMPARE(st.spieler[2].punkte, QStringLiteral("0"));
        QVERIFY(!screen(ScreenId::frm_anleitung)->isVisible());
    }

    // "Zur Siegerehrung" opens the ceremony instead of a fifth board.
    void ceremony() {
        click(ScreenId::frm_main, QStringLiteral("cmd_nextPlayer"));
        flush();
        QVERIFY(screen(ScreenId::frm_main) == nullptr);
        QVERIFY(screen(ScreenId::frm_sieger) != nullptr);
        QVERIFY(m_game->state().spiel_beendet);
        QVERIFY(m_messages.asked().isEmpty());
    }
};

QTEST_MAIN(SetupFlowTest)
#include "test_setup_flow.moc"
