#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include "game/frm_main.h"
#include "support/game_driver.h"
#include "ui/label_button.h"

// Two whole two-player games from the main menu to the highscore list, in one run: the first
// game's results are entered once (opening the list again from the menu changes nothing), and
// the second game's results are compared with the list as the first game left it.
class TestResultsGame : public QObject, public GameDriver {
    Q_OBJECT

    // The highscore grid as shown: "Name Punkte Datum Zeit" per row.
    QStringList highscoreShown() {
        return tableRows(*child<QTableView>(ScreenId::frm_highscore, "DataGrid1")->model(),
                         QStringLiteral(" "));
    }

    // From the settings screen: two players, 00:30, one round, German.
    void settings(const QString& first, const QString& second) {
        const ScreenId id = ScreenId::frm_einstellungen;
        QVERIFY(screen(id) && screen(id)->isVisible());
        child<QComboBox>(id, "combo_spielerzahl")->setCurrentIndex(1);
        child<QComboBox>(id, "combo_spielzeit")->setCurrentIndex(0);
        for (const auto& [name, text] :
             {std::pair{"txt_spieler1", first}, std::pair{"txt_spieler2", second}}) {
            auto* box = child<QLineEdit>(id, QLatin1String(name));
            box->clear();
            QTest::keyClicks(box, text);
        }
        auto* rounds = child<QLineEdit>(id, "txt_rundezahl");
        rounds->selectAll();
        QTest::keyClicks(rounds, QStringLiteral("1"));
        click(id, "cmd_start");
        QVERIFY(!screen(id));
        // Companions: player 1 takes figure 2, player 2 figure 3.
        click(ScreenId::frm_spielerauswahl, "pct_spieler_2");
        click(ScreenId::frm_spielerauswahl, "pct_spieler_3");
        QVERIFY(!screen(ScreenId::frm_spielerauswahl));
    }

    // Plays the current turn on a known board (T O R in cells 10..12, O in 20), submitting the
    // given paths, and lets the 31 seconds run out.
    void turn(const QString& player, const QStringList& paths) {
        auto* board = game().screens().screen<frm_main>(ScreenId::frm_main);
        QVERIFY(board);
        QCOMPARE(child<QLabel>(ScreenId::frm_main, "lbl_name")->text(), player);
        dealNext(QStringLiteral("TORQQQQQQQO") + QString(79, QLatin1Char('Q')));
        board->tick_Timer1();
        board->tick_fakemischstop();
        for (const QString& path : paths) {
            for (const QString& cell : path.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                click(ScreenId::frm_main, QStringLiteral("cmd_1_") + cell);
            }
            click(ScreenId::frm_main, "cmd_pruefe");
        }
        QCOMPARE(child<QLabel>(ScreenId::frm_main, "lbl_punkte")->text(),
                 QString::number(10 * paths.size()));
        for (int tick = 0; tick < 310; ++tick) board->tick_spielzeit();
        QVERIFY(board->zug_beendet());
        click(ScreenId::frm_main, "cmd_nextPlayer");
    }

    // From the ceremony on to the highscore list.
    void ceremony(const QStringList& labels) {
        QVERIFY(screen(ScreenId::frm_sieger));
        QVERIFY(state().spiel_beendet);
        QCOMPARE(sound.played.last(), filePath(QStringLiteral("champ.wav")));
        QCOMPARE(child<QLabel>(ScreenId::frm_sieger, "lbl_name_1")->text(), labels[0]);
        QCOMPARE(child<QLabel>(ScreenId::frm_sieger, "lbl_name_2")->text(), labels[1]);
        QVERIFY(child<QLabel>(ScreenId::frm_sieger, "lbl_name_3")->isHidden());
        click(ScreenId::frm_sieger, "cmd_zurhigh");
        QVERIFY(!screen(ScreenId::frm_sieger));
        QVERIFY(screen(ScreenId::frm_highscore) && screen(ScreenId::frm_highscore)->isVisible());
        QVERIFY(!state().spiel_beendet);
    }

  public:
    // Ten entries in the list; the lowest has 15 points.
    TestResultsGame()
        : GameDriver(GameDriverOptions()
                         .withSeed(77)
                         .at(QDate(2026, 3, 2), QTime(10, 15, 0))
                         .withDictionary(QStringLiteral("deutsch"), {"ROT", "ROTO", "TO", "TOR"})
                         .withHighscore(tenEntries())) {}

  private:
    static QList<HighscoreRow> tenEntries() {
        QList<HighscoreRow> rows;
        const QList<int> points{100, 90, 80, 70, 60, 50, 45, 40, 35, 15};
        for (int i = 0; i < points.size(); ++i) {
            rows.append(
                {QString(QChar('A' + i)), points[i], QDate(2025, 1, i + 1), QTime(9, 0, i)});
        }
        return rows;
    }

  private slots:
    // Game 1: Anna 30, Ben 10. Anna replaces the lowest entry (15); Ben stays out.
    void firstGame() {
        click(ScreenId::frm_anleitung, "RichTextBox1");
        click(ScreenId::frm_anleitung, "txt_start");
        settings(QStringLiteral("Anna"), QStringLiteral("Ben"));
        turn(QStringLiteral("Anna"), {"10 11 12", "12 11 10", "10 11"});
        turn(QStringLiteral("Ben"), {"10 20"});
        ceremony({"Anna\n30 Punkte", "Ben\n10 Punkte"});
        QCOMPARE(highscoreShown(),
                 (QStringList{"A 100 01.01.2025 09:00:00", "B 90 02.01.2025 09:00:01",
                              "C 80 03.01.2025 09:00:02", "D 70 04.01.2025 09:00:03",
                              "E 60 05.01.2025 09:00:04", "F 50 06.01.2025 09:00:05",
                              "G 45 07.01.2025 09:00:06", "H 40 08.01.2025 09:00:07",
                              "I 35 09.01.2025 09:00:08", "Anna 30 02.03.2026 10:15:00"}));
    }

    // Back to the menu and to the list again: the first game is not entered a second time.
    void listAgainFromTheMenu() {
        click(ScreenId::frm_highscore, "txt_anleitung");
        QVERIFY(!screen(ScreenId::frm_highscore));
        QVERIFY(screen(ScreenId::frm_anleitung)->isVisible());
        clock.at = QDateTime(QDate(2026, 3, 2), QTime(10, 40, 0));
        click(ScreenId::frm_anleitung, "cmd_high");
        QCOMPARE(highscoreShown().size(), 10);
        QCOMPARE(highscoreShown().filter(QStringLiteral("Anna")),
                 QStringList{"Anna 30 02.03.2026 10:15:00"});
        QVERIFY(highscoreShown().filter(QStringLiteral("Ben")).isEmpty());
    }

    // Game 2 from "Spiel neustarten": Ben 40, Anna 20 (Ben ranks first). Ben is compared with
    // the lowest entry the first game left (Anna's 30) and replaces it; Anna's 20 would have
    // beaten the original lowest (15) but not the current one (35 after Ben's entry).
    void secondGame() {
        clock.at = QDateTime(QDate(2026, 3, 2), QTime(11, 5, 30));
        click(ScreenId::frm_highscore, "txt_neu");
        QVERIFY(!screen(ScreenId::frm_highscore));
        QCOMPARE(state().aktuelle_runde, 1);
        QCOMPARE(state().spieler[1].punkte, QStringLiteral("0"));
        settings(QStringLiteral("Anna"), QStringLiteral("Ben"));
        turn(QStringLiteral("Anna"), {"10 20", "10 11"});
        turn(QStringLiteral("Ben"), {"10 11 12", "12 11 10", "10 11", "12 11 10 20"});
        ceremony({"Ben\n40 Punkte", "Anna\n20 Punkte"});
        QCOMPARE(highscoreShown(),
                 (QStringList{"A 100 01.01.2025 09:00:00", "B 90 02.01.2025 09:00:01",
                              "C 80 03.01.2025 09:00:02", "D 70 04.01.2025 09:00:03",
                              "E 60 05.01.2025 09:00:04", "F 50 06.01.2025 09:00:05",
                              "G 45 07.01.2025 09:00:06", "H 40 08.01.2025 09:00:07",
                              "Ben 40 02.03.2026 11:05:30", "I 35 09.01.2025 09:00:08"}));
        QVERIFY(messages.asked().isEmpty());
    }

    void endFromTheList() {
        click(ScreenId::frm_highscore, "cmd_ende");
        QVERIFY(game().screens().quitRequested());
    }
};

QTEST_MAIN(TestResultsGame)
#include "test_results_game.moc"
