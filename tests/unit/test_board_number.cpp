#include <QtTest>

#include "game/board_number.h"
#include "game/board_text.h"
#include "state/random_source.h"
#include "support/several_tests.h"

// Board numbers: what counts as a typed number, and the letters a number deals.
class BoardNumberTest : public QObject {
    Q_OBJECT
  private slots:
    void parse_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<uint>("number");
        QTest::newRow("five digits") << "48213" << true << 48213u;
        QTest::newRow("leading zeros") << "007" << true << 7u;
        QTest::newRow("zero") << "0" << true << 0u;
        QTest::newRow("blanks around") << " 12 " << true << 12u;
        QTest::newRow("nine digits") << "999999999" << true << 999999999u;
        QTest::newRow("ten digits") << "1234567890" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("blanks only") << "  " << false << 0u;
        QTest::newRow("letter inside") << "12a4" << false << 0u;
        QTest::newRow("minus sign") << "-1" << false << 0u;
        QTest::newRow("plus sign") << "+1" << false << 0u;
        QTest::newRow("blank inside") << "12 34" << false << 0u;
        QTest::newRow("Arabic-Indic digit") << QString::fromUtf8("١٢") << false << 0u;
    }
    void parse() {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(uint, number);
        const std::optional<std::uint32_t> parsed = board_number::parse(typed);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, number);
    }

    // Guards the class's shared board: a number's letters are fixed once and for all (the first
    // and last rows of number 48213 are pinned, so a change of engine or draws shows), differ
    // from the next number's and from the other language's.
    void lettersOfANumber_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("firstRow");
        QTest::addColumn<QString>("lastRow");
        QTest::newRow("deutsch") << int(Language::deutsch) << "SRIUIINTRI"
                                 << "ACSTIEIEEA";
        QTest::newRow("english") << int(Language::english) << "TRLVLLOTRI"
                                 << "ACSTLEKEEA";
    }
    void lettersOfANumber() {
        QFETCH(int, language);
        QFETCH(QString, firstRow);
        QFETCH(QString, lastRow);
        const Language lang = Language(language);
        const QStringList rows = board::toText(board_number::lettersOfBoard(lang, 48213))
                                     .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 9);
        QCOMPARE(rows.first(), firstRow);
        QCOMPARE(rows.last(), lastRow);
        QCOMPARE(board_number::lettersOfBoard(lang, 48213),
                 board_number::lettersOfBoard(lang, 48213));
        QVERIFY(board_number::lettersOfBoard(lang, 48214) !=
                board_number::lettersOfBoard(lang, 48213));
        const Language other = lang == Language::deutsch ? Language::english : Language::deutsch;
        QVERIFY(board_number::lettersOfBoard(other, 48213) !=
                board_number::lettersOfBoard(lang, 48213));
    }

    // Large numbers deal boards of their own: a number is used whole, not cut to its lowest
    // 16 bits (numbers 65,536 apart would deal the same board then), and every number a game
    // can reach can be typed in and printed again.
    void largeNumbers_data() {
        QTest::addColumn<uint>("number");
        QTest::newRow("65,535") << 65535u;
        QTest::newRow("65,536") << 65536u;
        QTest::newRow("five digits") << 48213u;
        QTest::newRow("seven digits") << 1234567u;
        QTest::newRow("largest that can be typed, less 65,536") << 999934463u;
        QTest::newRow("largest that can be typed") << 999999999u;
    }
    void largeNumbers() {
        QFETCH(uint, number);
        for (const Language lang : {Language::deutsch, Language::english}) {
            const board::Letters letters = board_number::lettersOfBoard(lang, number);
            for (const std::uint32_t other :
                 {number + 65536u, number - 65536u, number + 1u, number ^ 0x10000u}) {
                QVERIFY2(board_number::lettersOfBoard(lang, other) != letters,
                         qPrintable(QStringLiteral("%1 and %2").arg(number).arg(other)));
            }
        }
        const std::optional<std::uint32_t> typed =
            board_number::parse(board_number::caption(number).section(u' ', 1));
        QVERIFY(typed.has_value());
        QCOMPARE(*typed, std::uint32_t{number});
    }

    // Guards numbers above 65,535: the whole number seeds the board, not its last 16 bits. Each
    // row's letters are pinned, and differ from those of the number 65,536 below it.
    void pinnedLargeNumbers_data() {
        QTest::addColumn<uint>("number");
        QTest::addColumn<QString>("firstRow");
        QTest::addColumn<QString>("lastRow");
        QTest::newRow("65,536 (0 + 65,536)") << 65536u << "REEAENSUEE"
                                             << "SIUNCFSLEW";
        QTest::newRow("113,749 (48,213 + 65,536)") << 113749u << "RALREIRSTH"
                                                   << "EDHIIHEPCO";
        QTest::newRow("999,999,999 (the largest typed)") << 999999999u << "NNLTTAWEDT"
                                                         << "CGTTGDSATI";
    }
    void pinnedLargeNumbers() {
        QFETCH(uint, number);
        QFETCH(QString, firstRow);
        QFETCH(QString, lastRow);
        const board::Letters letters = board_number::lettersOfBoard(Language::deutsch, number);
        const QStringList rows = board::toText(letters).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.value(0), firstRow);
        QCOMPARE(rows.value(8), lastRow);
        QVERIFY(board_number::lettersOfBoard(Language::deutsch, number - 65536) != letters);
    }

    // New numbers have five digits and follow the random source, so a fixed seed repeats them.
    void randomNumbers() {
        RandomSource random;
        random.seed(11);
        RandomSource again;
        again.seed(11);
        std::uint32_t lowest = board_number::kLastRandom;
        std::uint32_t highest = board_number::kFirstRandom;
        for (int i = 0; i < 2000; ++i) {
            const std::uint32_t number = board_number::randomNumber(random);
            QCOMPARE(board_number::randomNumber(again), number);
            QVERIFY(number >= 10000 && number <= 99999);
            lowest = std::min(lowest, number);
            highest = std::max(highest, number);
        }
        QVERIFY(lowest < 20000 && highest > 90000);
        QCOMPARE(board_number::caption(48213), QStringLiteral("Brett-Nr. 48213"));
    }
};

int main(int argc, char** argv) {
    return runTestClasses<BoardNumberTest>(argc, argv);
}
#include "test_board_number.moc"
