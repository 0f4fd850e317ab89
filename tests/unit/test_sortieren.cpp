/*
 * Checks spieler_sortieren on a four-row player table. table() builds rows 1 to 4 from point
 * strings, ranks() sorts them and compares the names left in rows 1 to 4 with the expected order,
 * and movesWholeRows() checks that each row's name, points and picture stay together while row 0
 * is left untouched.
 */
#include <QtTest>

#include "results/mdl_sortieren.h"

// Ranking of the player table after the last round.
class TestSortieren : public QObject {
    Q_OBJECT
  private slots:
    void ranks_data();
    void ranks();
    void movesWholeRows();
};

namespace {
// Builds rows 1 to 4 as P1 to P4. A player without a given score gets "0", and pictures are
// numbered from 0, so P1 has 0.jpg. Row 0 keeps its default.
PlayerTable table(const QStringList& points) {
    PlayerTable t;
    for (int i = 1; i <= 4; ++i) {
        t[i].name = QStringLiteral("P%1").arg(i);
        t[i].punkte = points.value(i - 1, QStringLiteral("0"));
        t[i].bild = QStringLiteral("%1.jpg").arg(i - 1);
    }
    return t;
}
}  // namespace

void TestSortieren::ranks_data() {
    QTest::addColumn<QStringList>("points");    // rows 1..4 before
    QTest::addColumn<QStringList>("expected");  // names of rows 1..4 after

    // Two players share 50: the row expects P2 before P4, the order they had, then P1 with 30 and
    // P3 with 10.
    QTest::newRow("ties keep player order, from the middle")
        << QStringList{"30", "50", "10", "50"} << QStringList{"P2", "P4", "P1", "P3"};
    QTest::newRow("already in order")
        << QStringList{"90", "40", "20", "0"} << QStringList{"P1", "P2", "P3", "P4"};
    QTest::newRow("reverse order needs several passes")
        << QStringList{"0", "10", "20", "30"} << QStringList{"P4", "P3", "P2", "P1"};
    QTest::newRow("all equal stays in player order")
        << QStringList{"20", "20", "20", "20"} << QStringList{"P1", "P2", "P3", "P4"};
    QTest::newRow("one player with zero rows below")
        << QStringList{"70", "0", "0", "0"} << QStringList{"P1", "P2", "P3", "P4"};
    QTest::newRow("two players, second wins, idle rows stay below")
        << QStringList{"10", "40", "0", "0"} << QStringList{"P2", "P1", "P3", "P4"};
    // Compared as numbers, not as text: "9" < "10".
    QTest::newRow("numeric not textual")
        << QStringList{"9", "10", "100", "0"} << QStringList{"P3", "P2", "P1", "P4"};
    // A score past the 16-bit range must not wrap round and rank last.
    QTest::newRow("score above 32767")
        << QStringList{"32760", "40000", "100", "0"} << QStringList{"P2", "P1", "P3", "P4"};
}

void TestSortieren::ranks() {
    QFETCH(QStringList, points);
    QFETCH(QStringList, expected);
    auto t = table(points);
    spieler_sortieren(t);
    QStringList names;
    // Only rows 1 to 4 are read, so row 0 plays no part in these rows.
    for (int i = 1; i <= 4; ++i) names << t[i].name;
    QCOMPARE(names, expected);
}

// Name, points and picture travel together; row 0 is left alone.
void TestSortieren::movesWholeRows() {
    // Row 0 is marked so the first comparison shows whether sorting reached it.
    auto t = table({"5", "15", "0", "0"});
    t[0].name = QStringLiteral("unused");
    spieler_sortieren(t);
    QCOMPARE(t[0].name, QStringLiteral("unused"));
    QCOMPARE(t[1].name, QStringLiteral("P2"));
    QCOMPARE(t[1].punkte, QStringLiteral("15"));
    QCOMPARE(t[1].bild, QStringLiteral("1.jpg"));
    QCOMPARE(t[2].name, QStringLiteral("P1"));
    QCOMPARE(t[2].punkte, QStringLiteral("5"));
    QCOMPARE(t[2].bild, QStringLiteral("0.jpg"));
}

// Qt's GUI-less main starts a QCoreApplication and runs every private slot of the class.
QTEST_GUILESS_MAIN(TestSortieren)
#include "test_sortieren.moc"
