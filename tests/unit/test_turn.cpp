/*
 * Unit tests drive a Turn through scripted clicks, keys and clock ticks on one fixed board,
 * checking each Outcome it reports and what it writes into the shared mdl_variable state. Fixture
 * builds a two-player game with a fixed random seed. Its play() must call open, deal (on a board
 * fixed in the dealer), solve and endShuffle in that order before any cell or key input. runScript
 * turns a space-separated script into calls on the turn and folds the Outcomes into one Played
 * summary. Three test classes cover play, the start and the end of a turn.
 */
#include <QSet>
#include <QtTest>

#include "game/board_dealer.h"
#include "game/board_number.h"
#include "game/board_text.h"
#include "game/feedback.h"
#include "game/turn.h"
#include "game/word_list.h"
#include "game/word_trie.h"
#include "state/mdl_variable.h"
#include "state/random_source.h"
#include "support/several_tests.h"

namespace {

// T O R in cells 10..12, O in 20, the rest Q. Solutions in solver order:
// 1 TO (10 11), 2 TOR (10 11 12), 3 TO (10 20), 4 ROT (12 11 10), 5 ROTO (12 11 10 20).
const QString kBoard =
    QStringLiteral("TORQQQQQQQ") + QStringLiteral("O") + QString(79, QLatin1Char('Q'));
// ZEBRA cannot be spelled on kBoard, which holds only T, O, R and Q, so the index holds one word
// with no solution.
const QStringList kWords{"ROT", "ROTO", "TO", "TOR", "ZEBRA"};

// The acceptance lookup handed to check and key accepts exactly kWords. A chain such as 10 21
// spells TQ and is refused.
bool inWords(const QString& word) {
    return kWords.contains(word);
}

// Both the list and the index are function-local statics: they are built on the first call and
// shared by every test afterwards.
const SolverIndex& wordIndex() {
    static const WordList list = [] {
        WordList words;
        for (const QString& word : kWords) words.append(word.toStdString());
        return words;
    }();
    static const SolverIndex index(list);
    return index;
}

// qFatal stops the whole run on text that does not parse, since every test here depends on kBoard
// being a valid board.
board::Letters lettersOf(const QString& text) {
    QString error;
    const std::optional<board::Letters> letters = board::fromText({text}, error);
    if (!letters)
        qFatal("bad board: %s", qPrintable(error));
    return *letters;
}

// Which pool a message comes from: 0 none, 1 right, 2 wrong, 3 already submitted.
int poolOf(const QString& message) {
    // Pools are searched from 1 to 3. A non-empty message found in none of them yields -1, which
    // matches no expected pool and fails the comparison.
    for (int art = 1; art <= 3; ++art) {
        if (feedback::pool(art).contains(message))
            return art;
    }
    return message.isEmpty() ? 0 : -1;
}

// A turn of Anna (40 points) in a game of Anna and Ben, one round of 0:30 unless set otherwise,
// keys P and L.
struct Fixture {
    // The turn is declared last because members are initialised in declaration order, and it is
    // built from state, random and dealer.
    mdl_variable state;
    RandomSource random;
    BoardDealer dealer;
    Turn turn{state, random, dealer};

    // The defaults give a 0:30 round. The fixed seed 4711 makes every random draw, such as the
    // shuffle show, repeat from run to run.
    explicit Fixture(int zeitwahl = 0, int minuten = 0, int sekunden = 30) {
        random.fixSeed(4711);
        state.sprache = Language::deutsch;
        state.spieleranzahl = 2;
        state.rundenzahl = 1;
        state.zeitwahl = zeitwahl;
        state.minuten = minuten;
        state.sekunden = sekunden;
        // Points are kept as text. Player 1 starts on "40", which the tests use as the base for
        // the 10 points per accepted word.
        state.spieler[1] = {QStringLiteral("Anna"), QStringLiteral("40"), QStringLiteral("2.jpg")};
        state.spieler[2] = {QStringLiteral("Ben"), QStringLiteral("0"), QStringLiteral("3.jpg")};
        state.aktueller_spieler = 1;
        state.aktuelle_runde = 1;
        // 80 and 76 are the character codes of P and L, which runScript sends for the steps "P"
        // and "L".
        state.taste_pruefen = 80;
        state.taste_loeschen = 76;
    }

    // Opens the turn on kBoard and ends the shuffle show, so the turn is in play.
    Turn::Outcome play() {
        // The board is fixed after open and before deal, so deal takes kBoard. solve must follow
        // deal so the solutions belong to the dealt letters.
        turn.open();
        dealer.fixNext(lettersOf(kBoard));
        turn.deal();
        turn.solve(wordIndex());
        return turn.endShuffle();
    }

    // Cells are scanned in ascending order and joined with single spaces and no trailing space,
    // e.g. "10 11". This is why sequences compares the result with the trimmed path.
    QString cellsLooking(CellLook look) const {
        QStringList cells;
        for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell) {
            if (turn.look(cell) == look)
                cells.append(QString::number(cell));
        }
        return cells.join(u' ');
    }
};

// What a script of player actions reported, summed over its steps.
struct Played {
    QString message;               // the message shown at the end
    QStringList found;             // words added to the found list
    QStringList marked;            // solution items marked
    QString points;                // the score shown at the end
    QString word;                  // the word field at the end
    bool feedbackStarted = false;  // the feedback display was started, counting from 0
};

// "c10" clicks cell 10, "B" checks, "R" clears, "P"/"L"/"Q" press that key.
Played runScript(Fixture& f, const QString& script, const QString& startPoints) {
    // points starts at startPoints, so it keeps that value when no step reports a score.
    Played played;
    played.points = startPoints;
    // SkipEmptyParts ignores repeated spaces; an empty script makes no call and returns the
    // starting values.
    for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
        Turn::Outcome outcome;
        // "c12" clicks cell 12. Any step that is not a click, "B" or "R" sends the code of its
        // first character as a key: "P" is 80, "Q" is 81, which the fixture binds to nothing.
        if (step.startsWith(u'c'))
            outcome = f.turn.clickCell(step.mid(1).toInt());
        else if (step == u"B")
            outcome = f.turn.check(inWords);
        else if (step == u"R")
            outcome = f.turn.clearSelection();
        else
            outcome = f.turn.key(step.at(0).unicode(), inWords);
        // Message, points and word keep only the last value reported. Found words and marked items
        // add up over all steps.
        if (outcome.message)
            played.message = *outcome.message;
        if (outcome.foundWord)
            played.found.append(*outcome.foundWord);
        // Marked solution items are appended in report order, so two scoring chains of TO give "1
        // 3".
        for (int item : outcome.markFound) played.marked.append(QString::number(item));
        if (outcome.points)
            played.points = *outcome.points;
        if (outcome.word)
            played.word = *outcome.word;
        // A started display counts from 0 again.
        if (outcome.feedback == Turn::Timer::Start)
            played.feedbackStarted = outcome.feedbackSeconds == QStringLiteral("0");
    }
    return played;
}

}  // namespace

// Selecting, taking back, refused clicks, checks by button and keys, and the score: what the
// turn reports to the board and keeps in the shared state.
class TurnPlayTest : public QObject {
    Q_OBJECT
  private slots:
    // Each accepted word adds 10 to the 40 points. red lists the solution items marked found. The
    // path is aktuelles_wort, written as cell numbers each followed by a space.
    void sequences_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("pool");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("red");
        QTest::addColumn<QString>("word");  // the word field afterwards
        QTest::addColumn<QString>("path");  // aktuelles_wort afterwards
        // 10 11 12 spells TOR, solution 2 in the order given above kBoard.
        QTest::newRow("right word by button") << "c10 c11 c12 B" << 1 << QStringList{"TOR"} << "50"
                                              << "2"
                                              << ""
                                              << "";
        // The reversed chain 12 11 10 spells ROT, solution 4, checked by the P key instead of the
        // button.
        QTest::newRow("right word by key P") << "c12 c11 c10 P" << 1 << QStringList{"ROT"} << "50"
                                             << "4"
                                             << ""
                                             << "";
        // The second check of the same chain comes from the already-submitted pool and adds
        // nothing, so the score stays at 50.
        QTest::newRow("same chain twice") << "c10 c11 B c10 c11 B" << 3 << QStringList{"TO"} << "50"
                                          << "1"
                                          << ""
                                          << "";
        // With the fixture's default rules, TO along 10 11 and along 10 20 are distinct solutions
        // 1 and 3, and both score: 40 + 10 + 10 = 60.
        QTest::newRow("same word along two chains")
            << "c10 c11 B c10 c20 B" << 1 << QStringList{"TO", "TO"} << "60"
            << "1 3"
            << ""
            << "";
        // Cell 21 holds Q, so the chain spells TQ, which the lookup refuses.
        QTest::newRow("wrong word") << "c10 c21 B" << 2 << QStringList{} << "40"
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("wrong word again is a repeat")
            << "c10 c21 B c10 c21 B" << 3 << QStringList{} << "40"
            << ""
            << ""
            << "";
        // Checking with nothing selected answers from the already-submitted pool.
        QTest::newRow("empty check") << "B" << 3 << QStringList{} << "40"
                                     << ""
                                     << ""
                                     << "";
        // L clears the selection without any message, so no feedback display starts.
        QTest::newRow("clear key") << "c10 c11 L" << 0 << QStringList{} << "40"
                                   << ""
                                   << ""
                                   << "";
        // Q has no binding: the selection, the word field and the path all stay as clicked.
        QTest::newRow("other key") << "c10 c11 Q" << 0 << QStringList{} << "40"
                                   << ""
                                   << "TO"
                                   << "10 11 ";
        QTest::newRow("reset button") << "c10 c11 R" << 0 << QStringList{} << "40"
                                      << ""
                                      << ""
                                      << "";
        // Clicking the last cell 12 again takes it back. The click on 30 is refused, and clicking
        // 10, already in the chain but not its end, changes nothing, leaving 10 11.
        QTest::newRow("take back, refused, earlier cell")
            << "c10 c11 c12 c12 c30 c10" << 0 << QStringList{} << "40"
            << ""
            << "TO"
            << "10 11 ";
        // After 12 is taken back, P checks the remaining TO, solution 1.
        QTest::newRow("take back then check")
            << "c10 c11 c12 c12 P" << 1 << QStringList{"TO"} << "50"
            << "1"
            << ""
            << "";
    }
    // Each row runs on a fresh Fixture, so no found word or feedback carries over from another
    // row.
    void sequences() {
        QFETCH(QString, script);
        QFETCH(int, pool);
        QFETCH(QStringList, found);
        QFETCH(QString, points);
        QFETCH(QString, red);
        QFETCH(QString, word);
        QFETCH(QString, path);
        Fixture f;
        f.play();
        const Played played = runScript(f, script, QStringLiteral("40"));
        QCOMPARE(poolOf(played.message), pool);
        QCOMPARE(played.found, found);
        QCOMPARE(played.points, points);
        QCOMPARE(played.marked.join(u' '), red);
        QCOMPARE(played.word, word);
        QCOMPARE(f.state.aktuelles_wort, path);
        // The cells drawn as selected must match the stored path exactly, so the board and the
        // state cannot drift apart.
        QCOMPARE(f.cellsLooking(CellLook::Selected), path.trimmed());
        // The feedback display starts from 0 exactly when a message came from one of the three
        // pools.
        QCOMPARE(played.feedbackStarted, pool != 0);
        // The stored points change only at the end of the turn.
        QCOMPARE(f.state.spieler[1].punkte, QStringLiteral("40"));
    }

    // An accepted word that is no solution still scores; the lookup decides, not the solutions.
    void acceptedOffTheSolutions() {
        Fixture f;
        f.play();
        runScript(f, "c10 c11 c12", "40");
        // This lookup accepts any text, so scoring follows the lookup alone.
        const Turn::Outcome outcome = f.turn.check([](const QString&) { return true; });
        QCOMPARE(outcome.foundWord.value_or(QString()), QStringLiteral("TOR"));
        QCOMPARE(outcome.points.value_or(QString()), QStringLiteral("50"));
        f.turn.clickCell(20);
        f.turn.clickCell(11);
        // 20 then 11 spells OO, which is no solution. It still scores (50 to 60), but it marks no
        // item, shows no message and leaves the feedback display as it was.
        const Turn::Outcome off = f.turn.check([](const QString&) { return true; });
        QCOMPARE(off.foundWord.value_or(QString()), QStringLiteral("OO"));
        QCOMPARE(off.points.value_or(QString()), QStringLiteral("60"));
        QVERIFY(off.markFound.empty());
        QVERIFY(!off.message);
        QCOMPARE(off.feedback, Turn::Timer::Keep);
    }

    // "Each word once": another chain of a found word is a repeat and scores nothing; off, it
    // scores again. A chain of another word still scores.
    void eachWordOnce_data() {
        // With once on, a second chain of a word already found is a repeat. A longer word such as
        // TOR still scores as a word of its own.
        QTest::addColumn<bool>("once");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("pool");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("marked");
        QTest::newRow("on: TO along a second chain")
            << true << "c10 c11 B c10 c20 B" << 3 << QStringList{"TO"} << "50"
            << "1";
        QTest::newRow("off: TO along a second chain")
            << false << "c10 c11 B c10 c20 B" << 1 << QStringList{"TO", "TO"} << "60"
            << "1 3";
        QTest::newRow("on: a longer word after it")
            << true << "c10 c11 B c10 c11 c12 B" << 1 << QStringList{"TO", "TOR"} << "60"
            << "1 2";
        QTest::newRow("on: the same chain again")
            << true << "c10 c11 B c10 c11 B" << 3 << QStringList{"TO"} << "50"
            << "1";
        QTest::newRow("on: a wrong word twice is no found word")
            << true << "c10 c21 B c10 c21 B" << 3 << QStringList{} << "40"
            << "";
    }
    void eachWordOnce() {
        QFETCH(bool, once);
        QFETCH(QString, script);
        QFETCH(int, pool);
        QFETCH(QStringList, found);
        QFETCH(QString, points);
        QFETCH(QString, marked);
        Fixture f;
        // The rule is set before play so that it is in force from the first check.
        f.state.eachWordOnce = once;
        f.play();
        const Played played = runScript(f, script, QStringLiteral("40"));
        QCOMPARE(poolOf(played.message), pool);
        QCOMPARE(played.found, found);
        QCOMPARE(played.points, points);
        QCOMPARE(played.marked.join(u' '), marked);
        // Every script ends with a check, which leaves no chain behind.
        QCOMPARE(f.state.aktuelles_wort, QString());
    }

    // The feedback display: five ticks after the last start clear the message.
    void feedbackTicks() {
        // After the wrong word, each feedback tick reports the seconds counted since the display
        // started: 1, 2, 3.
        Fixture f;
        f.play();
        runScript(f, "c10 c21 B", "40");
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(f.turn.feedbackTick().feedbackSeconds.value_or(QString()), QString::number(i));
        // A new check restarts the display, so the count of five ticks begins again from here.
        runScript(f, "c10 c11 B", "40");
        for (int i = 1; i <= 4; ++i) {
            const Turn::Outcome tick = f.turn.feedbackTick();
            QVERIFY(!tick.message);
            QCOMPARE(tick.feedback, Turn::Timer::Keep);
        }
        const Turn::Outcome fifth = f.turn.feedbackTick();
        QCOMPARE(fifth.message.value_or(QStringLiteral("<none>")), QString());
        QCOMPARE(fifth.feedback, Turn::Timer::Stop);
        QCOMPARE(fifth.feedbackSeconds.value_or(QString()), QStringLiteral("0"));
    }
};

// The start of a turn: what the board shows at load, the dealt board in brett, the solutions,
// and the shuffle show that never touches the real letters.
class TurnStartTest : public QObject {
    Q_OBJECT
  private slots:
    // The row with zeitwahl 6 is the "Freeplay!" choice. The other two rows set timed rounds of
    // 0:30 and 2:59.
    void opening_data() {
        QTest::addColumn<int>("zeitwahl");
        QTest::addColumn<int>("minuten");
        QTest::addColumn<int>("sekunden");
        QTest::addColumn<bool>("freeplay");
        QTest::newRow("0:30") << 0 << 0 << 30 << false;
        QTest::newRow("2:59") << 5 << 2 << 59 << false;
        QTest::newRow("Freeplay") << 6 << 0 << 30 << true;
    }
    void opening() {
        QFETCH(int, zeitwahl);
        QFETCH(int, minuten);
        QFETCH(int, sekunden);
        QFETCH(bool, freeplay);
        Fixture f(zeitwahl, minuten, sekunden);
        // A non-zero click count shows that open resets it.
        f.state.freeplay_klicks = 3;
        const Turn::Opening opening = f.turn.open();
        QCOMPARE(opening.name, QStringLiteral("Anna"));
        QCOMPARE(opening.round, QStringLiteral("1"));
        QCOMPARE(opening.points, QStringLiteral("40"));
        QCOMPARE(opening.picture, QStringLiteral("2.jpg"));
        QCOMPARE(opening.minuten, QString::number(minuten));
        QCOMPARE(opening.sekunden, QString::number(sekunden));
        QCOMPARE(opening.freeplay, freeplay);
        QCOMPARE(f.state.freeplay_klicks, 0);
        // For 0:30 the expected bar step is kBarWidth / 31 / 10. That spreads the bar over 310
        // clock ticks, the tick count at which the later tests see time run out.
        QVERIFY(qFuzzyCompare(f.state.balkenschritt,
                              TurnClock::kBarWidth / (minuten * 60 + sekunden + 1) / 10.0));
        QVERIFY(!f.turn.zug_beendet());
    }

    void dealSolveShuffle_data() {
        QTest::addColumn<int>("zeitwahl");
        QTest::addColumn<bool>("clockStarts");
        QTest::newRow("timed") << 0 << true;
        QTest::newRow("Freeplay") << 6 << false;
    }
    void dealSolveShuffle() {
        QFETCH(int, zeitwahl);
        QFETCH(bool, clockStarts);
        Fixture f(zeitwahl);
        f.turn.open();
        f.dealer.fixNext(lettersOf(kBoard));
        // The fixed board is set after open, exactly as play() does.
        QVERIFY(f.turn.deal().letters);
        // Cell 10 holds the first character of kBoard. brett is indexed by column and then row,
        // and holds each letter as text. Before the shuffle show, the shown letters equal the real
        // ones.
        for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell) {
            const QString letter(QLatin1Char(f.turn.letter(cell)));
            QCOMPARE(letter, kBoard.mid(cell - board::kFirstCell, 1));
            QCOMPARE(
                f.state.brett[std::size_t(board::columnOf(cell))][std::size_t(board::rowOf(cell))],
                letter);
            QCOMPARE(f.turn.shownLetter(cell), f.turn.letter(cell));
        }
        const SolutionList solutions = f.turn.solve(wordIndex());
        // Item 0 of loesungen is an empty entry. Items 1 to 5 are the chains in the solver order
        // listed above kBoard, each cell followed by a space.
        QCOMPARE(solutions.size(), 5);
        QCOMPARE(f.state.loesungen,
                 (QStringList{"", "10 11 ", "10 11 12 ", "10 20 ", "12 11 10 ", "12 11 10 20 "}));

        // The shuffle show changes what is shown, never the board.
        bool flickered = false;
        // Three passes are enough for at least one cell to show a different letter under the fixed
        // seed; only the shown letters change.
        for (int pass = 0; pass < 3; ++pass) {
            QVERIFY(f.turn.shuffle().letters);
            for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell) {
                flickered = flickered || f.turn.shownLetter(cell) != f.turn.letter(cell);
            }
        }
        QVERIFY(flickered);
        // A chain clicked while the letters flicker spells the board's real letters.
        runScript(f, "c10 c11 c12", "40");
        QCOMPARE(f.turn.selection().word(), QStringLiteral("TOR"));
        // The selection is cleared so that endShuffle starts from an empty board.
        f.turn.clearSelection();

        const Turn::Outcome end = f.turn.endShuffle();
        QVERIFY(end.letters);
        for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell)
            QCOMPARE(f.turn.shownLetter(cell), f.turn.letter(cell));
        // Only a timed round starts the clock when the shuffle show ends.
        QCOMPARE(end.clock, clockStarts ? Turn::Timer::Start : Turn::Timer::Keep);
    }

    // The remaining time in large digits: "M:SS" at the start and after each second step, red
    // from 0:05 on; none in "Freeplay!" mode.
    void countdown_data() {
        // The clock ticks ten times a second. For 0:30, 9 ticks still show 0:30, 10 show 0:29, 240
        // show 0:06, and 250 show 0:05, the first red value. After 309 ticks 30.9 seconds have
        // passed and the display shows 0:00. The last row starts at 0:59, and 540 ticks leave
        // "0:05" with two second digits.
        QTest::addColumn<int>("zeitwahl");
        QTest::addColumn<int>("minuten");
        QTest::addColumn<int>("sekunden");
        QTest::addColumn<int>("ticks");  // clock ticks before looking; 0: the opening
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("urgent");
        QTest::newRow("0:30 at the start") << 0 << 0 << 30 << 0 << "0:30" << false;
        QTest::newRow("0:30, nine tenths later") << 0 << 0 << 30 << 9 << "0:30" << false;
        QTest::newRow("0:30, one second later") << 0 << 0 << 30 << 10 << "0:29" << false;
        QTest::newRow("0:06 is white") << 0 << 0 << 30 << 240 << "0:06" << false;
        QTest::newRow("0:05 is red") << 0 << 0 << 30 << 250 << "0:05" << true;
        QTest::newRow("0:00 is red") << 0 << 0 << 30 << 309 << "0:00" << true;
        QTest::newRow("1:29 at the start") << 2 << 1 << 29 << 0 << "1:29" << false;
        QTest::newRow("1:29, thirty seconds later") << 2 << 1 << 29 << 300 << "0:59" << false;
        QTest::newRow("2:59, one second later") << 5 << 2 << 59 << 10 << "2:58" << false;
        QTest::newRow("1:00 shows its seconds with two digits")
            << 1 << 0 << 59 << 540 << "0:05" << true;
    }
    void countdown() {
        QFETCH(int, zeitwahl);
        QFETCH(int, minuten);
        QFETCH(int, sekunden);
        QFETCH(int, ticks);
        QFETCH(QString, text);
        QFETCH(bool, urgent);
        Fixture f(zeitwahl, minuten, sekunden);
        const Turn::Opening opening = f.turn.open();
        QVERIFY(opening.countdown);
        // With 0 ticks the loop never runs, and the opening's countdown is checked.
        std::optional<Turn::Countdown> shown = opening.countdown;
        f.dealer.fixNext(lettersOf(kBoard));
        f.turn.deal();
        // No solve is needed: endShuffle alone starts the clock that clockTick advances.
        f.turn.endShuffle();
        for (int tick = 0; tick < ticks; ++tick) {
            const Turn::Outcome outcome = f.turn.clockTick();
            QVERIFY(outcome.countdown);
            shown = outcome.countdown;
        }
        QCOMPARE(shown->text, text);
        QCOMPARE(shown->urgent, urgent);
    }

    // In "Freeplay!" mode open reports no countdown. In a timed 0:30 round, ticks 1 to 309 leave
    // the bar's visibility unreported, and the 310th hides it.
    void countdownHiddenWithTheBar() {
        Fixture freeplay(limits::kFreeplay);
        QVERIFY(!freeplay.turn.open().countdown);
        Fixture timed;
        timed.play();
        for (int tick = 1; tick < 310; ++tick)
            QVERIFY(!timed.turn.clockTick().barVisible.has_value());
        const Turn::Outcome up = timed.turn.clockTick();
        QCOMPARE(up.barVisible.value_or(true), false);
    }

    // A chosen number deals its board and then the following numbers; without one each board
    // gets a fresh five-digit number whose letters deal it again.
    void boardNumbers_data() {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("German, number 48213") << int(Language::deutsch) << true;
        QTest::newRow("English, number 48213") << int(Language::english) << true;
        QTest::newRow("German, random") << int(Language::deutsch) << false;
    }
    void boardNumbers() {
        QFETCH(int, sprache);
        QFETCH(bool, chosen);
        mdl_variable state;
        RandomSource random;
        BoardDealer dealer;
        state.sprache = Language(sprache);
        state.spieleranzahl = 1;
        state.rundenzahl = 3;
        state.aktueller_spieler = 1;
        state.aktuelle_runde = 1;
        // With a chosen number the first board is 48213. Without one, each board draws its own
        // number.
        state.startGame(0, 3, {QStringLiteral("Anna")},
                        GameRules{chosen ? std::optional<std::uint32_t>(48213) : std::nullopt});
        std::vector<std::uint32_t> numbers;
        for (int board = 0; board < 3; ++board) {
            // Each board gets a new Turn on the same state, dealer and random source, as
            // successive turns of one game would.
            Turn turn(state, random, dealer);
            turn.open();
            turn.deal();
            numbers.push_back(turn.boardNumber());
            QCOMPARE(state.boardNumber, turn.boardNumber());
            // The dealt letters are exactly the letters that board_number derives from the
            // language and the board number.
            QCOMPARE(board::toText(turn.letters()), board::toText(board_number::lettersOfBoard(
                                                        state.sprache, turn.boardNumber())));
            if (!chosen) {
                QVERIFY(turn.boardNumber() >= 10000 && turn.boardNumber() <= 99999);
            }
        }
        if (chosen) {
            QCOMPARE(numbers, (std::vector<std::uint32_t>{48213, 48214, 48215}));
        } else {
            // This passes unless all three numbers are equal.
            QVERIFY(numbers[0] != numbers[1] || numbers[1] != numbers[2]);
        }
    }

    // A fixed board is dealt once; the next board follows its number again.
    void fixedBoardOnlyOnce() {
        // fixNext applies only to the next deal. The deal after it goes back to the board given by
        // its number.
        BoardDealer dealer;
        dealer.fixNext(lettersOf(kBoard));
        board::Letters first{};
        dealer.deal(Language::deutsch, 1, first);
        QCOMPARE(board::toText(first), board::toText(lettersOf(kBoard)));
        // second starts as a copy of first, so a difference shows that the deal overwrote it.
        board::Letters second = first;
        dealer.deal(Language::deutsch, 1, second);
        QVERIFY(board::toText(second) != board::toText(first));
        QCOMPARE(board::toText(second),
                 board::toText(board_number::lettersOfBoard(Language::deutsch, 1)));
        for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell)
            QVERIFY(second[std::size_t(cell)] >= 'A' && second[std::size_t(cell)] <= 'Z');
    }
};

// The end of a turn: time-up with points and the next player, the two-click "Freeplay!" end,
// and the drawing of a solution on the locked board.
class TurnEndTest : public QObject {
    Q_OBJECT
  private slots:
    // With one round, player 1 hands over to Ben in round 1. Player 2 ends the last round: the
    // turn passes to player 1 of round 2, and the game is over.
    void timeUp_data() {
        QTest::addColumn<int>("currentPlayer");
        QTest::addColumn<int>("nextPlayer");
        QTest::addColumn<int>("nextRound");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("vorbei");
        QTest::newRow("first player") << 1 << 2 << 1 << "Nächster Spieler: Ben" << false;
        QTest::newRow("last player of the last round") << 2 << 1 << 2 << "Zur Siegerehrung" << true;
    }
    void timeUp() {
        QFETCH(int, currentPlayer);
        QFETCH(int, nextPlayer);
        QFETCH(int, nextRound);
        QFETCH(QString, caption);
        QFETCH(bool, vorbei);
        Fixture f;
        f.state.aktueller_spieler = currentPlayer;
        f.state.spieler[std::size_t(currentPlayer)].punkte = QStringLiteral("40");
        f.play();
        // TOR is checked for 50 points, then 10 11 is left as an unchecked chain.
        runScript(f, "c10 c11 c12 B c10 c11", "40");
        // Ticks 1 to 309 keep the clock running with a non-negative bar width. Tick 310 ends the
        // turn.
        for (int tick = 1; tick < 310; ++tick) {
            const Turn::Outcome outcome = f.turn.clockTick();
            QVERIFY2(outcome.clock == Turn::Timer::Keep, qPrintable(QString::number(tick)));
            QVERIFY(outcome.barWidth && *outcome.barWidth >= 0.0);
        }
        const Turn::Outcome up = f.turn.clockTick();
        QCOMPARE(up.minuten.value_or(QString()), QStringLiteral("0"));
        QCOMPARE(up.sekunden.value_or(QString()), QStringLiteral("0"));
        QCOMPARE(up.clock, Turn::Timer::Stop);
        QCOMPARE(up.barVisible.value_or(true), false);
        QCOMPARE(up.nextPlayerVisible.value_or(false), true);
        QCOMPARE(up.nextPlayerCaption.value_or(QString()), caption);
        QVERIFY(up.showSolutions);
        QCOMPARE(up.playButtons.value_or(true), false);
        QVERIFY(up.looks);
        QCOMPARE(up.boardCaption.value_or(QString()),
                 QStringLiteral("Brett-Nr. %1").arg(f.turn.boardNumber()));
        QCOMPARE(up.worksheetButton.value_or(false), true);
        QVERIFY(f.turn.zug_beendet());
        QCOMPARE(f.turn.spiel_vorbei(), vorbei);
        // The points went to the player who played, before the advance.
        QCOMPARE(f.state.spieler[std::size_t(currentPlayer)].punkte, QStringLiteral("50"));
        QCOMPARE(f.state.aktueller_spieler, nextPlayer);
        QCOMPARE(f.state.aktuelle_runde, nextRound);
        // Every cell at rest; the word being built stays.
        QCOMPARE(f.cellsLooking(CellLook::Free).count(u' ') + 1, 90);
        QCOMPARE(f.state.aktuelles_wort, QStringLiteral("10 11 "));

        // The locked board ignores cells and keys; the clock has finished.
        QVERIFY(!f.turn.clickCell(12).looks);
        // P and L are refused: no points and no cleared word field.
        QVERIFY(!f.turn.key(80, inWords).points);
        QVERIFY(!f.turn.key(76, inWords).word);
        QCOMPARE(f.state.aktuelles_wort, QStringLiteral("10 11 "));
        QCOMPARE(f.state.gepruefte_woerter.size(), 2);
        // Once the clock has stopped, a tick reports no bar width, and the player does not advance
        // a second time.
        QVERIFY(!f.turn.clockTick().barWidth);
        QCOMPARE(f.state.aktueller_spieler, nextPlayer);
    }

    // The first click ends the turn without points; later clicks ask; the confirmation empties
    // the turn's lists.
    void freeplayEnd() {
        // The first endFreeplay ends the turn and shows the solutions but stores no points. The
        // points from TOR stay unstored, and player and round stay as they were.
        Fixture f(limits::kFreeplay);
        f.play();
        runScript(f, "c10 c11 c12 B c10", "40");
        QVERIFY(!f.turn.clockTick().barWidth);  // no clock in "Freeplay!" mode

        const Turn::Outcome first = f.turn.endFreeplay();
        QVERIFY(!first.askFreeplayEnd);
        QVERIFY(first.showSolutions);
        QCOMPARE(first.nextPlayerVisible.value_or(true), false);
        QCOMPARE(first.playButtons.value_or(true), false);
        QVERIFY(first.boardCaption);
        QCOMPARE(first.worksheetButton.value_or(false), true);
        QVERIFY(f.turn.zug_beendet());
        QCOMPARE(f.state.freeplay_klicks, 1);
        QCOMPARE(f.state.spieler[1].punkte, QStringLiteral("40"));
        QCOMPARE(f.state.aktueller_spieler, 1);
        QCOMPARE(f.state.aktuelle_runde, 1);

        // Each later click only asks and keeps the five solutions.
        for (int again = 0; again < 2; ++again) {
            const Turn::Outcome ask = f.turn.endFreeplay();
            QVERIFY(ask.askFreeplayEnd);
            QVERIFY(!ask.showSolutions && !ask.leaveToMenu);
            QCOMPARE(f.state.loesungen_anzahl(), 5);
        }
        // Confirming leaves for the menu and resets the solutions and checked words to a single
        // empty entry; the stored points stay 40.
        QVERIFY(f.turn.confirmFreeplayEnd().leaveToMenu);
        QCOMPARE(f.state.loesungen, QStringList{QString()});
        QCOMPARE(f.state.gepruefte_woerter, QStringList{QString()});
        QCOMPARE(f.state.aktuelles_wort, QString());
        QCOMPARE(f.state.spieler[1].punkte, QStringLiteral("40"));
    }

    // A pressed solution is drawn one cell per tick from a cleared board; a new press starts
    // again; items that do not exist change nothing.
    void reveal() {
        Fixture f;
        f.play();
        // An unchecked chain is left on the board to show that a reveal clears it.
        runScript(f, "c30 c31", "40");
        // 310 ticks run the 0:30 clock out, so the board is locked before any solution is shown.
        for (int tick = 0; tick < 310; ++tick) f.turn.clockTick();
        QVERIFY(f.turn.zug_beendet());

        // Pressing a solution clears the selected cells. Each revealTick adds one cell in chain
        // order 12, 11, 10, 20, listed here in ascending order.
        const Turn::Outcome pressed = f.turn.showSolution(5);  // ROTO: 12 11 10 20
        QCOMPARE(pressed.reveal, Turn::Timer::Start);
        QCOMPARE(f.cellsLooking(CellLook::Selected), QString());
        for (const char* cells : {"12", "11 12", "10 11 12", "10 11 12 20"}) {
            QVERIFY(f.turn.revealTick().looks);
            QCOMPARE(f.cellsLooking(CellLook::Selected), QLatin1String(cells));
        }
        // The tick after the last cell stops the reveal timer.
        QCOMPARE(f.turn.revealTick().reveal, Turn::Timer::Stop);
        QCOMPARE(f.cellsLooking(CellLook::Selected), QStringLiteral("10 11 12 20"));

        // A new press during a drawing clears the board and starts the new chain from its first
        // cell.
        f.turn.showSolution(4);  // ROT: 12 11 10
        f.turn.revealTick();
        f.turn.showSolution(3);  // TO: 10 20
        QCOMPARE(f.cellsLooking(CellLook::Selected), QString());
        f.turn.revealTick();
        f.turn.revealTick();
        QCOMPARE(f.cellsLooking(CellLook::Selected), QStringLiteral("10 20"));

        // Items outside 1 to 5 report no looks, leave the reveal timer as it is, and leave the
        // drawing at 10 20.
        for (int item : {0, 6, -1}) {
            const Turn::Outcome none = f.turn.showSolution(item);
            QVERIFY(!none.looks);
            QCOMPARE(none.reveal, Turn::Timer::Keep);
        }
        QCOMPARE(f.cellsLooking(CellLook::Selected), QStringLiteral("10 20"));
    }
};

// All three test classes run in one process on the same command-line arguments.
int main(int argc, char** argv) {
    return runTestClasses<TurnPlayTest, TurnStartTest, TurnEndTest>(argc, argv);
}
#include "test_turn.moc"
