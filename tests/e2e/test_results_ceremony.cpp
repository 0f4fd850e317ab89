/*
 * Tests the winner ceremony screen on its own. A fixture built on GameDriver fixes the date and
 * time, seeds a highscore with one old entry of 5 points, and writes companion pictures before the
 * game is built. Each test calls players() to fill the player slots, then open() to mark the game
 * ended and show frm_sieger. The tests then check the labels, the pictures, the new order of the
 * player slots, the highscore list reached by the button, and the close question, whose effect is
 * read straight from the highscore database file.
 */
#include <sqlite3.h>

#include <QAbstractItemView>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QtTest>

#include "results/frm_sieger.h"
#include "support/game_driver.h"
#include "ui/label_button.h"

// The winner ceremony: fanfare, ranking in place, one picture and label per playing rank, and
// on to the highscore list, which enters the ranked results.
class TestResultsCeremony : public QObject {
    Q_OBJECT

    struct Fixture : GameDriver {
        // Null until open() runs; label() and pictureColour() dereference it, so open() must come
        // first.
        frm_sieger* sieger = nullptr;

        // The one seeded row ("Alt", 5 points) is why every expected highscore list ends with
        // "Alt:5".
        Fixture()
            : GameDriver(GameDriverOptions()
                             .at(QDate(2026, 6, 1), QTime(11, 22, 33))
                             .withHighscore({{"Alt", 5, QDate(2020, 1, 1), QTime(1, 2, 3)}})
                             .preparing(writePictures)
                             .notStarted()) {}
        // Companion pictures 0..3, each a different colour; 4.jpg is missing.
        static void writePictures(const QString& folder) {
            // Picture n.jpg gets colours[n]: 0 red, 1 green, 2 blue, 3 yellow; the expected
            // colours in showsRanks_data rely on this mapping.
            const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
            for (int n = 0; n < 4; ++n) {
                QImage image(37, 61, QImage::Format_RGB32);
                image.fill(colours[n]);
                // qFatal stops the whole run, since every later check on pictures would depend on
                // this file.
                if (!image.save(folder + QStringLiteral("/%1.jpg").arg(n)))
                    qFatal("no picture");
            }
        }
        // Players by row: "Name:Punkte:Bild".
        void players(const QStringList& rows) {
            // The player count follows the rows given, but all four slots are still written below.
            state().spieleranzahl = int(rows.size());
            for (int i = 1; i <= 4; ++i) {
                // A missing row defaults to "::", which splits into three empty parts. For
                // example, with only "Anna:120:2.jpg", slots 2..4 get an empty name and picture,
                // matching the expected order {"Anna", "", "", ""}.
                const QStringList parts =
                    rows.value(i - 1, QStringLiteral("::")).split(QLatin1Char(':'));
                // Each row must hold two colons so that parts[2] exists; empty points become "0".
                state().spieler[i] = {parts[0], parts[1].isEmpty() ? QStringLiteral("0") : parts[1],
                                      parts[2]};
            }
        }
        void open() {
            // Set before showing; onToTheHighscoreList and closingAsksAndKeepsResults check that
            // it is cleared again.
            state().spiel_beendet = true;
            sieger = qobject_cast<frm_sieger*>(game().screens().show(ScreenId::frm_sieger));
            if (!sieger)
                qFatal("no ceremony");
        }
        QLabel* label(const char* base, int i) {
            return control<QLabel>(sieger, QLatin1String(base) + QString::number(i));
        }
        // The colour in the middle of a rank's picture, or "empty".
        QString pictureColour(int i) {
            // A label with no picture set returns a null pixmap, reported as "empty".
            const QPixmap pixmap = label("sieger_", i)->pixmap();
            if (pixmap.isNull())
                return QStringLiteral("empty");
            // Samples the centre pixel. Yellow is tested first because Qt::yellow (255,255,0)
            // would otherwise also pass the red test.
            const QColor c = pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2);
            if (c.red() > 200 && c.green() > 200)
                return QStringLiteral("yellow");
            if (c.red() > 200)
                return QStringLiteral("red");
            if (c.green() > 200)
                return QStringLiteral("green");
            if (c.blue() > 200)
                return QStringLiteral("blue");
            // Any other colour falls back to its "#rrggbb" name, so a mismatch shows up in the
            // comparison.
            return c.name();
        }
    };

  private slots:
    void showsRanks_data();
    void showsRanks();
    void onToTheHighscoreList();
    void closingAsksAndKeepsResults_data();
    void closingAsksAndKeepsResults();
};

void TestResultsCeremony::showsRanks_data() {
    QTest::addColumn<QStringList>("players");   // rows 1..n: "Name:Punkte:Bild"
    QTest::addColumn<QStringList>("labels");    // visible labels, rank order
    QTest::addColumn<QStringList>("pictures");  // colours of ranks 1..n
    QTest::addColumn<QStringList>("order");     // names of rows 1..4 afterwards

    // Bea and Dan tie on 50; Bea is row 2 and Dan row 4, so Bea ranks first. Each picture stays
    // with its player: Bea's 1.jpg green, then Dan's 3.jpg yellow.
    QTest::newRow("four players, ties in player order")
        << QStringList{"Ada:30:0.jpg", "Bea:50:1.jpg", "Cem:10:2.jpg", "Dan:50:3.jpg"}
        << QStringList{"Bea\n50 Punkte", "Dan\n50 Punkte", "Ada\n30 Punkte", "Cem\n10 Punkte"}
        << QStringList{"green", "yellow", "red", "blue"} << QStringList{"Bea", "Dan", "Ada", "Cem"};
    QTest::newRow("one player: one picture, one label")
        << QStringList{"Anna:120:2.jpg"} << QStringList{"Anna\n120 Punkte"} << QStringList{"blue"}
        << QStringList{"Anna", "", "", ""};
    QTest::newRow("two players, second wins")
        << QStringList{"Ole:20:0.jpg", "Pia:70:1.jpg"}
        << QStringList{"Pia\n70 Punkte", "Ole\n20 Punkte"} << QStringList{"green", "red"}
        << QStringList{"Pia", "Ole", "", ""};
    // 4.jpg is never written, so Kai's slot stays empty; Lou with 0 points still gets a label and
    // a picture.
    QTest::newRow("missing picture leaves the slot empty")
        << QStringList{"Kai:40:4.jpg", "Lou:0:0.jpg"}
        << QStringList{"Kai\n40 Punkte", "Lou\n0 Punkte"} << QStringList{"empty", "red"}
        << QStringList{"Kai", "Lou", "", ""};
}

void TestResultsCeremony::showsRanks() {
    QFETCH(QStringList, players);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, pictures);
    QFETCH(QStringList, order);
    Fixture f;
    f.players(players);
    f.open();
    // Exactly one sound, the fanfare, is played on opening.
    QCOMPARE(f.sound.played, QStringList{f.filePath(QStringLiteral("champ.wav"))});
    QCOMPARE(f.sieger->windowTitle(), QStringLiteral("Form1"));

    QStringList shownLabels;
    QStringList shownPictures;
    for (int i = 1; i <= 4; ++i) {
        QLabel* name = f.label("lbl_name_", i);
        // Ranks beyond the player count must be hidden and have no picture.
        if (i <= players.size()) {
            QVERIFY(!name->isHidden());
            shownLabels << name->text();
            shownPictures << f.pictureColour(i);
        } else {
            QVERIFY(name->isHidden());
            QCOMPARE(f.pictureColour(i), QStringLiteral("empty"));
        }
    }
    QCOMPARE(shownLabels, labels);
    QCOMPARE(shownPictures, pictures);
    QStringList names;
    // After the ceremony the state's player slots are in rank order, not in the entry order.
    for (int i = 1; i <= 4; ++i) names << f.state().spieler[i].name;
    QCOMPARE(names, order);
    QCOMPARE(f.sieger->findChild<LabelButton*>("cmd_zurhigh")->text(),
             QStringLiteral("Zur Highscoreliste"));
}

// "Zur Highscoreliste": the list opens, closes the ceremony and enters the ranked results.
void TestResultsCeremony::onToTheHighscoreList() {
    Fixture f;
    f.players({"Ada:30:0.jpg", "Bea:50:1.jpg"});
    f.open();
    QTest::mouseClick(f.sieger->findChild<LabelButton*>("cmd_zurhigh"), Qt::LeftButton);
    // The button closes the ceremony itself.
    QVERIFY(!f.screen(ScreenId::frm_sieger));
    Screen* list = f.screen(ScreenId::frm_highscore);
    QVERIFY(list && list->isVisible());
    QVERIFY(!f.state().spiel_beendet);
    auto* grid = list->findChild<QAbstractItemView*>("DataGrid1");
    QVERIFY(grid);
    QStringList rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        rows << grid->model()->index(r, 0).data().toString() + QLatin1Char(':') +
                    grid->model()->index(r, 1).data().toString();
    }
    // The two players are entered in rank order ahead of the fixture's seeded "Alt" entry.
    QCOMPARE(rows, (QStringList{"Bea:50", "Ada:30", "Alt:5"}));
}

// The window's close button on the ceremony asks as "Spiel beenden" does ("Nein" by default):
// "Nein" goes on with the ceremony, "Ja" enters the results into the highscore list and then
// ends the program.
void TestResultsCeremony::closingAsksAndKeepsResults_data() {
    QTest::addColumn<int>("answer");  // MsgAnswer; Return takes the default
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("Nein goes on") << int(MsgAnswer::No) << QStringList{"Alt:5"};
    QTest::newRow("the default goes on") << -1 << QStringList{"Alt:5"};
    QTest::newRow("Ja enters the results, then ends")
        << int(MsgAnswer::Yes) << QStringList{"Bea:50", "Ada:30", "Alt:5"};
}

void TestResultsCeremony::closingAsksAndKeepsResults() {
    QFETCH(int, answer);
    QFETCH(QStringList, rows);
    Fixture f;
    f.players({"Ada:30:0.jpg", "Bea:50:1.jpg"});
    f.open();
    // With -1 no answer is queued, so the question is answered by its default button.
    if (answer >= 0)
        f.messages.answerNext(MsgAnswer(answer));
    // Closing the window is what raises the question.
    f.sieger->close();
    QCOMPARE(f.messages.asked().size(), 1);
    const MsgRequest asked = f.messages.asked().first();
    QVERIFY2(asked.text.startsWith(QStringLiteral("Wollen Sie das Spiel komplett beenden")),
             qPrintable(asked.text));
    QCOMPARE(asked.buttons, MsgButtons::YesNo);
    QCOMPARE(asked.defaultButton, MsgAnswer::No);
    // Only "Ja" ends the game: quit is requested, the ceremony is gone and spiel_beendet is
    // cleared; otherwise all three stay as they were.
    const bool ended = answer == int(MsgAnswer::Yes);
    QCOMPARE(f.game().screens().quitRequested(), ended);
    QCOMPARE(f.screen(ScreenId::frm_sieger) != nullptr, !ended);
    QCOMPARE(f.state().spiel_beendet, !ended);

    QStringList stored;
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(f.filePath(QStringLiteral("highscore.mdb")));
    // Reads the file read-only and directly, so the check does not depend on the list screen.
    QCOMPARE(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // Sorting by points in descending order gives the same order as the expected rows.
    sqlite3_prepare_v2(db, "SELECT Name, Punkte FROM highscore ORDER BY Punkte DESC", -1, &stmt,
                       nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        stored << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) +
                      QLatin1Char(':') + QString::number(sqlite3_column_int(stmt, 1));
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    // With "Nein" or the default, only the seeded "Alt:5" is stored, so the results were not
    // entered.
    QCOMPARE(stored, rows);
}

QTEST_MAIN(TestResultsCeremony)
#include "test_results_ceremony.moc"
