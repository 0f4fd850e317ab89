#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/game.h"
#include "game/frm_main.h"
#include "support/fake_seams.h"
#include "support/fixture_data.h"
#include "ui/label_button.h"

// A "Freeplay!" game from the main menu back to the main menu: one player, no clock, the
// first "Freeplay beenden" shows the solutions, the second asks and, confirmed, returns to the
// same menu with the turn's lists emptied.
class FreeplayTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    FakeMessageBoxes m_messages;
    FakeSound m_sound;
    FixedClock m_clock{QDateTime(QDate(2024, 6, 3), QTime(9, 30))};
    std::unique_ptr<Game> m_game;
    Screen* m_menu = nullptr;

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
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  private slots:
    void initTestCase() {
        writeDictionary(m_dir.path(), QStringLiteral("deutsch"), {"ROT", "ROTO", "TO", "TOR"});
        GameOptions options;
        options.workingFolder = m_dir.path();
        options.programFolder = m_dir.path();
        options.messages = &m_messages;
        options.sound = &m_sound;
        options.clock = &m_clock;
        options.seed = 99;
        m_game = std::make_unique<Game>(options);
        m_game->start();
        m_menu = screen(ScreenId::frm_anleitung);
    }
    void cleanupTestCase() {
        m_game.reset();
        flush();
    }

    void setUp() {
        click(ScreenId::frm_anleitung, QStringLiteral("txt_start"));
        const ScreenId id = ScreenId::frm_einstellungen;
        child<QComboBox>(id, QStringLiteral("combo_spielerzahl"))->setCurrentIndex(2);
        child<QComboBox>(id, QStringLiteral("combo_spielzeit"))->setCurrentIndex(6);
        QCOMPARE(child<QComboBox>(id, QStringLiteral("combo_spielerzahl"))->currentText(),
                 QStringLiteral("1 Spieler"));
        QTest::keyClicks(child<QLineEdit>(id, QStringLiteral("txt_spieler1")),
                         QStringLiteral("Cem"));
        click(id, QStringLiteral("cmd_start"));
        click(ScreenId::frm_spielerauswahl, QStringLiteral("pct_spieler_3"));
        flush();
        const mdl_variable& st = m_game->state();
        QCOMPARE(st.zeitwahl, 6);
        QCOMPARE(st.spieleranzahl, 1);
        QCOMPARE(st.rundenzahl, 1);
        QCOMPARE(st.minuten, 0);
        QCOMPARE(st.sekunden, 30);
        QCOMPARE(st.spieler[1].bild, QStringLiteral("3.jpg"));
        QVERIFY(screen(ScreenId::frm_main) != nullptr);
    }

    void play() {
        auto* board = m_game->screens().screen<frm_main>(ScreenId::frm_main);
        board->tick_Timer1();
        board->setBoardForTest(QStringLiteral("TORQQQQQQQO") + QString(79, QLatin1Char('Q')));
        board->tick_fakemischstop();
        QVERIFY(child<QWidget>(ScreenId::frm_main, QStringLiteral("cmd_sende"))->isVisible());
        QVERIFY(
            !child<QWidget>(ScreenId::frm_main, QStringLiteral("lbl_progressbar"))->isVisible());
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
        auto* board = m_game->screens().screen<frm_main>(ScreenId::frm_main);
        // First click: solutions shown, board locked, nothing asked, no points stored.
        click(ScreenId::frm_main, QStringLiteral("cmd_sende"));
        QVERIFY(board->zug_beendet());
        QVERIFY(child<QWidget>(ScreenId::frm_main, QStringLiteral("ListView1"))->isVisible());
        QVERIFY(!child<QWidget>(ScreenId::frm_main, QStringLiteral("cmd_nextPlayer"))->isVisible());
        QVERIFY(m_messages.asked().isEmpty());
        QCOMPARE(m_game->state().spieler[1].punkte, QStringLiteral("0"));

        // Second click, answered No: the board stays.
        m_messages.answerNext(MsgAnswer::No);
        click(ScreenId::frm_main, QStringLiteral("cmd_sende"));
        QCOMPARE(m_messages.asked().size(), 1);
        QCOMPARE(m_messages.last().title, QStringLiteral("Freeplay beenden"));
        QCOMPARE(screen(ScreenId::frm_main), board);

        // Answered Yes: back to the very same menu, the intro not played again.
        m_messages.answerNext(MsgAnswer::Yes);
        click(ScreenId::frm_main, QStringLiteral("cmd_sende"));
        flush();
        QVERIFY(screen(ScreenId::frm_main) == nullptr);
        QCOMPARE(screen(ScreenId::frm_anleitung), m_menu);
        QVERIFY(m_menu->isVisible());
        const mdl_variable& st = m_game->state();
        QCOMPARE(st.loesungen, QStringList{QString()});
        QCOMPARE(st.gepruefte_woerter, QStringList{QString()});
        QCOMPARE(st.loesungen_anzahl, 0);
        QVERIFY(st.aktuelles_wort.isEmpty());
        QCOMPARE(st.taste_pruefen, 80);
        QCOMPARE(st.taste_loeschen, 76);
    }

    // The next visit to the settings offers "Freeplay!" again, with one round.
    void settingsAgain() {
        click(ScreenId::frm_anleitung, QStringLiteral("txt_start"));
        const ScreenId id = ScreenId::frm_einstellungen;
        QCOMPARE(child<QComboBox>(id, QStringLiteral("combo_spielzeit"))->currentText(),
                 QStringLiteral("Freeplay!"));
        QCOMPARE(child<QLineEdit>(id, QStringLiteral("txt_rundezahl"))->text(),
                 QStringLiteral("1"));
        QCOMPARE(child<QLineEdit>(id, QStringLiteral("txt_spieler1"))->text(),
                 QStringLiteral("Cem"));
        click(id, QStringLiteral("cmd_anleitung"));
        flush();
        QVERIFY(m_menu->isVisible());
    }
};

QTEST_MAIN(FreeplayTest)
#include "test_freeplay.moc"
