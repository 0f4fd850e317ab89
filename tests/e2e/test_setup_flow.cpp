/*
 * Plays one two-player game through every screen, and each private slot is one stage of it. QtTest
 * runs the slots in the order they are declared, and each stage starts on the screen the one
 * before it left open, so they cannot be run alone or reordered. All stages share the one
 * GameDriver that this object is. Its fixed seed, clock and four-word dictionary make the deal,
 * the word check and the scores repeatable, and state() exposes the shared game variables the
 * screens write.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "game/frm_main.h"
#include "support/game_driver.h"
#include "ui/label_button.h"

// A whole game set up from the main menu and played through all its turns in-process: menu,
// settings (two players, 00:30, two rounds), companions, four timed turns, the ceremony.
class SetupFlowTest : public QObject, public GameDriver {
    Q_OBJECT

  public:
    // T O R in cells 10..12 and O in 20 on the board put in place for the first turn.
    SetupFlowTest()
        : GameDriver(GameDriverOptions()
                         .withSeed(20240603)
                         .at(QDate(2024, 6, 3), QTime(9, 30))
                         .withDictionary(QStringLiteral("deutsch"), {"ROT", "ROTO", "TO", "TOR"})) {
    }

  private slots:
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
        // Index 1 selects two players and index 0 of the time box selects 0:30, as the asserts on
        // spieleranzahl, minuten and sekunden below confirm.
        child<QComboBox>(id, QStringLiteral("combo_spielerzahl"))->setCurrentIndex(1);
        child<QComboBox>(id, QStringLiteral("combo_spielzeit"))->setCurrentIndex(0);
        QTest::keyClicks(child<QLineEdit>(id, QStringLiteral("txt_spieler1")),
                         QStringLiteral("Anna"));
        QTest::keyClicks(child<QLineEdit>(id, QStringLiteral("txt_spieler2")),
                         QStringLiteral("Ben"));
        QLineEdit* rounds = child<QLineEdit>(id, QStringLiteral("txt_rundezahl"));
        // Selecting first makes the typed "2" replace whatever default the field holds rather than
        // append to it.
        rounds->selectAll();
        QTest::keyClicks(rounds, QStringLiteral("2"));
        QCOMPARE(rounds->text(), QStringLiteral("2"));
        click(id, QStringLiteral("cmd_start"));

        const mdl_variable& st = state();
        QCOMPARE(st.spieleranzahl, 2);
        QCOMPARE(st.rundenzahl, 2);
        QCOMPARE(st.zeitwahl, 0);
        QCOMPARE(st.minuten, 0);
        QCOMPARE(st.sekunden, 30);
        QCOMPARE(st.sprache, Language::deutsch);
        // Players are stored from index 1, so Anna and Ben sit at spieler[1] and spieler[2].
        QCOMPARE(st.spieler[1].name, QStringLiteral("Anna"));
        QCOMPARE(st.spieler[2].name, QStringLiteral("Ben"));
        // Leaving the settings destroys that screen, so screen() returns nullptr rather than a
        // hidden widget.
        QVERIFY(screen(ScreenId::frm_einstellungen) == nullptr);
    }

    void companions() {
        const ScreenId id = ScreenId::frm_spielerauswahl;
        QVERIFY(screen(id) && screen(id)->isVisible());
        QCOMPARE(child<QLabel>(id, QStringLiteral("lbl_auswahl"))->text(),
                 QStringLiteral("Anna ...\r\nBitte wähle deinen Weggefährten"));
        // The prompt moves to the next player after each pick, and the picture number becomes the
        // stored file name: pct_spieler_4 gives "4.jpg".
        click(id, QStringLiteral("pct_spieler_4"));
        QCOMPARE(child<QLabel>(id, QStringLiteral("lbl_auswahl"))->text(),
                 QStringLiteral("Ben ...\r\nBitte wähle deinen Weggefährten"));
        click(id, QStringLiteral("pct_spieler_0"));
        QVERIFY(screen(id) == nullptr);
        QCOMPARE(state().spieler[1].bild, QStringLiteral("4.jpg"));
        QCOMPARE(state().spieler[2].bild, QStringLiteral("0.jpg"));
        // The first board is loaded behind the loading screen.
        QVERIFY(screen(ScreenId::frm_main) != nullptr);
        // The board already exists after the last pick but stays hidden until tick_Timer1 runs its
        // start-up in the first turn.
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
            auto* board = game().screens().screen<frm_main>(ScreenId::frm_main);
            QVERIFY2(board, qPrintable(QStringLiteral("no board for turn %1").arg(number)));
            QCOMPARE(board->windowTitle(), QStringLiteral("Pelunar - Spielbrett"));
            QCOMPARE(child<QLabel>(ScreenId::frm_main, QStringLiteral("lbl_name"))->text(),
                     QString::fromUtf8(turn.player));
            QCOMPARE(child<QLabel>(ScreenId::frm_main, QStringLiteral("lbl_rundenzahl"))->text(),
                     QString::number(turn.round));

            // Only the first turn gets a known deal of 11 + 79 = 90 letters, so Anna's TOR path
            // exists. The later turns deal whatever the seed produces.
            if (number == 1)
                dealNext(QStringLiteral("TORQQQQQQQO") + QString(79, QLatin1Char('Q')));
            board->tick_Timer1();
            QVERIFY(board->isVisible());
            // Ends the shuffle show, so the cells take clicks.
            board->tick_fakemischstop();
            if (number == 1) {
                // Anna finds TOR in her first turn.
                for (int cell : {10, 11, 12})
                    click(ScreenId::frm_main, QStringLiteral("cmd_1_%1").arg(cell));
                click(ScreenId::frm_main, QStringLiteral("cmd_pruefe"));
                // Points are read from the label as text.
                QCOMPARE(child<QLabel>(ScreenId::frm_main, QStringLiteral("lbl_punkte"))->text(),
                         QStringLiteral("10"));
            }

            auto* next = child<LabelButton>(ScreenId::frm_main, QStringLiteral("cmd_nextPlayer"));
            // The loop runs ticks 1 to 309, which is 309 ticks, and the button must still be
            // hidden. The single tick after it, the 310th, has to end the turn, so both an early
            // and a late end fail.
            for (int tick = 1; tick < 310; ++tick) board->tick_spielzeit();
            QVERIFY2(!next->isVisible(), "the turn ended before its 31 seconds");
            board->tick_spielzeit();
            QVERIFY(next->isVisible());
            QVERIFY(board->zug_beendet());
            QCOMPARE(next->text(), QString::fromUtf8(turn.next));
            // The fourth caption goes to the ceremony, so that button is left for the ceremony
            // slot to click.
            if (number < 4) {
                QTest::mouseClick(next, Qt::LeftButton);
                flush();
                // Each next-player click replaces the board with a new frm_main, so the old
                // pointer must no longer be the current screen.
                QVERIFY(screen(ScreenId::frm_main) != board);
            }
        }
        const mdl_variable& st = state();
        // Two rounds of two players have passed, and the counters already stand one past the last
        // round, at round 3 with player 1, although the fourth button was never clicked.
        QCOMPARE(st.aktuelle_runde, 3);
        QCOMPARE(st.aktueller_spieler, 1);
        QCOMPARE(st.spieler[1].punkte, QStringLiteral("10"));
        QCOMPARE(st.spieler[2].punkte, QStringLiteral("0"));
        // The menu screen was only hidden at the start, not destroyed, so it still exists and must
        // have stayed hidden all game.
        QVERIFY(!screen(ScreenId::frm_anleitung)->isVisible());
    }

    // "Zur Siegerehrung" opens the ceremony instead of a fifth board.
    void ceremony() {
        click(ScreenId::frm_main, QStringLiteral("cmd_nextPlayer"));
        QVERIFY(screen(ScreenId::frm_main) == nullptr);
        QVERIFY(screen(ScreenId::frm_sieger) != nullptr);
        QVERIFY(state().spiel_beendet);
        // Nothing in the whole game asked the player a question through a message box.
        QVERIFY(messages.asked().isEmpty());
    }
};

QTEST_MAIN(SetupFlowTest)
#include "test_setup_flow.moc"
