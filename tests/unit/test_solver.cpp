/*
 * Tests the word-list binary searches, the solver index and the fast solver, each against a
 * simpler reference. Fixed tables fix the exact results for edge cases. Seeded random lists
 * compare the searches with a linear scan and the index with a std::set of the valid words. The
 * fast solver is compared with solveByReferenceWalk on hand-made and generated boards. The helpers
 * build lists in given or sorted order, boards of 'Q' with a few letters set, and "word|path"
 * lines, so both solvers' outputs compare as plain string lists.
 */
#include <QFile>
#include <QtTest>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/mdl_arraysuche.h"
#include "game/mdl_prosuche.h"
#include "game/mdl_sprache.h"
#include "game/word_list.h"
#include "game/word_trie.h"
#include "state/random_source.h"

// Registered so a vector of index nodes can serve as a QTest data column in indexFromNodes_data.
Q_DECLARE_METATYPE(std::vector<SolverIndex::Node>)

namespace {

// Lies far outside every index the fixtures use, including the out-of-range bounds -4 and 99, so
// it can never be mistaken for a real bound.
constexpr int kMissing = -1000;  // bound not given

// Keeps the caller's order, unlike sortedList, so the index tests can hand over unsorted or
// duplicated input unchanged; words pass through UTF-8, so "ÄB" becomes a multi-byte entry.
WordList listOf(const QStringList& words) {
    WordList list;
    for (const QString& w : words) list.append(w.toStdString());
    return list;
}

// Words sorted by byte, as the dictionary query delivers them.
WordList sortedList(std::vector<std::string> words) {
    // Sorts with std::string's operator<, giving the order the searches rely on; duplicates stay
    // in.
    std::sort(words.begin(), words.end());
    WordList list;
    for (const std::string& w : words) list.append(w);
    return list;
}

// "11A 12B" -> those letters on a board of Q (a letter no fixture word contains).
board::Letters boardOf(const QString& cells) {
    board::Letters letters;
    // Filling every cell first means unnamed cells can never extend a fixture word.
    letters.fill('Q');
    for (const QString& cell : cells.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The first two characters are the array index itself, e.g. "12B" sets letters[12] = 'B';
        // the third is the letter.
        letters[cell.left(2).toInt()] = cell.at(2).toLatin1();
    }
    return letters;
}

QStringList asLines(const std::vector<Loesung>& solutions) {
    QStringList lines;
    // Paths carry a trailing space after each cell, so the expected strings end in a space too.
    for (const Loesung& s : solutions) lines << s.wort + QLatin1Char('|') + s.pfad;
    return lines;
}

// German lower case and umlauts to capitals A..Z, as the dictionaries hold them; empty when the
// word has other characters or fewer than two letters.
std::string normalised(QString word, bool german) {
    // Upper-casing comes first so lower-case umlauts reach the replacements, e.g. "öl" -> "ÖL" ->
    // "OEL".
    word = word.toUpper();
    if (german) {
        word.replace(QStringLiteral("Ä"), QStringLiteral("AE"))
            .replace(QStringLiteral("Ö"), QStringLiteral("OE"))
            .replace(QStringLiteral("Ü"), QStringLiteral("UE"))
            .replace(QStringLiteral("ß"), QStringLiteral("SS"))
            .replace(QStringLiteral("ẞ"), QStringLiteral("SS"));
    }
    // The length is checked after the replacements, so "ü" becomes "UE" and is kept.
    if (word.size() < 2)
        return {};
    // For English no replacement runs, so any accented letter lands here and drops the word.
    for (QChar c : word) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return {};
    }
    return word.toStdString();
}

}  // namespace

// The binary searches, the reference walk and the fast solver that must match it exactly.
class SolverTest : public QObject {
    Q_OBJECT
  private slots:
    // The rows fix the contract: "anfang" returns the first entry in the range that starts with
    // the text, "wort" the first exact match, and -1 otherwise. Missing bounds mean the whole
    // list, bounds past the ends are clamped (-4..99 finds B at 3) and an inverted range finds
    // nothing. The empty prefix matches entry 0, while the empty word matches nothing. Comparison
    // is by byte, so "AB" < "Ab" < "a".
    void searches_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("von");
        QTest::addColumn<int>("bis");
        QTest::addColumn<int>("expected");
        const QStringList abc{"A", "AB", "ABC", "B"};
        const int m = kMissing;
        QTest::newRow("prefix AB") << "anfang" << abc << "AB" << m << m << 1;
        QTest::newRow("prefix AC") << "anfang" << abc << "AC" << m << m << -1;
        QTest::newRow("prefix A, first of three") << "anfang" << abc << "A" << m << m << 0;
        QTest::newRow("prefix B, last entry") << "anfang" << abc << "B" << m << m << 3;
        QTest::newRow("prefix C after all") << "anfang" << abc << "C" << m << m << -1;
        QTest::newRow("prefix longer than all") << "anfang" << abc << "ABCD" << m << m << -1;
        QTest::newRow("prefix empty") << "anfang" << abc << "" << m << m << 0;
        QTest::newRow("word ABC") << "wort" << abc << "ABC" << m << m << 2;
        QTest::newRow("word AB") << "wort" << abc << "AB" << m << m << 1;
        QTest::newRow("word A") << "wort" << abc << "A" << m << m << 0;
        QTest::newRow("word B") << "wort" << abc << "B" << m << m << 3;
        QTest::newRow("word AC") << "wort" << abc << "AC" << m << m << -1;
        QTest::newRow("word is only a prefix") << "wort" << abc << "ABCD" << m << m << -1;
        QTest::newRow("word empty") << "wort" << abc << "" << m << m << -1;
        QTest::newRow("prefix A from 1") << "anfang" << abc << "A" << 1 << m << 1;
        QTest::newRow("prefix A in 1..2") << "anfang" << abc << "A" << 1 << 2 << 1;
        QTest::newRow("prefix AB from 2") << "anfang" << abc << "AB" << 2 << m << 2;
        QTest::newRow("word B outside 0..2") << "wort" << abc << "B" << m << 2 << -1;
        QTest::newRow("word A outside 1..3") << "wort" << abc << "A" << 1 << 3 << -1;
        QTest::newRow("empty range 3..2") << "anfang" << abc << "A" << 3 << 2 << -1;
        QTest::newRow("empty range 1..0") << "wort" << abc << "A" << 1 << 0 << -1;
        QTest::newRow("empty range far apart") << "wort" << abc << "B" << 3 << 0 << -1;
        QTest::newRow("bounds beyond the list") << "anfang" << abc << "B" << -4 << 99 << 3;
        QTest::newRow("empty list prefix") << "anfang" << QStringList{} << "A" << m << m << -1;
        QTest::newRow("empty list word") << "wort" << QStringList{} << "A" << m << m << -1;
        const QStringList twice{"A", "A", "A", "B"};
        QTest::newRow("equal entries: first") << "wort" << twice << "A" << m << m << 0;
        QTest::newRow("equal entries from 1") << "wort" << twice << "A" << 1 << m << 1;
        const QStringList cases{"AB", "Ab", "a"};
        QTest::newRow("case-sensitive word") << "wort" << cases << "Ab" << m << m << 1;
        QTest::newRow("case-sensitive prefix") << "anfang" << cases << "AB" << m << m << 0;
        QTest::newRow("lower case after capitals") << "anfang" << cases << "a" << m << m << 2;
    }
    void searches() {
        QFETCH(QString, kind);
        QFETCH(QStringList, list);
        QFETCH(QString, text);
        QFETCH(int, von);
        QFETCH(int, bis);
        QFETCH(int, expected);
        const WordList liste = listOf(list);
        const std::string t = text.toStdString();
        // Turns the sentinel into std::nullopt, so the same rows cover both absent and given
        // bounds.
        const auto opt = [](int v) {
            return v == kMissing ? std::nullopt : std::optional<std::int32_t>(v);
        };
        // One table drives both searches, picked by the kind column.
        const std::int32_t got = kind == QLatin1String("anfang")
                                     ? anfang_suchen(liste, t, opt(von), opt(bis))
                                     : wort_suchen(liste, t, opt(von), opt(bis));
        QCOMPARE(got, expected);
    }

    // Against a plain scan for the first match, on a list full of shared prefixes and of equal
    // entries, for every text of up to four letters A..E and ranges inside the list.
    void searchesMatchAScan() {
        // A fixed seed keeps the random list and ranges the same on every run.
        RandomSource random;
        random.seed(7);
        std::vector<std::string> words;
        for (int n = 0; n < 1500; ++n) {
            // Words of one to five letters drawn from A..D over 1500 draws repeat often, giving
            // long runs of equal entries and shared prefixes; E never occurs, so texts containing
            // E test misses.
            std::string w(static_cast<std::size_t>(1 + random.below(5)), 'A');
            for (char& c : w) c = static_cast<char>('A' + random.below(4));
            words.push_back(w);
        }
        const WordList liste = sortedList(words);
        std::vector<std::string> texts{""};
        // Grows the vector while walking it breadth-first: each text shorter than four letters
        // gains five children, giving 1 + 5 + 25 + 125 + 625 = 781 texts, and the walk stops at
        // the first four-letter one.
        for (std::size_t i = 0; i < texts.size() && texts[i].size() < 4; ++i) {
            for (char c = 'A'; c <= 'E'; ++c) texts.push_back(texts[i] + c);
        }
        // Linear reference: the first k in von..bis inclusive whose entry equals the text, or
        // starts with it when whole is false.
        const auto scan = [&](const std::string& t, int von, int bis, bool whole) {
            for (int k = von; k <= bis; ++k) {
                const std::string_view e = liste[k];
                if (whole ? e == t : e.substr(0, t.size()) == t)
                    return k;
            }
            return -1;
        };
        int hits = 0;
        for (const std::string& t : texts) {
            for (int round = 0; round < 5; ++round) {
                int von = 0;
                int bis = liste.size() - 1;
                if (round > 0) {
                    // Round 0 covers the whole list; later rounds draw von in 0..size-1 and bis in
                    // von..size-1, so the range is never empty.
                    von = random.below(liste.size());
                    bis = von + random.below(liste.size() - von);
                }
                const int prefix = scan(t, von, bis, false);
                const int word = scan(t, von, bis, true);
                QCOMPARE(anfang_suchen(liste, t, von, bis), prefix);
                QCOMPARE(wort_suchen(liste, t, von, bis), word);
                hits += word >= 0;
            }
        }
        // Guards against a seed that yields almost no exact hits, which would let the comparisons
        // pass trivially.
        QVERIFY(hits > 100);
    }

    // Expected lines fix the solvers' order. Start cells are taken in index order, a word is
    // reported before its longer continuations, and neighbours of cell c are tried as c-1, c+1,
    // c-10, c+10, c-11, c+9, c+11, c-9. From 55 that gives 54 56 45 65 44 64 66 46. Cells 19 and
    // 20, or 39 and 30, are neighbours by index but not on the board. The same cell never appears
    // twice in one path.
    void boards_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QStringList>("expected");  // word|path in order
        QTest::newRow("A AB ABC along 11 12 13")
            << QStringList{"A", "AB", "ABC"} << "11A 12B 13C"
            << QStringList{"A|11 ", "AB|11 12 ", "ABC|11 12 13 "};
        QTest::newRow("last word of the list")
            << QStringList{"AB", "BA", "ZY"} << "55Z 66Y" << QStringList{"ZY|55 66 "};
        QTest::newRow("one word on two chains")
            << QStringList{"AB"} << "11A 12B 21B" << QStringList{"AB|11 12 ", "AB|11 21 "};
        QTest::newRow("neighbour order")
            << QStringList{"AB"} << "55A 44B 45B 46B 54B 56B 64B 65B 66B"
            << QStringList{"AB|55 54 ", "AB|55 56 ", "AB|55 45 ", "AB|55 65 ",
                           "AB|55 44 ", "AB|55 64 ", "AB|55 66 ", "AB|55 46 "};
        QTest::newRow("start cells in index order, word before its continuation")
            << QStringList{"A", "AB", "B", "BA"} << "12B 11A"
            << QStringList{"A|11 ", "AB|11 12 ", "B|12 ", "BA|12 11 "};
        QTest::newRow("no word on the board") << QStringList{"AB", "CD"} << "" << QStringList{};
        QTest::newRow("no cell twice") << QStringList{"ABA"} << "11A 12B" << QStringList{};
        QTest::newRow("same word both ways")
            << QStringList{"ABA"} << "11A 12B 13A" << QStringList{"ABA|11 12 13 ", "ABA|13 12 11 "};
        QTest::newRow("a prefix alone is no word")
            << QStringList{"ABC"} << "11A 12B 13C" << QStringList{"ABC|11 12 13 "};
        QTest::newRow("no wrap-around at the edges")
            << QStringList{"AB"} << "19A 20B 39A 30B" << QStringList{};
        QTest::newRow("edge and corner neighbours") << QStringList{"AB", "CD"} << "10A 20B 99C 88D"
                                                    << QStringList{"AB|10 20 ", "CD|99 88 "};
        QTest::newRow("entries with other characters are never traced")
            << QStringList{"A'B", "AB", "Ab", "ÄB", "ab"} << "11A 12B" << QStringList{"AB|11 12 "};
    }
    void boards() {
        QFETCH(QStringList, words);
        QFETCH(QString, cells);
        QFETCH(QStringList, expected);
        std::vector<std::string> raw;
        for (const QString& w : words) raw.push_back(w.toStdString());
        const WordList liste = sortedList(raw);
        const board::Letters brett = boardOf(cells);
        // Both solvers must give exactly the expected lines, so every fixture also checks the fast
        // solver against the reference walk.
        QCOMPARE(asLines(solveByReferenceWalk(brett, liste)), expected);
        QCOMPARE(asLines(findSolutions(brett, SolverIndex(liste)).all()), expected);
    }

    // A list that is not in order still gives the index every word (the searches cannot).
    void indexOfUnsortedList() {
        // Unsorted input is fine for the index but would break anfang_suchen and wort_suchen,
        // which need byte order.
        const WordList liste = listOf({"CD", "AB", "B"});
        const SolverIndex index(liste);
        QCOMPARE(index.wordCount(), 3);
        const SolutionList found = findSolutions(boardOf("11A 12B 13C 14D"), index);
        // Results follow start cells, not list order: AB starts at 11, B at 12 and CD at 13.
        QCOMPARE(asLines(found.all()), (QStringList{"AB|11 12 ", "B|12 ", "CD|13 14 "}));
    }

    // The index holds exactly the words of capitals A..Z, each once, whatever the list's order.
    void indexHoldsTheWords_data() {
        // Rows cover order, duplicates, characters outside A..Z, and endings shared between words,
        // which must not turn a shared tail such as "ES" into an extra word.
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("held");  // in byte order
        const QStringList abc{"A", "AB", "ABC", "B"};
        QTest::newRow("sorted") << abc << abc;
        QTest::newRow("unsorted") << QStringList{"B", "ABC", "A", "AB"} << abc;
        QTest::newRow("equal words count once")
            << QStringList{"AB", "AB", "B", "B"} << QStringList{"AB", "B"};
        QTest::newRow("other characters left out")
            << QStringList{"A'B", "AB", "Ab", "ÄB", "ab", "A B"} << QStringList{"AB"};
        QTest::newRow("word with other characters inside a prefix")
            << QStringList{"AB", "AB'C", "ABD", "AB-"} << QStringList{"AB", "ABD"};
        QTest::newRow("shared endings")
            << QStringList{"HAUS", "HAUSES", "LAUSEN", "MAUS", "MAUSES"}
            << QStringList{"HAUS", "HAUSES", "LAUSEN", "MAUS", "MAUSES"};
        QTest::newRow("ending shared with a longer word")
            << QStringList{"ES", "HAUSES", "SES"} << QStringList{"ES", "HAUSES", "SES"};
        QTest::newRow("no words") << QStringList{} << QStringList{};
    }
    void indexHoldsTheWords() {
        QFETCH(QStringList, list);
        QFETCH(QStringList, held);
        // Building from the whole list and adding word by word through the Builder must produce
        // identical node vectors, not just the same words.
        const SolverIndex index(listOf(list));
        // Handed over one at a time, as streamed from a file, the words give the same graph.
        SolverIndex::Builder builder;
        for (const QString& w : list) builder.add(w.toStdString());
        const SolverIndex streamed = builder.finish();
        QVERIFY(streamed.nodes() == index.nodes());
        QCOMPARE(streamed.wordCount(), index.wordCount());
        QStringList words;
        for (const std::string& w : index.words()) words << QString::fromStdString(w);
        QCOMPARE(words, held);
        QCOMPARE(index.wordCount(), held.size());
        // Checks membership for every listed entry and each of its prefixes, so a prefix such as
        // "AB" in "ABD" counts as a word only when listed itself.
        for (const QString& w : list) {
            QCOMPARE(index.contains(w.toStdString()), held.contains(w));
            // No prefix of a word is a word unless it was listed.
            for (qsizetype n = 1; n < w.size(); ++n) {
                QCOMPARE(index.contains(w.left(n).toStdString()), held.contains(w.left(n)));
            }
        }
    }

    // Nodes taken from a file are an index only when every child lies inside the nodes and,
    // but for the root's, before its parent, and no child is the root: a walk over them can
    // neither read outside nor go round in a circle.
    void indexFromNodes_data() {
        using Node = SolverIndex::Node;
        // The table shows a node as a pair: letter bits, possibly with kWordFlag, then the index
        // of its first child. A node with no letter bits has no children to check, which is why
        // the lone {0, 0} root passes.
        QTest::addColumn<std::vector<Node>>("nodes");
        QTest::addColumn<bool>("accepted");
        const SolverIndex built(listOf({"AB", "B", "BA", "XAB"}));
        QTest::newRow("as built") << built.nodes() << true;
        QTest::newRow("root only") << std::vector<Node>{{0, 0}} << true;
        QTest::newRow("no root") << std::vector<Node>{} << false;
        // One node claiming child 1 points past the end.
        QTest::newRow("root's child past the end") << std::vector<Node>{{1u << 0, 1}} << false;
        // Node 1 exists, but the root points back to itself.
        QTest::newRow("root's child the root") << std::vector<Node>{{1u << 0, 0}, {0, 0}} << false;
        // Node 1 points to node 2, after itself, which breaks the children-before-parents rule.
        QTest::newRow("child after its parent")
            << std::vector<Node>{{1u << 0, 1}, {1u << 1, 2}, {SolverIndex::kWordFlag, 0}} << false;
        // Node 1 naming itself as child would let a walk loop forever.
        QTest::newRow("child its own parent")
            << std::vector<Node>{{1u << 0, 1}, {1u << 0, 1}} << false;
        // A non-root node pointing to index 0 would lead the walk back to the root.
        QTest::newRow("a node's child the root")
            << std::vector<Node>{{1u << 0, 1}, {SolverIndex::kWordFlag | 1u << 0, 0}} << false;
        // A letter bit above the 26 letters is rejected even though it has no child.
        QTest::newRow("letter beyond Z") << std::vector<Node>{{1u << 27, 0}} << false;
    }
    void indexFromNodes() {
        QFETCH(std::vector<SolverIndex::Node>, nodes);
        QFETCH(bool, accepted);
        // The same second argument, 4, is passed for every row.
        const std::optional<SolverIndex> index = SolverIndex::fromNodes(nodes, 4);
        QCOMPARE(index.has_value(), accepted);
        // Only the built row has more than the root, so only it is checked for the original four
        // words.
        if (index && nodes.size() > 1)
            QCOMPARE(index->words(), (std::vector<std::string>{"AB", "B", "BA", "XAB"}));
    }

    // Words with the same ending share its nodes: two words of four letters that differ only in
    // the first need the root, the two first letters and one node per shared letter.
    void equalEndingsStoredOnce() {
        // Six nodes: the root, A, B, and one node each for X, Y and Z shared by both words.
        const SolverIndex index(listOf({"AXYZ", "BXYZ"}));
        QCOMPARE(index.nodeCount(), std::size_t{6});
        QCOMPARE(asLines(findSolutions(boardOf("11A 12X 13Y 14Z 41B 42X 43Y 44Z"), index).all()),
                 (QStringList{"AXYZ|11 12 13 14 ", "BXYZ|41 42 43 44 "}));
    }

    // Random lists full of shared prefixes and endings, sorted and shuffled: the index holds
    // exactly the distinct words of A..Z and nothing else.
    void indexMatchesRandomLists() {
        RandomSource random;
        random.seed(11);
        std::vector<std::string> words;
        // Up to seven letters from A..D over 3000 draws; about one word in twenty gets an
        // apostrophe at a random position and must be left out.
        for (int n = 0; n < 3000; ++n) {
            std::string w(static_cast<std::size_t>(1 + random.below(7)), 'A');
            for (char& c : w) c = static_cast<char>('A' + random.below(4));
            if (random.below(20) == 0)
                w[static_cast<std::size_t>(random.below(static_cast<int>(w.size())))] = '\'';
            words.push_back(w);
        }
        std::set<std::string> expected;
        for (const std::string& w : words) {
            // The expected set keeps each word that is all capitals, counting duplicates once.
            if (std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
                expected.insert(w);
        }
        const WordList shuffled = listOf([&] {
            QStringList list;
            for (const std::string& w : words) list << QString::fromStdString(w);
            return list;
        }());
        const WordList sorted = sortedList(words);
        // Generation order and sorted order must yield the same words, and each order's Builder
        // must match its own constructed index.
        for (const WordList* list : {&shuffled, &sorted}) {
            const SolverIndex index(*list);
            SolverIndex::Builder builder;
            for (std::int32_t k = 0; k < list->size(); ++k) builder.add((*list)[k]);
            QVERIFY(builder.finish().nodes() == index.nodes());
            const std::vector<std::string> held = index.words();
            QCOMPARE(std::set<std::string>(held.begin(), held.end()), expected);
            QCOMPARE(held.size(), expected.size());
            // Every text of up to four letters A..E: held exactly when listed.
            std::vector<std::string> texts{""};
            for (std::size_t i = 0; i < texts.size() && texts[i].size() < 4; ++i) {
                for (char c = 'A'; c <= 'E'; ++c) texts.push_back(texts[i] + c);
            }
            // Each of the 781 texts is held exactly when it is in the expected set; texts with E
            // or over-long prefixes must be absent.
            for (const std::string& t : texts) QCOMPARE(index.contains(t), expected.count(t) == 1);
        }
    }

    // Counts are 32-bit: a board of A with A..AAAAA has far more than 32767 chains.
    void manySolutions() {
        // An all-A board makes every chain of one to five distinct adjacent cells a solution, so
        // the count quickly exceeds any 16-bit limit.
        board::Letters brett;
        brett.fill('A');
        const WordList liste = listOf({"A", "AA", "AAA", "AAAA", "AAAAA"});
        const SolutionList fast = findSolutions(brett, SolverIndex(liste));
        // The count is printed on failure to show how far it fell short.
        QVERIFY2(fast.size() > 32767, qPrintable(QString::number(fast.size())));
        const std::vector<Loesung> reference = solveByReferenceWalk(brett, liste);
        QCOMPARE(static_cast<std::size_t>(fast.size()), reference.size());
        QCOMPARE(fast.all(), reference);
        // Words come before their continuations, so the last solution found is a five-cell chain.
        QCOMPARE(fast.cells(fast.size() - 1).size(), std::size_t{5});
    }

    // The fast solver against the reference walk on seeded boards of both languages, with a
    // generated list and with a sample of the system's word lists.
    void fastEqualsReference_data() {
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QString>("source");
        QTest::newRow("deutsch generated") << "deutsch"
                                           << "generated";
        QTest::newRow("english generated") << "english"
                                           << "generated";
        QTest::newRow("deutsch ngerman sample") << "deutsch"
                                                << "/usr/share/dict/ngerman";
        QTest::newRow("english british sample") << "english"
                                                << "/usr/share/dict/british-english";
    }
    void fastEqualsReference() {
        QFETCH(QString, sprache);
        QFETCH(QString, source);
        // The language picks both the letter table for generated words and the letter draws in
        // generateLetters.
        const bool german = sprache == QLatin1String("deutsch");
        std::vector<std::string> words;
        if (source == QLatin1String("generated")) {
            // Words drawn with the board's own letter frequencies, so many of them lie on a
            // board; some appear twice.
            RandomSource random;
            random.seed(99);
            const LetterTable& table = german ? kGermanLetters : kEnglishLetters;
            for (int n = 0; n < 4000; ++n) {
                std::string w;
                // Each length is one to seven letters; duplicates are left in, and sortedList
                // keeps them.
                const int length = 1 + random.below(7);
                while (static_cast<int>(w.size()) < length) {
                    // letterAt may yield no letter for a draw, in which case the loop simply draws
                    // again until the word is long enough.
                    if (auto c = letterAt(table, 100.0 * random.next() + 1.0))
                        w += *c;
                }
                words.push_back(w);
            }
        } else {
            QFile file(source);
            // Skipped rather than failed, since the test needs a file the system may not have.
            if (!file.open(QIODevice::ReadOnly))
                QSKIP("system word list not installed");
            std::set<std::string> unique;
            int line = 0;
            while (!file.atEnd()) {
                const QString word = QString::fromUtf8(file.readLine()).trimmed();
                // English entries that start with a capital are skipped before normalising; German
                // keeps them, since its nouns are capitalised.
                if (!german && !word.isEmpty() && word.at(0).isUpper())
                    continue;
                // Because the && short-circuits, line only counts valid words longer than four
                // letters, so every 40th such word is kept.
                const std::string w = normalised(word, german);
                // Every short word and a sample of the long ones.
                if (!w.empty() && (w.size() <= 4 || ++line % 40 == 0))
                    unique.insert(w);
            }
            // The set has already removed duplicates, so only the generated lists hold repeated
            // words.
            words.assign(unique.begin(), unique.end());
        }
        const WordList liste = sortedList(words);
        const SolverIndex index(liste);

        std::size_t total = 0;
        for (std::uint32_t seed = 1; seed <= 25; ++seed) {
            RandomSource random;
            random.seed(seed);
            board::Letters brett;
            brett.fill('A');
            // Boards start as all A and then get the seeded draws of the language, as in the game.
            generateLetters(sprache, brett, random);
            const std::vector<Loesung> reference = solveByReferenceWalk(brett, liste);
            const SolutionList fast = findSolutions(brett, index);
            QCOMPARE(fast.size(), static_cast<std::int32_t>(reference.size()));
            QCOMPARE(fast.all(), reference);
            total += reference.size();
        }
        qInfo("%s: %d words, %zu solutions on 25 boards", qPrintable(source), liste.size(), total);
        // At least twenty solutions per board on average, so the comparison cannot pass on nearly
        // empty results.
        QVERIFY(total > 25 * 20);
    }
};

QTEST_GUILESS_MAIN(SolverTest)
#include "test_solver.moc"
