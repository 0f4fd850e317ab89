/*
 * Tests typed entry of words in two layers. TypedEntryTest drives TypedEntry directly on a fixed
 * board: keys are uppercased, Ä, Ö, Ü and ß are matched by their two-letter board spelling, and
 * other characters are dropped. The entry keeps the neighbour chains that spell the text, up to
 * kMaxChains, with one of them chosen and switchable by cycle(). TypedTurnTest plays scripts of
 * clicks and key presses through a dealt Turn and checks the selection path, word field, feedback
 * pool, found words and points. It also checks when a letter key types and when it acts as the
 * check or clear shortcut.
 */
#include <QtTest>

#include "game/board_dealer.h"
#include "game/board_text.h"
#include "game/feedback.h"
#include "game/turn.h"
#include "game/typed_entry.h"
#include "game/word_list.h"
#include "game/word_trie.h"
#include "state/mdl_variable.h"
#include "state/random_source.h"
#include "support/several_tests.h"

namespace {

// Rows of ten from cell 10; Q fills the rest, X and P stand nowhere.
//   10..14 G R U E N      30..34 M A S S E      50..52 T O T      61 O      90..92 O E L
const QString kBoard =
    QStringLiteral("GRUENQQQQQ") + QStringLiteral("QQQQQQQQQQ") + QStringLiteral("MASSEQQQQQ") +
    QStringLiteral("QQQQQQQQQQ") + QStringLiteral("TOTQQQQQQQ") + QStringLiteral("QOQQQQQQQQ") +
    QStringLiteral("QQQQQQQQQQ") + QStringLiteral("QQQQQQQQQQ") + QStringLiteral("OELQQQQQQQ");
// Only these words count as right. T and O stand in several cells next to each other, so TO and
// TOT each have several chains.
const QStringList kWords{"GRUEN", "MASSE", "OEL", "TO", "TOT"};

// Turns a board text into letters and aborts the whole test run if fromText rejects the text, so a
// broken board constant cannot go unnoticed.
board::Letters lettersOf(const QString& text) {
    QString error;
    const std::optional<board::Letters> letters = board::fromText({text}, error);
    if (!letters)
        qFatal("bad board: %s", qPrintable(error));
    return *letters;
}

// Renders a chain as cell numbers separated by single spaces, e.g. {50, 61} becomes "50 61", and
// an empty chain as an empty string, to match the data columns.
QString joined(const std::vector<int>& cells) {
    QStringList parts;
    for (int cell : cells) parts.append(QString::number(cell));
    return parts.join(u' ');
}

// 1 right, 2 wrong, 3 repeat, 0 none.
int poolOf(const QString& message) {
    // Any other non-empty message yields -1, which matches no expected pool, so an unexpected text
    // fails the comparison.
    for (int art = 1; art <= 3; ++art) {
        if (feedback::pool(art).contains(message))
            return art;
    }
    return message.isEmpty() ? 0 : -1;
}

bool inWords(const QString& word) {
    return kWords.contains(word);
}

// The list and the index built from it are both function statics, created on the first call and
// shared by every Turn fixture after that.
const SolverIndex& wordIndex() {
    static const WordList list = [] {
        WordList words;
        for (const QString& word : kWords) words.append(word.toStdString());
        return words;
    }();
    static const SolverIndex index(list);
    return index;
}

}  // namespace

// The chains that spell a typed text: board spelling of umlauts, the choice among several chains,
// cycling and take-backs.
class TypedEntryTest : public QObject {
    Q_OBJECT
  private slots:
    // "<" takes back, ">" cycles; any other character is typed.
    void chains_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");   // the typed text afterwards
        QTest::addColumn<QString>("chain");  // the chosen chain
        QTest::addColumn<int>("count");      // chains that spell it
        QTest::newRow("plain word") << "GRUEN"
                                    << "GRUEN"
                                    << "10 11 12 13 14" << 1;
        QTest::newRow("lower case") << "gruen"
                                    << "GRUEN"
                                    << "10 11 12 13 14" << 1;
        QTest::newRow("Ü is UE") << "GRÜN"
                                 << "GRÜN"
                                 << "10 11 12 13 14" << 1;
        QTest::newRow("lower-case ü") << "grün"
                                      << "GRÜN"
                                      << "10 11 12 13 14" << 1;
        QTest::newRow("ß is SS") << "Maße"
                                 << "MAßE"
                                 << "30 31 32 33 34" << 1;
        QTest::newRow("Ö is OE") << "Öl"
                                 << "ÖL"
                                 << "90 91 92" << 1;
        QTest::newRow("backspace takes Ü back whole") << "GRÜ<"
                                                      << "GR"
                                                      << "10 11" << 1;
        QTest::newRow("backspace takes typed E only") << "GRUE<"
                                                      << "GRU"
                                                      << "10 11 12" << 1;
        // Once Ö is taken back, a lone O fits cells 51, 61 and 90, and the first one found is 51.
        QTest::newRow("backspace over Ö, then O alone") << "Ö<O"
                                                        << "O"
                                                        << "51" << 3;
        // Taking back the typed E of OE keeps the O the chain already used, 90, instead of
        // switching to 51.
        QTest::newRow("O after OE keeps the O of the chain") << "OE<"
                                                             << "O"
                                                             << "90" << 3;
        // T stands at 50 and 52 and O at 51 and 61, and each T touches each O. So four chains
        // spell TO: 50 51, 50 61, 52 51 and 52 61.
        QTest::newRow("ambiguous: first found") << "TO"
                                                << "TO"
                                                << "50 51" << 4;
        QTest::newRow("cycle to the next") << "TO>"
                                           << "TO"
                                           << "50 61" << 4;
        // Four cycles through four chains come back to the first.
        QTest::newRow("cycle round to the first") << "TO>>>>"
                                                  << "TO"
                                                  << "50 51" << 4;
        // The cycled chain ends at 61, and the only unused T beside it is 52. So TOT follows 50 61
        // 52 and still has four chains.
        QTest::newRow("typing on extends the cycled chain") << "TO>T"
                                                            << "TOT"
                                                            << "50 61 52" << 4;
        QTest::newRow("take-back keeps the cycled chain") << "TO>T<"
                                                          << "TO"
                                                          << "50 61" << 4;
        // X stands nowhere, so no chain spells GRX: the chain is empty and the count is 0, but the
        // text is kept as typed.
        QTest::newRow("not on the board") << "GRX"
                                          << "GRX"
                                          << "" << 0;
        QTest::newRow("back onto the board") << "GRX<"
                                             << "GR"
                                             << "10 11" << 1;
        QTest::newRow("letter found nowhere") << "P"
                                              << "P"
                                              << "" << 0;
        // Digits and signs are not typed at all, so the keys G1-R leave just GR.
        QTest::newRow("digits and signs refused") << "G1-R"
                                                  << "GR"
                                                  << "10 11" << 1;
        QTest::newRow("other accents refused") << "GéR"
                                               << "GR"
                                               << "10 11" << 1;
        // TOTO needs both T cells and both O cells, so each of the four chains holds 50, 51, 52
        // and 61 exactly once.
        QTest::newRow("a cell is not used twice") << "TOTO"
                                                  << "TOTO"
                                                  << "50 51 52 61" << 4;
        QTest::newRow("all taken back") << "TO<<"
                                        << ""
                                        << "" << 0;
        QTest::newRow("take-back with nothing typed") << "<"
                                                      << ""
                                                      << "" << 0;
    }
    void chains() {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, chain);
        QFETCH(int, count);
        const board::Letters letters = lettersOf(kBoard);
        TypedEntry entry(letters);
        // Replays the key string: < calls takeBack, > calls cycle, and every other character goes
        // to type().
        for (QChar key : keys) {
            if (key == u'<')
                entry.takeBack();
            else if (key == u'>')
                entry.cycle();
            else
                entry.type(key);
        }
        QCOMPARE(entry.text(), text);
        QCOMPARE(joined(entry.chain()), chain);
        QCOMPARE(entry.chainCount(), count);
        // onBoard() must agree with there being at least one chain.
        QCOMPARE(entry.onBoard(), count > 0);
        // Every chain offered spells the text along neighbours, each cell once.
        for (const std::vector<int>& found : entry.chains()) {
            QString spelt;
            for (std::size_t i = 0; i < found.size(); ++i) {
                // letters is indexed by cell number, so found[i] picks the board letter directly.
                // spelt collects the Latin-1 board spelling, e.g. GRUEN for a typed GRÜN, which
                // must equal spelling().
                spelt += QLatin1Char(letters[static_cast<std::size_t>(found[i])]);
                if (i > 0)
                    QVERIFY(board::areNeighbours(found[i - 1], found[i]));
                // Each cell appears exactly once in its chain.
                QCOMPARE(std::count(found.begin(), found.end(), found[i]), 1);
            }
            QCOMPARE(spelt.toLatin1(), entry.spelling());
        }
    }

    // A chain the player clicked becomes the typed text, so typing on extends it.
    void startFromClicks() {
        const board::Letters letters = lettersOf(kBoard);
        TypedEntry entry(letters);
        // Clicked cells 52 and 61 read TO. The T typed next can only go to 50, the other T beside
        // 61.
        entry.startFrom({52, 61});
        QCOMPARE(entry.text(), QStringLiteral("TO"));
        QCOMPARE(joined(entry.chain()), QStringLiteral("52 61"));
        entry.type(u'T');
        QCOMPARE(joined(entry.chain()), QStringLiteral("52 61 50"));
    }

    // A board of one letter has more chains than anyone could cycle through; the search keeps
    // a bounded number and stops.
    void boundedOnARepetitiveBoard() {
        // With ninety A's in every cell, twelve typed A's have far more neighbour paths than kept.
        // The count stops exactly at kMaxChains.
        const board::Letters letters = lettersOf(QString(90, QLatin1Char('A')));
        TypedEntry entry(letters);
        for (int i = 0; i < 12; ++i) entry.type(u'A');
        QCOMPARE(entry.chainCount(), TypedEntry::kMaxChains);
        // A last letter found nowhere: the search gives up within its step bound.
        entry.type(u'B');
        QVERIFY(!entry.onBoard());
        QVERIFY(entry.chain().empty());
    }
};

// Typed entry in a turn: the selection, the word field and its colour, the check, and which of
// typing and the shortcut keys a letter key serves.
class TypedTurnTest : public QObject {
    Q_OBJECT

    struct Fixture {
        mdl_variable state;
        RandomSource random;
        BoardDealer dealer;
        Turn turn{state, random, dealer};
        // Builds a one-player German turn of 0:30, with 80 (P) as the check key and 76 (L) as the
        // clear key, from a fixed random seed. It then opens the turn and fixes the next board to
        // kBoard before deal(), so the deal uses it. Finally it solves against wordIndex() and
        // ends the shuffle.
        Fixture() {
            random.fixSeed(4711);
            state.sprache = Language::deutsch;
            state.spieleranzahl = 1;
            state.rundenzahl = 1;
            state.zeitwahl = 0;
            state.minuten = 0;
            state.sekunden = 30;
            state.spieler[1] = {QStringLiteral("Anna"), QStringLiteral("0"), QString()};
            state.aktueller_spieler = 1;
            state.aktuelle_runde = 1;
            state.taste_pruefen = 80;
            state.taste_loeschen = 76;
            turn.open();
            dealer.fixNext(lettersOf(kBoard));
            turn.deal();
            turn.solve(wordIndex());
            turn.endShuffle();
        }
    };

    // Records what run() saw over a whole script: the last word-field text and whether it was off
    // the board, the pool of the last message, every found word in order, and the last points
    // text, which stays "0" until one arrives.
    struct Played {
        QString word;
        bool offBoard = false;
        int pool = 0;
        QStringList found;
        QString points = QStringLiteral("0");
    };

    // Steps: "c10" clicks a cell; "t:GRÜN" types letters; "^P" is Ctrl+P; "RET", "BS", "TAB",
    // "ESC" and "F1" press those keys.
    static Played run(Fixture& f, const QString& script) {
        Played played;
        // An outcome carries only some parts; any part it leaves unset keeps the value from an
        // earlier outcome.
        auto apply = [&](const Turn::Outcome& outcome) {
            if (outcome.word) {
                played.word = *outcome.word;
                played.offBoard = outcome.wordOffBoard;
            }
            if (outcome.message)
                played.pool = poolOf(*outcome.message);
            if (outcome.foundWord)
                played.found.append(*outcome.foundWord);
            if (outcome.points)
                played.points = *outcome.points;
        };
        for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
            if (step.startsWith(u'c')) {
                apply(f.turn.clickCell(step.mid(1).toInt()));
            } else if (step.startsWith(QStringLiteral("t:"))) {
                for (QChar c : step.mid(2)) {
                    const QChar upper = c.toUpper();
                    // Letters A to Z send their own code. Any other character, such as ü, ö or ß,
                    // is sent as 222, the code the virtual-key table gives the Ä key, with the
                    // character itself as text.
                    const int code = upper >= u'A' && upper <= u'Z' ? upper.unicode() : 222;
                    apply(f.turn.press({code, QString(c), false}, inWords));
                }
            } else if (step.startsWith(u'^')) {
                // For Ctrl+letter, the code is the letter and the text is the matching control
                // character, code minus 64; e.g. P (80) gives 16.
                const int code = step.at(1).unicode();
                apply(f.turn.press({code, QString(QChar(code - 64)), true}, inWords));
            } else {
                static const QHash<QString, int> codes{
                    {"RET", 13}, {"BS", 8}, {"TAB", 9}, {"ESC", 27}, {"F1", 112}};
                // An unknown step name aborts the run instead of being skipped.
                if (!codes.contains(step))
                    qFatal("bad step %s", qPrintable(step));
                const int code = codes.value(step);
                // F1 carries no text; the other named keys carry the control character they
                // produce.
                const QString text = code == 13   ? QStringLiteral("\r")
                                     : code == 8  ? QStringLiteral("\b")
                                     : code == 9  ? QStringLiteral("\t")
                                     : code == 27 ? QString(QChar(27))
                                                  : QString();
                apply(f.turn.press({code, text, false}, inWords));
            }
        }
        return played;
    }

  private slots:
    void keys_data() {
        QTest::addColumn<int>("checkKey");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("path");  // aktuelles_wort afterwards
        QTest::addColumn<QString>("word");  // the word field afterwards
        QTest::addColumn<bool>("offBoard");
        QTest::addColumn<int>("pool");
        QTest::addColumn<QStringList>("found");
        // GRÜN spells cells 10 to 14, since Ü takes the U and the E. aktuelles_wort lists each
        // cell followed by a space.
        QTest::newRow("typed umlaut word selects its chain")
            << 80 << "t:grün"
            << "10 11 12 13 14 "
            << "GRÜN" << false << 0 << QStringList{};
        QTest::newRow("Return checks the typed word") << 80 << "t:GRÜN RET"
                                                      << ""
                                                      << "" << false << 1 << QStringList{"GRUEN"};
        // ß is checked in its board spelling SS, so the found word is MASSE.
        QTest::newRow("ß typed, checked in board spelling")
            << 80 << "t:maße RET"
            << ""
            << "" << false << 1 << QStringList{"MASSE"};
        QTest::newRow("typed wrong word") << 80 << "t:GRU RET"
                                          << ""
                                          << "" << false << 2 << QStringList{};
        // The second TOT takes the same chain as the first, so it is a repeat and TOT is found
        // only once.
        QTest::newRow("same typed chain twice is a repeat")
            << 80 << "t:TOT RET t:TOT RET"
            << ""
            << "" << false << 3 << QStringList{"TOT"};
        // After TOT scores on its first chain, TO plus Tab switches chains and T completes a
        // different TOT. That counts as a new find, so the points reach 20.
        QTest::newRow("the other chain by Tab scores again")
            << 80 << "t:TOT RET t:TO TAB t:T RET"
            << ""
            << "" << false << 1 << QStringList{"TOT", "TOT"};
        // Off the board, the text stays in the word field marked offBoard, but no cells are
        // selected and no message comes.
        QTest::newRow("not on the board: shown gently, nothing selected")
            << 80 << "t:GRX"
            << ""
            << "GRX" << true << 0 << QStringList{};
        QTest::newRow("Return on a text not on the board changes nothing")
            << 80 << "t:GRX RET"
            << ""
            << "GRX" << true << 0 << QStringList{};
        QTest::newRow("Backspace over Ü") << 80 << "t:GRÜ BS"
                                          << "10 11 "
                                          << "GR" << false << 0 << QStringList{};
        // With nothing selected, P is a letter to type. P stands nowhere, so the text is off the
        // board.
        QTest::newRow("P with nothing selected is typed") << 80 << "t:P"
                                                          << ""
                                                          << "P" << true << 0 << QStringList{};
        // After clicks, the same P key acts as the check shortcut and scores the clicked GRUEN.
        QTest::newRow("P after clicks checks") << 80 << "c10 c11 c12 c13 c14 t:P"
                                               << ""
                                               << "" << false << 1 << QStringList{"GRUEN"};
        QTest::newRow("L while typing is typed") << 80 << "t:OE t:L"
                                                 << "90 91 92 "
                                                 << "OEL" << false << 0 << QStringList{};
        // L is the clear key, so after clicks it clears the selection instead of typing.
        QTest::newRow("L after clicks clears") << 80 << "c10 c11 t:L"
                                               << ""
                                               << "" << false << 0 << QStringList{};
        // Ctrl turns P into the shortcut even while typing, and öl is checked as OEL.
        QTest::newRow("Ctrl+P while typing checks") << 80 << "t:öl ^P"
                                                    << ""
                                                    << "" << false << 1 << QStringList{"OEL"};
        QTest::newRow("Ctrl+L while typing clears") << 80 << "t:GR ^L"
                                                    << ""
                                                    << "" << false << 0 << QStringList{};
        // With F1 (112) as the check key, a key that types nothing acts as the check even while
        // typing.
        QTest::newRow("a check key that is no letter acts while typing")
            << 112 << "t:GRÜN F1"
            << ""
            << "" << false << 1 << QStringList{"GRUEN"};
        // The same check on a text off the board leaves the text and scores nothing.
        QTest::newRow("a check key that is no letter leaves a text off the board")
            << 112 << "t:GRX F1"
            << ""
            << "GRX" << true << 0 << QStringList{};
        QTest::newRow("Ctrl+P leaves a text off the board") << 80 << "t:GRX ^P"
                                                            << ""
                                                            << "GRX" << true << 0 << QStringList{};
        // Typed letters after clicks extend the clicked chain: ÜN adds cells 12, 13 and 14.
        QTest::newRow("a letter after clicks extends the clicked chain")
            << 80 << "c10 c11 t:ÜN RET"
            << ""
            << "" << false << 1 << QStringList{"GRUEN"};
        // A click while typing ends typing and extends the typed chain by the clicked cell, so the
        // word field shows GRU.
        QTest::newRow("a click ends typing and acts on the typed chain")
            << 80 << "t:GR c12"
            << "10 11 12 "
            << "GRU" << false << 0 << QStringList{};
        // Backspace after clicks drops only the last clicked cell.
        QTest::newRow("Backspace after clicks takes back the last cell")
            << 80 << "c10 c11 BS"
            << "10 "
            << "G" << false << 0 << QStringList{};
        QTest::newRow("Escape clears the typing") << 80 << "t:GR ESC"
                                                  << ""
                                                  << "" << false << 0 << QStringList{};
        QTest::newRow("Return with nothing selected does nothing")
            << 80 << "RET"
            << ""
            << "" << false << 0 << QStringList{};
    }
    void keys() {
        QFETCH(int, checkKey);
        QFETCH(QString, script);
        QFETCH(QString, path);
        QFETCH(QString, word);
        QFETCH(bool, offBoard);
        QFETCH(int, pool);
        QFETCH(QStringList, found);
        Fixture f;
        f.state.taste_pruefen = checkKey;
        const Played played = run(f, script);
        QCOMPARE(f.state.aktuelles_wort, path);
        QCOMPARE(played.word, word);
        QCOMPARE(played.offBoard, offBoard);
        QCOMPARE(played.pool, pool);
        QCOMPARE(played.found, found);
        // Each found word is worth 10 points in this setup, so the points text must read 10 times
        // the number of found words.
        QCOMPARE(played.points, QString::number(10 * found.size()));
    }

    // The typed chain is selected as clicks select it: selected cells, and hints around the last.
    void looksAsClicked() {
        // A typed GRÜ covers cells 10 to 13, the same as four clicks, because Ü takes two cells.
        Fixture typed;
        run(typed, QStringLiteral("t:GRÜ"));
        Fixture clicked;
        run(clicked, QStringLiteral("c10 c11 c12 c13"));
        for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell)
            QCOMPARE(typed.turn.look(cell), clicked.turn.look(cell));
        QCOMPARE(typed.state.aktuelles_wort, clicked.state.aktuelles_wort);
    }

    // Once the turn is over no key types or checks.
    void nothingAfterTheTurn() {
        Fixture f;
        // 400 ticks are more than the 310 that a 0:30 clock takes to run out.
        for (int i = 0; i < 400; ++i) f.turn.clockTick();
        QVERIFY(f.turn.zug_beendet());
        const Played played = run(f, QStringLiteral("t:GRÜN RET"));
        QCOMPARE(played.word, QString());
        QCOMPARE(played.found, QStringList{});
        // typing() stays false, so none of the script's letters were taken.
        QVERIFY(!f.turn.typing());
    }
};

int main(int argc, char** argv) {
    // Runs both test classes from one main and returns the result of runTestClasses as the exit
    // code.
    return runTestClasses<TypedEntryTest, TypedTurnTest>(argc, argv);
}
#include "test_typed_entry.moc"
