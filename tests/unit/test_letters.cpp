/*
 * Checks the letter tables and the pass that fills board cells 10 to 99 with letters from them.
 * letterAt maps a value x to the row whose inclusive bounds contain it. fillLetters asks a draw
 * function for twenty values per cell and turns each draw r into x = 100 * r + 1. A cell keeps the
 * letter of its last hit. generateLetters and mischen_deutsch feed the same pass from a
 * RandomSource. The tests script the draws through drawFor and fixed constants, so each case lands
 * on a known row or gap.
 */
#include <QtTest>
#include <cmath>
#include <vector>

#include "game/mdl_sprache.h"
#include "state/random_source.h"

namespace {

// Any name other than exactly "deutsch" gives the English table, and choiceByLanguage expects
// generateLetters to choose the same way for capitalised and empty names.
const LetterTable& tableNamed(const QString& name) {
    return name == QLatin1String("deutsch") ? kGermanLetters : kEnglishLetters;
}

// A draw r whose x = 100 * r + 1 lies in the middle of letter's interval.
float drawFor(const LetterTable& table, char letter) {
    // Rows are indexed by their offset from 'A', so letter must lie in 'A'..'Z'.
    // rowsFollowEachOther checks that each row's letter matches this order.
    const LetterRow& row = table[static_cast<std::size_t>(letter - 'A')];
    // Inverts x = 100 * r + 1 at the row's midpoint. German A runs from 1 to 6.51, so its midpoint
    // is 3.755 and r = 2.755 / 100 = 0.02755.
    return static_cast<float>(((row.low + row.high) / 2 - 1) / 100);
}

constexpr float kAboveHundred = 0.999f;  // x = 100.9, above every row
constexpr float kGermanGap = 0.05515f;   // x = 6.515, between German A and B

}  // namespace

// Letter tables and the generation pass: the bounds and their gaps, the order of the draws and
// what a cell keeps when no draw hits.
class LettersTest : public QObject {
    Q_OBJECT
  private slots:
    // Bounds are inclusive at both ends. A point shared by two rows belongs to the earlier row,
    // and values strictly between one row's high and the next row's low give no letter.
    void lookup_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("expected");  // empty: no letter
        QTest::newRow("de 1 is A") << "deutsch" << 1.0 << "A";
        QTest::newRow("en 1 is A") << "english" << 1.0 << "A";
        QTest::newRow("de below 1") << "deutsch" << 0.999 << "";
        QTest::newRow("de 6.51 upper bound of A") << "deutsch" << 6.51 << "A";
        QTest::newRow("de 6.515 in the gap") << "deutsch" << 6.515 << "";
        QTest::newRow("de 6.52 lower bound of B") << "deutsch" << 6.52 << "B";
        QTest::newRow("de 8.40 shared, earlier row B") << "deutsch" << 8.40 << "B";
        QTest::newRow("de 8.41 is C") << "deutsch" << 8.41 << "C";
        QTest::newRow("de 71.47 is Q") << "deutsch" << 71.47 << "Q";
        QTest::newRow("de 98.85 shared, earlier row X") << "deutsch" << 98.85 << "X";
        QTest::newRow("de 98.86 is Y") << "deutsch" << 98.86 << "Y";
        QTest::newRow("de 100 is Z") << "deutsch" << 100.0 << "Z";
        QTest::newRow("en 100 is Z") << "english" << 100.0 << "Z";
        QTest::newRow("de 100.5 above the table") << "deutsch" << 100.5 << "";
        QTest::newRow("en 100.5 above the table") << "english" << 100.5 << "";
        QTest::newRow("en 8.045 in the gap") << "english" << 8.045 << "";
        QTest::newRow("en 8.40 is B") << "english" << 8.40 << "B";
        QTest::newRow("en 99.90 is Y") << "english" << 99.90 << "Y";
        QTest::newRow("en 99.905 in the gap") << "english" << 99.905 << "";
    }
    void lookup() {
        QFETCH(QString, table);
        QFETCH(double, x);
        QFETCH(QString, expected);
        const std::optional<char> got = letterAt(tableNamed(table), x);
        // An empty expected string stands for std::nullopt, so a miss and a hit are checked by the
        // same QCOMPARE.
        QCOMPARE(got ? QString(QLatin1Char(*got)) : QString(), expected);
    }

    // Guards against a mistyped bound: rows run A..Z from 1 to 100, each 0.01 after the last,
    // except at the two points German shares between neighbouring letters.
    void rowsFollowEachOther_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("sharedWithPrevious");  // letters whose low is the previous high
        QTest::newRow("deutsch") << "deutsch"
                                 << "CY";
        QTest::newRow("english") << "english"
                                 << "";
    }
    void rowsFollowEachOther() {
        QFETCH(QString, table);
        QFETCH(QString, sharedWithPrevious);
        const LetterTable& rows = tableNamed(table);
        QCOMPARE(rows.front().low, 1.0);
        QCOMPARE(rows.back().high, 100.0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].letter, static_cast<char>('A' + i));
            QVERIFY(rows[i].low <= rows[i].high);
            if (i == 0)
                continue;
            // A step of 0.01 leaves an open gap with no letter, and a step of 0 means the two rows
            // share one point.
            const double step = rows[i].low - rows[i - 1].high;
            const bool shared = sharedWithPrevious.contains(QLatin1Char(rows[i].letter));
            // The step is compared with a tolerance because the bounds are doubles, and
            // differences such as 6.52 - 6.51 are not exact in binary.
            QVERIFY2(std::abs(step - (shared ? 0.0 : 0.01)) < 1e-9,
                     qPrintable(QStringLiteral("before %1: %2").arg(rows[i].letter).arg(step)));
        }
    }

    // The twenty draws of cell 10 are scripted; every other cell draws E.
    void drawsOfOneCell_data() {
        QTest::addColumn<QList<float>>("draws");
        QTest::addColumn<char>("previous");
        QTest::addColumn<char>("expected");
        const auto de = [](char c) { return drawFor(kGermanLetters, c); };
        QList<float> misses;
        // Misses alternate between the A/B gap and above 100, so both ways of missing are
        // exercised within the one cell.
        for (int n = 0; n < 20; ++n) misses << (n % 2 ? kAboveHundred : kGermanGap);
        QTest::newRow("all twenty miss: previous letter stays") << misses << 'Q' << 'Q';

        QList<float> oneHit = misses;
        // Index 7 is the eighth of cell 10's draws. The other nineteen miss, so this draw alone
        // decides the letter.
        oneHit[7] = de('Z');
        QTest::newRow("one hit among misses") << oneHit << 'Q' << 'Z';

        QList<float> lastHitWins = misses;
        lastHitWins[2] = de('A');
        lastHitWins[11] = de('K');
        lastHitWins[15] = de('M');
        QTest::newRow("last hit wins") << lastHitWins << 'Q' << 'M';

        // Every draw gives x = 100 * 0 + 1 = 1, the lower bound of A, so every draw hits.
        QTest::newRow("r = 0 gives x = 1, A") << QList<float>(20, 0.0f) << 'Q' << 'A';
    }
    void drawsOfOneCell() {
        QFETCH(QList<float>, draws);
        QFETCH(char, previous);
        QFETCH(char, expected);
        board::Letters letters;
        letters.fill('#');
        letters[10] = previous;
        int n = 0;
        fillLetters(kGermanLetters, letters, [&] {
            // The first twenty calls belong to cell 10 because cells are filled in ascending
            // order. Every later call hits E, so cells 11 to 99 end as E.
            const float r = n < 20 ? draws[n] : drawFor(kGermanLetters, 'E');
            ++n;
            return r;
        });
        // The pass makes 90 cells times twenty draws, which is exactly 1800 calls, with no early
        // stop after a hit.
        QCOMPARE(n, 90 * 20);
        QCOMPARE(letters[10], expected);
        for (int i = 11; i <= 99; ++i) QCOMPARE(letters[i], 'E');
        // Cells 0 to 9 are never written, so they keep the '#' fill.
        for (int i = 0; i < 10; ++i) QCOMPARE(letters[i], '#');
    }

    // Cells take their twenty draws one after the other, 10 first and 99 last.
    void cellsInAscendingOrder() {
        board::Letters letters{};
        int n = 0;
        fillLetters(kEnglishLetters, letters, [&] {
            // Maps the call count back to its cell. For example, n = 25 gives cell 11, whose
            // letter is 'A' + 11 % 26 = 'L', so a cell filled out of order would receive another
            // cell's letter.
            const int cell = 10 + n / 20;
            ++n;
            return drawFor(kEnglishLetters, static_cast<char>('A' + cell % 26));
        });
        for (int cell = 10; cell <= 99; ++cell) {
            QCOMPARE(letters[cell], static_cast<char>('A' + cell % 26));
        }
    }

    void choiceByLanguage_data() {
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QString>("table");
        QTest::newRow("deutsch") << "deutsch"
                                 << "deutsch";
        QTest::newRow("english") << "english"
                                 << "english";
        QTest::newRow("Deutsch with capital D") << "Deutsch"
                                                << "english";
        QTest::newRow("DEUTSCH") << "DEUTSCH"
                                 << "english";
        QTest::newRow("empty") << ""
                               << "english";
    }
    void choiceByLanguage() {
        QFETCH(QString, sprache);
        QFETCH(QString, table);
        RandomSource random;
        random.seed(1234);
        board::Letters got;
        got.fill('A');
        // The expected board replays the same seed through fillLetters with next() as the draw.
        // The boards match only if generateLetters picks the same table and consumes the source in
        // the same way.
        generateLetters(sprache, got, random);

        RandomSource again;
        again.seed(1234);
        board::Letters expected;
        expected.fill('A');
        fillLetters(tableNamed(table), expected, [&] { return again.next(); });
        QCOMPARE(got, expected);

        // The two tables must give different boards for this seed, or the check says nothing.
        RandomSource other;
        other.seed(1234);
        board::Letters otherBoard;
        otherBoard.fill('A');
        fillLetters(tableNamed(table == QLatin1String("deutsch") ? "english" : "deutsch"),
                    otherBoard, [&] { return other.next(); });
        QVERIFY(otherBoard != expected);
    }

    // A fixed seed repeats the board; the generators go on with the source's stream and never
    // reseed it, so a second pass gives a new board.
    void seededPasses() {
        RandomSource first;
        RandomSource second;
        first.seed(42);
        second.seed(42);
        board::Letters a;
        board::Letters b;
        a.fill('#');
        b.fill('#');
        mischen_deutsch(a, first);
        mischen_deutsch(b, second);
        QCOMPARE(a, b);
        for (int i = 0; i < 10; ++i) QCOMPARE(a[i], '#');
        for (int i = 10; i <= 99; ++i) QVERIFY(a[i] >= 'A' && a[i] <= 'Z');

        board::Letters next = a;
        // first has already been advanced by the earlier pass and is not reseeded, so its next
        // draws differ and the board changes.
        mischen_deutsch(next, first);
        QVERIFY(next != a);

        RandomSource third;
        third.seed(43);
        board::Letters c = b;
        c.fill('#');
        // A different seed must give a different board from seed 42.
        mischen_deutsch(c, third);
        QVERIFY(c != a);
    }
};

QTEST_GUILESS_MAIN(LettersTest)
#include "test_letters.moc"
