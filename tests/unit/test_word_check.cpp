/*
 * Unit tests that drive WordCheck through scripted turns on a fixed two-player board and compare
 * the outcome letters, message flags, marked solution indices, running score and submitted list
 * against expected strings. Each data row's checks run in order on one WordCheck, so rows test how
 * earlier checks affect later ones. Further tests cover the award table, the keyAction mapping of
 * shortcut codes, the random feedback pools, and the FeedbackPeriod countdown. main runs the three
 * test classes in sequence.
 */
#include <QSet>
#include <QtTest>

#include "game/feedback.h"
#include "game/word_check.h"
#include "state/mdl_variable.h"
#include "state/random_source.h"
#include "support/several_tests.h"

namespace {

// A player table with two players and a board whose solutions are AB along 11 12 and along
// 13 12, and ABC along 11 12 23.
mdl_variable fixtureState(const QString& startPoints) {
    // Player 1 is the current player, and points are kept as strings. startPoints lets a row begin
    // from any score, while player 2's fixed "7" shows whether anything leaks to the other player.
    mdl_variable state;
    state.spieleranzahl = 2;
    state.aktueller_spieler = 1;
    state.spieler[1] = {QStringLiteral("Anna"), startPoints, QStringLiteral("0.jpg")};
    state.spieler[2] = {QStringLiteral("Ben"), QStringLiteral("7"), QStringLiteral("1.jpg")};
    // Entry 0 is empty, so solution indices start at 1. Each path is field numbers with a trailing
    // space, the same form the tests assign to aktuelles_wort.
    state.loesungen = QStringList{QString(), QStringLiteral("11 12 "), QStringLiteral("13 12 "),
                                  QStringLiteral("11 12 23 ")};
    return state;
}

// Used as the dictionary predicate for check. AQ is missing, so it is judged wrong. X is accepted
// although no solution chain spells it.
bool inFixtureDictionary(const QString& word) {
    static const QSet<QString> words{QStringLiteral("AB"), QStringLiteral("ABC"),
                                     QStringLiteral("X")};
    return words.contains(word);
}

}  // namespace

// The three outcomes of a check, duplicates judged by chain, and the score.
class WordCheckTest : public QObject {
    Q_OBJECT
  private slots:
    void sequences_data() {
        QTest::addColumn<QString>("startPoints");
        QTest::addColumn<QStringList>("checks");  // "path|word" in order
        QTest::addColumn<QString>("outcomes");    // R right, W wrong, S already submitted
        QTest::addColumn<QString>("feedback");    // y: a message is shown, n: none
        QTest::addColumn<QString>("marked");      // solution entries marked, over all checks
        QTest::addColumn<QString>("points");
        // gepruefte_woerter starts with one empty entry and each check appends one more: the path
        // on a first check, and an empty string on a repeat or an empty selection.
        QTest::addColumn<QStringList>("submitted");  // gepruefte_woerter afterwards
        // An empty selection counts as already submitted. It still shows a message, scores nothing
        // and appends an empty entry.
        QTest::newRow("empty selection") << "0" << QStringList{"|"} << "S"
                                         << "y"
                                         << ""
                                         << "0" << QStringList{"", ""};
        QTest::newRow("right word on a solution chain") << "0" << QStringList{"11 12 |AB"} << "R"
                                                        << "y"
                                                        << "1"
                                                        << "10" << QStringList{"", "11 12 "};
        // The second identical check is a repeat, so it awards 0 and marks nothing; the total
        // stays 0 + 10 = 10.
        QTest::newRow("same chain twice scores once")
            << "0" << QStringList{"11 12 |AB", "11 12 |AB"} << "RS"
            << "yy"
            << "1"
            << "10" << QStringList{"", "11 12 ", ""};
        QTest::newRow("wrong word, then the same chain is a repeat")
            << "0" << QStringList{"11 21 |AQ", "11 21 |AQ"} << "WS"
            << "yy"
            << ""
            << "0" << QStringList{"", "11 21 ", ""};
        // Duplicates are judged by path, not by word. AB along 13 12 marks solution 2 after 11 12
        // marked 1, giving 0 + 10 + 10 = 20.
        QTest::newRow("same word along two chains scores twice")
            << "0" << QStringList{"11 12 |AB", "13 12 |AB"} << "RR"
            << "yy"
            << "1 2"
            << "20" << QStringList{"", "11 12 ", "13 12 "};
        // A dictionary word on no solution chain still scores, 40 + 10 = 50, but it marks nothing
        // and shows no message.
        QTest::newRow("accepted word off the solutions: scored, no message")
            << "40" << QStringList{"50 |X"} << "R"
            << "n"
            << ""
            << "50" << QStringList{"", "50 "};
        // Trace: ABC marks 3 (120 to 130), the empty selection is a repeat, AQ is wrong, ABC again
        // is a repeat, and AB marks 1 (130 to 140).
        QTest::newRow("mixed turn")
            << "120" << QStringList{"11 12 23 |ABC", "|", "11 21 |AQ", "11 12 23 |ABC", "11 12 |AB"}
            << "RSWSR"
            << "yyyyy"
            << "3 1"
            << "140" << QStringList{"", "11 12 23 ", "", "11 21 ", "", "11 12 "};
    }
    void sequences() {
        QFETCH(QString, startPoints);
        QFETCH(QStringList, checks);
        QFETCH(QString, outcomes);
        QFETCH(QString, feedback);
        QFETCH(QString, marked);
        QFETCH(QString, points);
        QFETCH(QStringList, submitted);
        mdl_variable state = fixtureState(startPoints);
        WordCheck check(state);
        QString gotOutcomes, gotFeedback;
        QStringList gotMarked;
        for (const QString& step : checks) {
            // The part before '|' becomes the selected path, and the part after it is the word
            // passed to check.
            state.aktuelles_wort = step.section(QLatin1Char('|'), 0, 0);
            const WordCheck::Result result =
                check.check(step.section(QLatin1Char('|'), 1), inFixtureDictionary);
            switch (result.outcome) {
                case WordCheck::Outcome::Right:
                    gotOutcomes += u'R';
                    break;
                case WordCheck::Outcome::Wrong:
                    gotOutcomes += u'W';
                    break;
                case WordCheck::Outcome::Repeated:
                    gotOutcomes += u'S';
                    break;
            }
            gotFeedback += result.feedback ? u'y' : u'n';
            for (int k : result.solutions) gotMarked.append(QString::number(k));
            // In these rows a Right check awards 10 and every other outcome awards 0.
            QCOMPARE(result.award, result.outcome == WordCheck::Outcome::Right ? 10 : 0);
        }
        QCOMPARE(gotOutcomes, outcomes);
        QCOMPARE(gotFeedback, feedback);
        QCOMPARE(gotMarked.join(u' '), marked);
        // punkte() reports the start score plus all awards as a string, without storing it.
        QCOMPARE(check.punkte(), points);
        // The count includes repeats and empty selections, one per check.
        QCOMPARE(check.gepruefte_anzahl(), checks.size());
        QCOMPARE(state.gepruefte_woerter, submitted);
        // The stored points change only through punktevergabe.
        QCOMPARE(state.spieler[1].punkte, startPoints);
    }

    // Left-overs of a longer list must not make a new chain look submitted.
    void newEntryStartsEmpty() {
        mdl_variable state = fixtureState("0");
        // This list is filled before WordCheck is constructed.
        state.gepruefte_woerter = QStringList{QString(), QStringLiteral("11 12 ")};
        WordCheck check(state);
        state.aktuelles_wort = QStringLiteral("11 12 ");
        // A prefilled entry with the same path must not turn this first check into a repeat.
        QCOMPARE(check.check(QStringLiteral("AB"), inFixtureDictionary).outcome,
                 WordCheck::Outcome::Right);
    }

    // Points go to the current player only, as shown, and the tier is reset by every check.
    void punktevergabeStoresShownPoints() {
        mdl_variable state = fixtureState("30");
        WordCheck check(state);
        state.punktestufe = 3;
        state.aktuelles_wort = QStringLiteral("11 12 ");
        // Tier 3 awards 10 according to the award table, so the shown score is 30 + 10 = 40.
        check.check(QStringLiteral("AB"), inFixtureDictionary);
        QCOMPARE(state.punktestufe, 0);
        check.punktevergabe();
        QCOMPARE(state.spieler[1].punkte, QStringLiteral("40"));
        QCOMPARE(state.spieler[2].punkte, QStringLiteral("7"));
    }

    void awards_data() {
        QTest::addColumn<int>("tier");
        QTest::addColumn<int>("award");
        // Tiers up to 4 give 10, then 5 to 7 give 20, 30 and 50, and every tier from 8 up gives
        // 110, as the row for 20 confirms.
        QTest::newRow("0") << 0 << 10;
        QTest::newRow("4") << 4 << 10;
        QTest::newRow("5") << 5 << 20;
        QTest::newRow("6") << 6 << 30;
        QTest::newRow("7") << 7 << 50;
        QTest::newRow("8") << 8 << 110;
        QTest::newRow("20") << 20 << 110;
    }
    void awards() {
        QFETCH(int, tier);
        QFETCH(int, award);
        QCOMPARE(WordCheck::award(tier), award);
    }
};

// The shortcut keys: key code alone, check before clear, nothing after the turn.
class ShortcutTest : public QObject {
    Q_OBJECT
  private slots:
    void actions_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("pruefen");
        QTest::addColumn<int>("loeschen");
        QTest::addColumn<bool>("turnOver");
        QTest::addColumn<int>("action");
        const int none = int(KeyAction::None), check = int(KeyAction::Check),
                  clear = int(KeyAction::Clear);
        // In most rows the check key is 80 and the clear key is 76.
        QTest::newRow("P checks") << 80 << 80 << 76 << false << check;
        QTest::newRow("L clears") << 76 << 80 << 76 << false << clear;
        QTest::newRow("other key") << 81 << 80 << 76 << false << none;
        // When both actions share a code, the check action is matched first.
        QTest::newRow("same code: check wins") << 75 << 75 << 75 << false << check;
        QTest::newRow("F1 as the clear key") << 112 << 80 << 112 << false << clear;
        // A key code of 0 never matches, even when the check key is also 0.
        QTest::newRow("key without a code") << 0 << 0 << 76 << false << none;
        // Once the turn is over, every key maps to None, even a matching one.
        QTest::newRow("turn over: check key") << 80 << 80 << 76 << true << none;
        QTest::newRow("turn over: clear key") << 76 << 80 << 76 << true << none;
    }
    void actions() {
        QFETCH(int, code);
        QFETCH(int, pruefen);
        QFETCH(int, loeschen);
        QFETCH(bool, turnOver);
        QFETCH(int, action);
        QCOMPARE(int(keyAction(code, pruefen, loeschen, turnOver)), action);
    }
};

// The three message pools and the five-second display.
class FeedbackTest : public QObject {
    Q_OBJECT
  private slots:
    // Every message of a pool is drawn over many draws, and nothing from another pool.
    void everyMessageCanBeDrawn_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("size");
        QTest::newRow("right") << 1 << 10;
        QTest::newRow("wrong") << 2 << 10;
        QTest::newRow("already submitted") << 3 << 5;
    }
    void everyMessageCanBeDrawn() {
        QFETCH(int, art);
        QFETCH(int, size);
        RandomSource random;
        // A fixed seed makes the 1000 draws repeatable, so the result is the same on every run.
        random.seed(7);
        QSet<QString> drawn;
        for (int i = 0; i < 1000; ++i) drawn.insert(rueckmeldung(art, random));
        const QStringList& pool = feedback::pool(art);
        QCOMPARE(pool.size(), size);
        // Set equality means every pool message was drawn and nothing outside the pool ever
        // appeared.
        QCOMPARE(drawn, QSet<QString>(pool.begin(), pool.end()));
    }
    // The umlauts survive the source encoding.
    void umlautsIntact() {
        // The literal is split because a \x escape keeps reading hex digits, and the following 'c'
        // would otherwise become part of the escape. UTF-8 bytes keep the expected text
        // independent of the source file's encoding.
        QCOMPARE(feedback::pool(2).at(0),
                 QString::fromUtf8("Du bist der Schw\xc3\xa4"
                                   "chste du fliegst - und Tsch\xc3\xbcss"));
        QCOMPARE(feedback::pool(3).at(4),
                 QString::fromUtf8("Jede M\xc3\xb6glichkeit geht nur einmal"));
    }
    void period_data() {
        QTest::addColumn<QString>("events");   // s: start, t: tick
        QTest::addColumn<QString>("cleared");  // per tick: c cleared, . not
        // The fifth tick after a start returns true. The sixth returns false because the period
        // has already ended.
        QTest::newRow("five ticks") << "stttttt"
                                    << "....c.";
        // A restart resets the count: three ticks, then five more, with the clear only on the
        // fifth tick after the restart.
        QTest::newRow("restart after three") << "stttsttttt"
                                             << ".......c";
        // Ticks while idle return false. A trailing start adds no character to the result.
        QTest::newRow("ticks while idle") << "tts"
                                          << "..";
    }
    void period() {
        QFETCH(QString, events);
        QFETCH(QString, cleared);
        FeedbackPeriod period;
        QString got;
        for (QChar e : events) {
            if (e == u's') {
                period.start();
                // start resets the elapsed seconds to 0.
                QCOMPARE(period.seconds(), 0);
            } else {
                got += period.tick() ? u'c' : u'.';
            }
        }
        QCOMPARE(got, cleared);
    }
};

// Runs all three classes. The moc include at the end is needed because these Q_OBJECT classes are
// defined in a .cpp file.
int main(int argc, char** argv) {
    return runTestClasses<WordCheckTest, ShortcutTest, FeedbackTest>(argc, argv);
}
#include "test_word_check.moc"
