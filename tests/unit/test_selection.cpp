/*
 * Tests how a Selection builds a chain of board cells and how a Reveal draws a stored chain one
 * cell per tick. Each Selection is bound to a QString that it keeps filled with the path, and the
 * tests read that string directly. clickAll replays a cell list, and hintText turns the hints back
 * into text so they can be compared. The data-driven clicks test first replays the "before" cells,
 * each of which must be accepted, then checks one click's outcome together with the resulting
 * path, word, hints and looks.
 */
#include <QtTest>

#include "game/board.h"
#include "game/reveal.h"
#include "game/selection.h"
#include "support/several_tests.h"

namespace {

// Clicks the cells of a comma-free list like "44 45 46" in order; letters are "A" + column.
QList<Selection::Click> clickAll(Selection& selection, const QString& cells) {
    // Outcomes are kept in click order, so callers can check that every setup click was Selected.
    QList<Selection::Click> outcomes;
    for (int cell : board::splitPath(cells)) {
        // The letter follows the cell's column, so the test data gives 45 the letter "F" and 19
        // the letter "J".
        outcomes.append(selection.click(cell, QString(QChar(u'A' + board::columnOf(cell)))));
    }
    return outcomes;
}

// The hints are joined with single spaces and no trailing one, unlike the shared path string,
// which ends in a space ("10 ").
QString hintText(const Selection& selection) {
    QStringList cells;
    for (int cell : selection.hints()) cells.append(QString::number(cell));
    return cells.join(QLatin1Char(' '));
}

}  // namespace

// Registering Click as a metatype lets it serve as a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(Selection::Click)

// Building a chain: which clicks are accepted, taken back or refused, and what path, word and
// hints result.
class SelectionTest : public QObject {
    Q_OBJECT
  private slots:
    void clicks_data() {
        QTest::addColumn<QString>("before");  // cells clicked first
        QTest::addColumn<int>("cell");        // the click under test
        QTest::addColumn<Selection::Click>("outcome");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("hints");
        using C = Selection::Click;
        // A corner cell has only three neighbours, and all three become hints. For example, 10
        // gives 11, 20 and 21.
        QTest::newRow("corner 10 on empty") << "" << 10 << C::Selected << "10 "
                                            << "A"
                                            << "11 20 21";
        QTest::newRow("corner 19 on empty") << "" << 19 << C::Selected << "19 "
                                            << "J"
                                            << "18 28 29";
        QTest::newRow("corner 90 on empty") << "" << 90 << C::Selected << "90 "
                                            << "A"
                                            << "80 81 91";
        QTest::newRow("corner 99 on empty") << "" << 99 << C::Selected << "99 "
                                            << "J"
                                            << "88 89 98";
        QTest::newRow("diagonal neighbour") << "15" << 26 << C::Selected << "15 26 "
                                            << "FG"
                                            << "16 17 25 27 35 36 37";
        QTest::newRow("two rows apart refused") << "15" << 35 << C::NotNeighbour << "15 "
                                                << "F"
                                                << "14 16 24 25 26";
        // 19 and 20 differ by one but sit at opposite ends of two rows, so they are refused as
        // neighbours in both directions.
        QTest::newRow("no wrap 19 to 20") << "19" << 20 << C::NotNeighbour << "19 "
                                          << "J"
                                          << "18 28 29";
        QTest::newRow("no wrap 20 to 19") << "20" << 19 << C::NotNeighbour << "20 "
                                          << "A"
                                          << "10 11 21 30 31";
        // Clicking a path cell other than the last leaves everything unchanged. Clicking the last
        // cell removes only that cell, and the hints then move to the new last cell.
        QTest::newRow("earlier cell of the path") << "44 45 46" << 45 << C::InPath << "44 45 46 "
                                                  << "EFG"
                                                  << "35 36 37 47 55 56 57";
        QTest::newRow("take back the last") << "44 45 46" << 46 << C::TakenBack << "44 45 "
                                            << "EF"
                                            << "34 35 36 46 54 55 56";
        // Taking back the only cell empties the path, the word and the hints together.
        QTest::newRow("take back the only cell") << "44" << 44 << C::TakenBack << ""
                                                 << ""
                                                 << "";
        QTest::newRow("first cell when not last") << "44 45" << 44 << C::InPath << "44 45 "
                                                  << "EF"
                                                  << "34 35 36 46 54 55 56";
    }
    void clicks() {
        QFETCH(QString, before);
        QFETCH(int, cell);
        QFETCH(Selection::Click, outcome);
        QFETCH(QString, path);
        QFETCH(QString, word);
        QFETCH(QString, hints);
        QString shared;
        Selection selection(shared);
        // If any setup click were refused, the row would test a different chain than its data
        // describes.
        for (Selection::Click c : clickAll(selection, before))
            QCOMPARE(c, Selection::Click::Selected);
        QCOMPARE(selection.click(cell, QString(QChar(u'A' + board::columnOf(cell)))), outcome);
        QCOMPARE(shared, path);
        QCOMPARE(selection.word(), word);
        QCOMPARE(hintText(selection), hints);
        // Every cell still in the path must look Selected after the click.
        for (int c : board::splitPath(path)) QCOMPARE(selection.look(c), CellLook::Selected);
    }

    // A refused click must not disturb the hints of a cell in the chain (selected cells are
    // never hinted, even when they neighbour the last cell).
    void selectedCellsAreNeverHinted() {
        QString shared;
        Selection selection(shared);
        // The last cell, 54, neighbours 43 44 45 53 55 63 64 65. Of these, 44, 45 and 55 are
        // already in the chain, which leaves 43 53 63 64 65.
        clickAll(selection, "44 45 55 54");
        QCOMPARE(hintText(selection), QStringLiteral("43 53 63 64 65"));
        QCOMPARE(selection.look(44), CellLook::Selected);
    }

    void lockedBoardIgnoresClicks() {
        QString shared;
        Selection selection(shared);
        clickAll(selection, "44 45");
        // While locked, both an extension (46) and a take-back (45) are Ignored.
        selection.setLocked(true);
        QCOMPARE(selection.click(46, "G"), Selection::Click::Ignored);
        QCOMPARE(selection.click(45, "F"), Selection::Click::Ignored);
        QCOMPARE(shared, QStringLiteral("44 45 "));
        QCOMPARE(selection.word(), QStringLiteral("EF"));
    }

    void clearEmptiesEverything() {
        QString shared;
        Selection selection(shared);
        clickAll(selection, "44 45 46");
        selection.clear();
        QVERIFY(shared.isEmpty());
        QVERIFY(selection.word().isEmpty());
        QVERIFY(selection.hints().empty());
        // Every cell from the first to the last returns to Free, not only the cells that were
        // clicked.
        for (int c = board::kFirstCell; c <= board::kLastCell; ++c)
            QCOMPARE(selection.look(c), CellLook::Free);
        // A cleared selection starts anywhere again.
        QCOMPARE(selection.click(99, "J"), Selection::Click::Selected);
    }

    // End of turn: colours rest, path and word stay for the rest of the turn.
    void restAllKeepsPathAndWord() {
        QString shared;
        Selection selection(shared);
        clickAll(selection, "44 45");
        // restAll clears the hints and the looks but keeps the path and the word.
        selection.restAll();
        QCOMPARE(shared, QStringLiteral("44 45 "));
        QCOMPARE(selection.word(), QStringLiteral("EF"));
        QVERIFY(selection.hints().empty());
        QCOMPARE(selection.look(44), CellLook::Free);
    }
};

// Drawing a solution: one cell per tick in chain order, then idle; a restart begins anew.
class RevealTest : public QObject {
    Q_OBJECT
  private slots:
    void drawsCellByCell() {
        Reveal reveal;
        reveal.start(QStringLiteral("11 12 23 34 "));
        // Four cells are parsed from the space-terminated path.
        QCOMPARE(reveal.weg_laenge(), 4);
        QList<int> drawn;
        while (auto cell = reveal.tick()) drawn.append(*cell);
        QCOMPARE(drawn, (QList<int>{11, 12, 23, 34}));
        QVERIFY(!reveal.running());
        // Once finished, the step is back at 0 and further ticks stay empty.
        QCOMPARE(reveal.weg_schritt(), 0);
        QVERIFY(!reveal.tick());
    }
    void restartBeginsWithTheNewChain() {
        Reveal reveal;
        reveal.start(QStringLiteral("11 12 23 34 "));
        reveal.tick();
        reveal.tick();
        // Starting again mid-draw drops the undrawn 23 and 34, so only 90 follows.
        reveal.start(QStringLiteral("90 "));
        QCOMPARE(reveal.tick(), std::optional<int>(90));
        QVERIFY(!reveal.tick());
    }
};

int main(int argc, char** argv) {
    // Both test classes run in one executable and share the command-line arguments.
    return runTestClasses<SelectionTest, RevealTest>(argc, argv);
}
#include "test_selection.moc"
