/*
 * Checks the cell numbering and neighbour rule of the board: areNeighbours for adjacent, diagonal,
 * distant, wrapping and identical cells, and the round trip from pathEntry to splitPath. The rows
 * imply that the tens digit is the row and the units digit is the column.
 */
#include <QtTest>

#include "game/board.h"

// Cell numbering and the neighbourhood rule that selection, hints and the solver share.
class BoardGeometryTest : public QObject {
    Q_OBJECT
  private slots:
    void neighbours_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("expected");
        QTest::newRow("right") << 15 << 16 << true;
        QTest::newRow("diagonal down") << 15 << 26 << true;
        QTest::newRow("two rows apart") << 15 << 35 << false;
        // 19 and 20 differ by one but lie at opposite ends of two rows, so they are not
        // neighbours.
        QTest::newRow("no wrap 19/20") << 19 << 20 << false;
        QTest::newRow("no wrap 29/10") << 29 << 10 << false;
        QTest::newRow("itself") << 44 << 44 << false;
        QTest::newRow("corner 99/88") << 99 << 88 << true;
    }
    void neighbours() {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(bool, expected);
        QCOMPARE(board::areNeighbours(a, b), expected);
        // Each pair is checked both ways, since the relation must be symmetric.
        QCOMPARE(board::areNeighbours(b, a), expected);
    }
    void pathRoundTrip() {
        const QString path = board::pathEntry(45) + board::pathEntry(46) + board::pathEntry(57);
        // Each entry ends in a blank, and splitPath accepts the trailing blank without producing
        // an empty entry.
        QCOMPARE(path, QStringLiteral("45 46 57 "));
        QCOMPARE(board::splitPath(path), (std::vector<int>{45, 46, 57}));
    }
};

QTEST_GUILESS_MAIN(BoardGeometryTest)
#include "test_board_geometry.moc"
