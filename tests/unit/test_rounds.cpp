#include <QtTest>

#include "setup/rounds_rules.h"

// The rounds box rules and the count a game is started with.
class RoundsTest : public QObject {
    Q_OBJECT
  private slots:
    // Once the box is left its whole text is judged: a leading zero is a leading zero.
    void corrected_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("freeplay");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty stays") << "" << false << "";
        QTest::newRow("0 becomes 1") << "0" << false << "1";
        QTest::newRow("1 stays") << "1" << false << "1";
        QTest::newRow("9 stays") << "9" << false << "9";
        QTest::newRow("10 stays") << "10" << false << "10";
        QTest::newRow("11 becomes 10") << "11" << false << "10";
        QTest::newRow("25 becomes 10") << "25" << false << "10";
        QTest::newRow("99 becomes 10") << "99" << false << "10";
        QTest::newRow("01 becomes 1") << "01" << false << "1";
        QTest::newRow("07 becomes 7") << "07" << false << "7";
        QTest::newRow("09 becomes 9") << "09" << false << "9";
        QTest::newRow("00 becomes 1") << "00" << false << "1";
        QTest::newRow("freeplay 5 becomes 1") << "5" << true << "1";
        QTest::newRow("freeplay 10 becomes 1") << "10" << true << "1";
        QTest::newRow("freeplay 0 becomes 1") << "0" << true << "1";
        QTest::newRow("freeplay empty stays") << "" << true << "";
    }
    void corrected() {
        QFETCH(QString, text);
        QFETCH(bool, freeplay);
        QFETCH(QString, expected);
        const QString result = rounds_rules::corrected(text, freeplay);
        QCOMPARE(result, expected);
        // The box re-runs the rules on its new text; they must settle at once.
        QCOMPARE(rounds_rules::corrected(result, freeplay), result);
    }

    // While the player types, a first digit is left alone for the second one to follow.
    void whileTyping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("freeplay");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0 waits for the next digit") << "0" << false << "0";
        QTest::newRow("07 stays") << "07" << false << "07";
        QTest::newRow("00 stays") << "00" << false << "00";
        QTest::newRow("25 stays") << "25" << false << "25";
        QTest::newRow("empty stays") << "" << false << "";
        QTest::newRow("freeplay 0 becomes 1") << "0" << true << "1";
        QTest::newRow("freeplay 5 becomes 1") << "5" << true << "1";
        QTest::newRow("freeplay empty stays") << "" << true << "";
    }
    void whileTyping() {
        QFETCH(QString, text);
        QFETCH(bool, freeplay);
        QFETCH(QString, expected);
        QCOMPARE(rounds_rules::whileTyping(text, freeplay), expected);
    }

    void roundsToPlay_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rounds");
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("07") << "07" << 7;
        QTest::newRow("10") << "10" << 10;
        // A count below 1 would never be reached by the round counter.
        QTest::newRow("00 gives 1") << "00" << 1;
        QTest::newRow("empty gives 1") << "" << 1;
        QTest::newRow("not a number gives 1") << "x" << 1;
        QTest::newRow("negative gives 1") << "-5" << 1;
        QTest::newRow("above 10 gives 10") << "42" << 10;
    }
    void roundsToPlay() {
        QFETCH(QString, text);
        QFETCH(int, rounds);
        QCOMPARE(rounds_rules::roundsToPlay(text), rounds);
    }
};

QTEST_GUILESS_MAIN(RoundsTest)
#include "test_rounds.moc"
