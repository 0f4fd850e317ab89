/*
 * Plays a one-player game with no clock on a fixed board, then checks that the board, the state
 * and the settings screen all reset or remember correctly. QtTest runs the private slots in the
 * order they are declared, so each slot starts from the screen the previous one left. The slots
 * share one game through GameDriver and the menu pointer kept in m_menu. setUp is not a name
 * QtTest treats specially, so it runs once as an ordinary test, just before play.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include "game/frm_main.h"
#include "support/game_driver.h"
#include "ui/label_button.h"

// A "Freeplay!" game from the main menu back to the main menu: one player, no clock, the
// first "Freeplay beenden" shows the solutions, the second asks and, confirmed, returns to the
// same menu with the turn's lists emptied.
class FreeplayTest : public QObject, public GameDriver {
    Q_OBJECT

    Screen* m_menu = nullptr;

  public:
    FreeplayTest()
        : GameDriver(GameDriverOptions()
                         .withSeed(99)
                         .at(QDate(2024, 6, 3), QTime(9, 30))
                         .withDictionary(QStringLiteral("deutsch"), {"ROT", "ROTO", "TO", "TOR"})) {
    }

  private slots:
    // The menu is stored before any game starts so that endFreeplay can check, by pointer, that
    // the same menu object comes back.
    void initTestCase() { m_menu = screen(ScreenId::frm_anleitung); }

    void setUp() {
        click(ScreenId::frm_anleitung, QStringLiteral("txt_start"));
        const ScreenId id = ScreenId::frm_einstellungen;
        // Index 2 of the player-count box is the "1 Spieler" entry checked below. Index 6 of the
        // time box is the "Freeplay!" entry that settingsAgain finds again later.
        child<QComboBox>(id, QStringLiteral("combo_spielerzahl"))->setCurrentIndex(2);
        child<QComboBox>(id, QStringLiteral("combo_spielzeit"))->setCurrentIndex(6);
        QCOMPARE(child<QComboBox>(id, QStringLiteral("combo_spielerzahl"))->currentText(),
                 QStringLiteral("1 Spieler"));
        QTest::keyClicks(child<QLineEdit>(id, QStringLiteral("txt_spieler1")),
                         QStringLiteral("Cem"));
        click(id, QStringLiteral("cmd_start"));
        // The picture clicked sets the image of player 1 (players are counted from 1).
        // pct_spieler_3 gives "3.jpg".
        click(ScreenId::frm_spielerauswahl, QStringLiteral("pct_spieler_3"));
        const mdl_variable& st = state();
        QCOMPARE(st.zeitwahl, 6);
        QCOMPARE(st.spieleranzahl, 1);
        QCOMPARE(st.rundenzahl, 1);
        QCOMPARE(st.minuten, 0);
        QCOMPARE(st.sekunden, 30);
        QCOMPARE(st.spieler[1].bild, QStringLiteral("3.jpg"));
        QVERIFY(screen(ScreenId::frm_main) != nullptr);
    }

    void play() {
        auto* board = game().screens().screen<frm_main>(ScreenId::frm_main);
        // The 90 characters fill cells 10..99 in order. Characters 0..2 put T, O and R in cells
        // 10..12, and the lone O at character 10 lands in cell 20.
        dealNext(QStringLiteral("TORQQQQQQQO") + QString(79, QLatin1Char('Q')));
        // The two ticks are called directly, so the dealt board comes into play without waiting on
        // real timers.
        board->tick_Timer1();
        board->tick_fakemischstop();
        QVERIFY(child<QWidget>(ScreenId::frm_main, QStringLiteral("cmd_sende"))->isVisible());
        QVERIFY(
            !child<QWidget>(ScreenId::frm_main, QStringLiteral("lbl_progressbar"))->isVisible());
        // Clicking cells 12, 11 and 10 spells R, O, T. "ROT" is in the dictionary, so the check
        // scores 10.
        for (int cell : {12, 11, 10})
            click(ScreenId::frm_main, QStringLiteral("cmd_1_%1").arg(cell));
        click(ScreenId::frm_main, QStringLiteral("cmd_pruefe"));
        QCOMPARE(child<QLabel>(ScreenId::frm_main, QStringLiteral("lbl_punkte"))->text(),
                 QStringLiteral("10"));
        // No clock: the turn goes on until the player ends it.
        QVERIFY(!child<QTimer>(ScreenId::frm_main, QStringLiteral("tmr_spielzeit"))->isActive());
        QVERIFY(!board->zug_beendet());
    }

    void endFreeplay() {
        auto* board = game().screens().screen<frm_main>(ScreenId::frm_main);
        // First click: solutions shown, board locked, nothing asked, no points stored.
        click(ScreenId::frm_main, QStringLiteral("cmd_sende"));
        QVERIFY(board->zug_beendet());
        QVERIFY(child<QWidget>(ScreenId::frm_main, QStringLiteral("ListView1"))->isVisible());
        QVERIFY(!child<QWidget>(ScreenId::frm_main, QStringLiteral("cmd_nextPlayer"))->isVisible());
        QVERIFY(messages.asked().isEmpty());
        QCOMPARE(state().spieler[1].punkte, QStringLiteral("0"));

        // Second click, answered No: the board stays.
        messages.answerNext(MsgAnswer::No);
        click(ScreenId::frm_main, QStringLiteral("cmd_sende"));
        QCOMPARE(messages.asked().size(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Freeplay beenden"));
        QCOMPARE(screen(ScreenId::frm_main), board);

        // Answered Yes: back to the very same menu, the intro not played again.
        messages.answerNext(MsgAnswer::Yes);
        click(ScreenId::frm_main, QStringLiteral("cmd_sende"));
        QVERIFY(screen(ScreenId::frm_main) == nullptr);
        QCOMPARE(screen(ScreenId::frm_anleitung), m_menu);
        QVERIFY(m_menu->isVisible());
        const mdl_variable& st = state();
        // Both lists are reset to a single empty string rather than to an empty list, yet
        // loesungen_anzahl() still counts 0.
        QCOMPARE(st.loesungen, QStringList{QString()});
        QCOMPARE(st.gepruefte_woerter, QStringList{QString()});
        QCOMPARE(st.loesungen_anzahl(), 0);
        QVERIFY(st.aktuelles_wort.isEmpty());
        QCOMPARE(st.taste_pruefen, 80);
        QCOMPARE(st.taste_loeschen, 76);
    }

    // The next visit to the settings offers "Freeplay!" again, with one round.
    void settingsAgain() {
        // The settings screen keeps the time choice, the round count and the name "Cem" from
        // setUp.
        click(ScreenId::frm_anleitung, QStringLiteral("txt_start"));
        const ScreenId id = ScreenId::frm_einstellungen;
        QCOMPARE(child<QComboBox>(id, QStringLiteral("combo_spielzeit"))->currentText(),
                 QStringLiteral("Freeplay!"));
        QCOMPARE(child<QLineEdit>(id, QStringLiteral("txt_rundezahl"))->text(),
                 QStringLiteral("1"));
        QCOMPARE(child<QLineEdit>(id, QStringLiteral("txt_spieler1"))->text(),
                 QStringLiteral("Cem"));
        click(id, QStringLiteral("cmd_anleitung"));
        QVERIFY(m_menu->isVisible());
    }
};

QTEST_MAIN(FreeplayTest)
#include "test_freeplay.moc"
