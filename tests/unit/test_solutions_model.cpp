#include <QSignalSpy>
#include <QtTest>

#include "game/board_text.h"
#include "game/mdl_prosuche.h"
#include "game/solutions_model.h"
#include "game/word_list.h"
#include "game/word_trie.h"
#include "support/several_tests.h"

namespace {

// M O E W E in cells 10..14, G R U E S S E in 20..26, T O R in 30..32, the rest Q. Its words and
// their chains: GRUESSE 2 (ending in 26 or 14), MOEWE 2 (ending in 14 or 23), ROT 2 (from 32 or
// 21), TO 1, TOR 2 (to 32 or 21). ZEBRA is not on the board.
const QString kBoard = QStringLiteral("MOEWEQQQQQ") + QStringLiteral("GRUESSEQQQ") +
                       QStringLiteral("TORQQQQQQQ") + QString(60, QLatin1Char('Q'));

SolutionList solve(const QString& text, const QStringList& words) {
    QString error;
    const std::optional<board::Letters> letters = board::fromText({text}, error);
    if (!letters)
        qFatal("bad board: %s", qPrintable(error));
    WordList list;
    QStringList sorted = words;
    sorted.sort();
    for (const QString& word : sorted) list.append(word.toStdString());
    return findSolutions(*letters, SolverIndex(list));
}

const SolutionList& fixture() {
    static const SolutionList solutions =
        solve(kBoard, {"GRUESSE", "MOEWE", "ROT", "TO", "TOR", "ZEBRA"});
    return solutions;
}

QStringList rows(const SolutionsModel& model) {
    QStringList words;
    for (int row = 0; row < model.rowCount(); ++row) words.append(model.word(row));
    return words;
}

// The solution entries (1-based) spelling word.
QList<int> entriesOf(const SolutionList& solutions, const QString& word) {
    QList<int> entries;
    for (std::int32_t k = 0; k < solutions.size(); ++k) {
        if (solutions.word(k) == word)
            entries.append(k + 1);
    }
    return entries;
}

}  // namespace

// Each word once, in either order, with its chains and the player's found words.
class SolutionsListTest : public QObject {
    Q_OBJECT
  private slots:
    // Guards against repeats: nine chains of five words give five rows, each with its chains.
    void distinctWords() {
        SolutionsModel model;
        model.setSolutions(fixture());
        QCOMPARE(fixture().size(), 9);
        QCOMPARE(model.wordCount(), 5);
        QCOMPARE(model.rowCount(), 5);
        const QList<int> chains{2, 2, 2, 1, 2};
        for (int row = 0; row < model.rowCount(); ++row) {
            QCOMPARE(model.pathCount(row), chains.at(row));
            QCOMPARE(model.data(model.index(row), SolutionsModel::PathCountRole).toInt(),
                     chains.at(row));
        }
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Die Lösungen"));
    }

    void orders_data() {
        QTest::addColumn<bool>("longestFirst");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("alphabetical")
            << false << QStringList{"GRUESSE", "MOEWE", "ROT", "TO", "TOR"};
        // Equal lengths stay alphabetical.
        QTest::newRow("longest first")
            << true << QStringList{"GRUESSE", "MOEWE", "ROT", "TOR", "TO"};
    }
    void orders() {
        QFETCH(bool, longestFirst);
        QFETCH(QStringList, words);
        SolutionsModel model;
        model.setSolutions(fixture());
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setOrder(longestFirst ? SolutionsModel::Order::LongestFirst
                                    : SolutionsModel::Order::Alphabetical);
        QCOMPARE(rows(model), words);
        QCOMPARE(reset.size(), longestFirst ? 1 : 0);
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.data(model.index(row), Qt::DisplayRole).toString(), words.at(row));
    }

    // The search converts as the dictionary does: any case, umlauts and ß spelt out in German.
    void filter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("german");
        QTest::addColumn<bool>("longestFirst");
        QTest::addColumn<QStringList>("words");
        const QStringList all{"GRUESSE", "MOEWE", "ROT", "TO", "TOR"};
        QTest::newRow("nothing typed") << "" << true << false << all;
        QTest::newRow("lower case") << "to" << true << false << QStringList{"TO", "TOR"};
        QTest::newRow("inside a word") << "RO" << true << false << QStringList{"ROT"};
        QTest::newRow("umlaut, lower case") << "möwe" << true << false << QStringList{"MOEWE"};
        QTest::newRow("umlaut and ß") << "Grüße" << true << false << QStringList{"GRUESSE"};
        QTest::newRow("capital umlaut and capital sharp s")
            << "GRÜẞE" << true << false << QStringList{"GRUESSE"};
        QTest::newRow("spelt out by hand") << "ue" << true << false << QStringList{"GRUESSE"};
        QTest::newRow("longest first")
            << "o" << true << true << QStringList{"MOEWE", "ROT", "TOR", "TO"};
        QTest::newRow("no word") << "x" << true << false << QStringList{};
        QTest::newRow("English keeps the umlaut") << "möwe" << false << false << QStringList{};
        QTest::newRow("English, lower case") << "moewe" << false << false << QStringList{"MOEWE"};
    }
    void filter() {
        QFETCH(QString, typed);
        QFETCH(bool, german);
        QFETCH(bool, longestFirst);
        QFETCH(QStringList, words);
        SolutionsModel model;
        model.setSolutions(fixture());
        if (longestFirst)
            model.setOrder(SolutionsModel::Order::LongestFirst);
        model.setFilter(typed, german ? Language::deutsch : Language::english);
        QCOMPARE(rows(model), words);
        // The count is of the board, not of the rows shown.
        QCOMPARE(model.wordCount(), 5);
        model.setFilter(QString(), Language::deutsch);
        QCOMPARE(model.rowCount(), 5);
    }

    // A second press on a word shows its next chain, then the first again; another word starts
    // at its own first chain; re-sorting and searching do not lose the place.
    void pathCycling() {
        const SolutionList& solutions = fixture();
        SolutionsModel model;
        model.setSolutions(solutions);
        const QList<int> moewe = entriesOf(solutions, QStringLiteral("MOEWE"));
        const QList<int> to = entriesOf(solutions, QStringLiteral("TO"));
        QCOMPARE(moewe.size(), 2);
        QVERIFY(solutions.path(moewe[0] - 1) != solutions.path(moewe[1] - 1));

        const int row = model.rowOf(QStringLiteral("MOEWE"));
        QCOMPARE(model.press(row), moewe[0]);
        QCOMPARE(model.press(row), moewe[1]);
        QCOMPARE(model.press(row), moewe[0]);

        // A word of one chain gives it every time.
        const int toRow = model.rowOf(QStringLiteral("TO"));
        QCOMPARE(model.press(toRow), to[0]);
        QCOMPARE(model.press(toRow), to[0]);
        // Back to MOEWE: its first chain again.
        QCOMPARE(model.press(row), moewe[0]);

        model.setOrder(SolutionsModel::Order::LongestFirst);
        model.setFilter(QStringLiteral("we"), Language::deutsch);
        QCOMPARE(rows(model), QStringList{"MOEWE"});
        QCOMPARE(model.press(0), moewe[1]);

        QCOMPARE(model.press(-1), 0);
        QCOMPARE(model.press(model.rowCount()), 0);
    }

    // Found words: counted once however many of their chains were found, and kept through
    // searching and re-sorting.
    void found() {
        const SolutionList& solutions = fixture();
        SolutionsModel model;
        model.setSolutions(solutions);
        QCOMPARE(model.foundText(), QStringLiteral("Gefunden: 0 von 5 Wörtern"));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        const QList<int> tor = entriesOf(solutions, QStringLiteral("TOR"));
        model.markFound(tor[1]);
        const int row = model.rowOf(QStringLiteral("TOR"));
        QVERIFY(model.isFound(row));
        QVERIFY(model.data(model.index(row), SolutionsModel::FoundRole).toBool());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), row);
        model.markFound(tor[0]);
        model.markFound(0);
        model.markFound(solutions.size() + 1);
        QCOMPARE(model.foundCount(), 1);
        QCOMPARE(changed.size(), 1);

        model.markFound(entriesOf(solutions, QStringLiteral("MOEWE"))[1]);
        QCOMPARE(model.foundText(), QStringLiteral("Gefunden: 2 von 5 Wörtern"));
        QStringList foundRows;
        for (int r = 0; r < model.rowCount(); ++r) {
            if (model.isFound(r))
                foundRows.append(model.word(r));
        }
        QCOMPARE(foundRows, (QStringList{"MOEWE", "TOR"}));

        model.setOrder(SolutionsModel::Order::LongestFirst);
        model.setFilter(QStringLiteral("t"), Language::deutsch);
        QCOMPARE(rows(model), (QStringList{"ROT", "TOR", "TO"}));
        QCOMPARE(model.isFound(1), true);
        QCOMPARE(model.isFound(0), false);

        // A new board starts with nothing found.
        model.setSolutions(solutions);
        QCOMPARE(model.foundCount(), 0);
    }

    // The count line, with "Wort" for a board of a single word.
    void foundText_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("foundWords");
        QTest::addColumn<QString>("text");
        QTest::newRow("one word") << QStringList{"TO"} << 1 << "Gefunden: 1 von 1 Wort";
        QTest::newRow("no word") << QStringList{"ZEBRA"} << 0 << "Gefunden: 0 von 0 Wörtern";
        QTest::newRow("two words") << QStringList{"TO", "TOR"} << 0 << "Gefunden: 0 von 2 Wörtern";
    }
    void foundText() {
        QFETCH(QStringList, words);
        QFETCH(int, foundWords);
        QFETCH(QString, text);
        const SolutionList solutions = solve(kBoard, words);
        SolutionsModel model;
        model.setSolutions(solutions);
        for (int n = 1; n <= foundWords; ++n) model.markFound(n);
        QCOMPARE(model.foundText(), text);
    }
};

int main(int argc, char** argv) {
    return runTestClasses<SolutionsListTest>(argc, argv);
}
#include "test_solutions_model.moc"
