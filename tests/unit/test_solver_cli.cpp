/*
 * Runs the built pelunar-admin program as a separate process and checks its board, solve and index
 * commands. Each test gets a new temporary folder as the program's working directory, where
 * writeDictionary places the .mdb files. Results are checked against the same library calls made
 * in-process: generateLetters with toText, fromText with findSolutions, and WordCache::load of the
 * written index. Wrong arguments must end with exit code 2 and a missing dictionary with 1, in
 * both cases with empty stdout and no new file.
 */
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include "game/board_text.h"
#include "game/mdl_prosuche.h"
#include "game/mdl_sprache.h"
#include "game/word_cache.h"
#include "game/word_index_file.h"
#include "game/word_list.h"
#include "game/word_trie.h"
#include "state/random_source.h"
#include "support/fixture_data.h"

namespace {

// Keeps exitCode at -1 when the program times out or does not exit normally, so such runs fail
// every exit-code check.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

}  // namespace

// pelunar-admin board and solve, run as the built program in a data folder of their own.
class SolverCliTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // Set from the environment, so the test runs against the built program rather than one on
        // the PATH.
        m_admin = QDir(qEnvironmentVariable("PELUNAR_RUN_DIR")).filePath("pelunar-admin");
        QVERIFY2(QFile::exists(m_admin), qPrintable(m_admin + " is not built"));
    }
    void init() {
        // init runs before every test function; replacing the pointer drops the previous folder,
        // so no test sees another's files.
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    // Each form of the board gives the same solutions, in the solver's order.
    void solve_data() {
        QTest::addColumn<QStringList>("board");
        // A, B and C sit in the second column of rows 1 to 3 and Z ends row 9, which the program
        // reports as cells 11, 21, 31 and 99.
        const QString rows[9] = {"QAQQQQQQQQ", "QBQQQQQQQQ", "QCQQQQQQQQ",
                                 "QQQQQQQQQQ", "QQQQQQQQQQ", "QQQQQQQQQQ",
                                 "QQQQQQQQQQ", "QQQQQQQQQQ", "QQQQQQQQQZ"};
        const QStringList lines(std::begin(rows), std::end(rows));
        QTest::newRow("90 letters") << QStringList{lines.join(QString())};
        QTest::newRow("9 lines in one argument") << QStringList{lines.join('\n')};
        QTest::newRow("9 lines with a final line break") << QStringList{lines.join('\n') + '\n'};
        QTest::newRow("9 arguments") << lines;
    }
    void solve() {
        QFETCH(QStringList, board);
        writeDictionary(m_folder->path(), "english", {"A", "AB", "ABC", "BZ", "Z"});
        const Run run = admin(QStringList{"solve", "english"} + board);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // BZ is absent because B at 21 and Z at 99 are not neighbours; each line is the word, a
        // tab and the path with its trailing space.
        QCOMPARE(run.out, QStringLiteral("A\t11 \nAB\t11 21 \nABC\t11 21 31 \nZ\t99 \n"));
    }

    // The board is the game's: cells start as A and get the seeded draws of the language.
    void boardIsSeeded_data() {
        QTest::addColumn<QString>("sprache");
        QTest::newRow("deutsch") << "deutsch";
        QTest::newRow("english") << "english";
    }
    void boardIsSeeded() {
        QFETCH(QString, sprache);
        RandomSource random;
        random.seed(7);
        board::Letters letters;
        letters.fill('A');
        generateLetters(sprache, letters, random);
        // The same seed given to the program must reproduce the in-process board exactly, as text
        // of nine lines.
        const Run first = admin({"board", sprache, "--seed", "7"});
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.out, board::toText(letters));
        QCOMPARE(first.out.count('\n'), 9);
        // The second seed is only required to differ for these seeds, showing the seed is actually
        // used.
        QCOMPARE(admin({"board", sprache, "--seed", "8"}).out == first.out, false);
    }

    // Without a number "board" deals a new board and names its five-digit number on stderr;
    // that number deals the same letters again.
    void newBoardNamesItsNumber() {
        const Run fresh = admin({"board", "english"});
        QCOMPARE(fresh.exitCode, 0);
        // Anchored to the whole of stderr, so no other output may appear there.
        const QRegularExpressionMatch number =
            QRegularExpression(QStringLiteral("^Brett-Nr\\. (\\d{5})\n$")).match(fresh.err);
        QVERIFY2(number.hasMatch(), qPrintable(fresh.err));
        QCOMPARE(admin({"board", "english", "--seed", number.captured(1)}).out, fresh.out);
    }

    // A board printed by "board" is read back by "solve".
    void boardFeedsSolve() {
        const QStringList words{"E", "EN", "ER", "ES", "IN", "NE"};
        writeDictionary(m_folder->path(), "deutsch", words);
        const Run board = admin({"board", "deutsch", "--seed", "3"});
        QCOMPARE(board.exitCode, 0);
        // The printed board passes as a single argument with its line breaks, the form solve must
        // accept.
        const Run solved = admin({"solve", "deutsch", board.out});
        QCOMPARE(solved.err, QString());
        QCOMPARE(solved.exitCode, 0);

        QString error;
        // Parses the same text in-process so the expected lines come from findSolutions, formatted
        // the way the program prints them.
        const std::optional<board::Letters> letters = board::fromText({board.out}, error);
        QVERIFY2(letters, qPrintable(error));
        WordList list;
        for (const QString& w : words) list.append(w.toStdString());
        const SolutionList expected = findSolutions(*letters, SolverIndex(list));
        // Guards that seed 3 places at least one of the words, so an empty output cannot match an
        // empty expectation.
        QVERIFY(expected.size() > 0);
        QString lines;
        for (std::int32_t k = 0; k < expected.size(); ++k) {
            lines += expected.word(k) + '\t' + expected.path(k) + '\n';
        }
        QCOMPARE(solved.out, lines);
    }

    // "index" writes the index file the game reads instead of the dictionary's rows, and a
    // dictionary copied together with it (as a new data folder gets its default files) keeps it
    // valid: the game takes it from the file and does not build it again.
    void indexFileServesTheGame_data() {
        QTest::addColumn<bool>("copied");
        QTest::newRow("in place") << false;
        QTest::newRow("copied with its dictionary") << true;
    }
    void indexFileServesTheGame() {
        QFETCH(bool, copied);
        // "don't" and "ÉTÉ" hold characters outside A..Z, so the index keeps three words.
        writeDictionary(m_folder->path(), "english", {"AB", "ABC", "ZOO", "don't", "ÉTÉ"});
        const Run run = admin({"index", "english"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("english.mdb.index: 3 Wörter aus english.mdb\n"));

        QString folder = m_folder->path();
        QTemporaryDir other;
        if (copied) {
            // Copies the dictionary and its index together into another folder to show the index
            // stays valid wherever the pair is placed.
            for (const char* name : {"english.mdb", "english.mdb.index"})
                QVERIFY(
                    QFile::copy(QDir(folder).filePath(name), QDir(other.path()).filePath(name)));
            folder = other.path();
        }
        const WordCache::Prepared loaded = WordCache::load(QDir(folder).filePath("english.mdb"));
        QVERIFY2(loaded.status, qPrintable(loaded.status.error()));
        // fromFile with built false shows the index was read from the file rather than rebuilt
        // from the dictionary.
        QVERIFY(loaded.fromFile);
        QVERIFY(!loaded.built);
        QCOMPARE(loaded.index->words(), (std::vector<std::string>{"AB", "ABC", "ZOO"}));
    }

    // "index" replaces an index file of an older state of the dictionary.
    void indexReplacesStaleFile() {
        writeDictionary(m_folder->path(), "deutsch", {"EIS"});
        QCOMPARE(admin({"index", "deutsch"}).exitCode, 0);
        const QString dictionary = QDir(m_folder->path()).filePath("deutsch.mdb");
        const std::optional<word_index_file::Stored> before =
            word_index_file::read(word_index_file::pathFor(dictionary));
        QVERIFY(before);
        // Removed first so the second writeDictionary starts without the old file.
        QFile::remove(dictionary);
        writeDictionary(m_folder->path(), "deutsch", {"EIS", "REIS"});
        QCOMPARE(admin({"index", "deutsch"}).exitCode, 0);
        const std::optional<word_index_file::Stored> after =
            word_index_file::read(word_index_file::pathFor(dictionary));
        QVERIFY(after);
        // The stored key must change with the dictionary's contents, or the game would keep using
        // the old words.
        QVERIFY(after->key != before->key);
        QCOMPARE(after->index.words(), (std::vector<std::string>{"EIS", "REIS"}));
        QVERIFY(WordCache::load(dictionary).fromFile);
    }

    // Wrong use: a message on stderr, exit code 2, nothing on stdout, no file written.
    void wrongUse_data() {
        QTest::addColumn<QStringList>("args");
        // Ninety capitals form a valid board, so each variant below fails only through the one
        // thing it changes.
        const QString good = QString(90, 'E');
        QTest::newRow("board without language") << QStringList{"board"};
        QTest::newRow("board, language with capital") << QStringList{"board", "Deutsch"};
        QTest::newRow("board, unknown language") << QStringList{"board", "francais"};
        QTest::newRow("board, seed without value") << QStringList{"board", "deutsch", "--seed"};
        QTest::newRow("board, seed not a number") << QStringList{"board", "deutsch", "--seed", "x"};
        QTest::newRow("board, negative seed") << QStringList{"board", "deutsch", "--seed", "-1"};
        QTest::newRow("board, extra argument") << QStringList{"board", "deutsch", "more"};
        QTest::newRow("solve without board") << QStringList{"solve", "deutsch"};
        QTest::newRow("solve, unknown language") << QStringList{"solve", "latein", good};
        QTest::newRow("solve, 89 letters") << QStringList{"solve", "deutsch", good.left(89)};
        QTest::newRow("solve, 91 letters") << QStringList{"solve", "deutsch", good + 'E'};
        QTest::newRow("solve, lower case") << QStringList{"solve", "deutsch", good.left(89) + 'e'};
        QTest::newRow("solve, umlaut") << QStringList{"solve", "deutsch", good.left(89) + "Ä"};
        QTest::newRow("solve, digit") << QStringList{"solve", "deutsch", "1" + good.left(89)};
        // Nine lines, but the last has eleven letters, making 91 in all.
        QTest::newRow("solve, a line of 11")
            << QStringList{"solve", "deutsch",
                           QStringList(8, QString(10, 'E')).join('\n') + '\n' + QString(11, 'E')};
        QTest::newRow("solve, 8 arguments")
            << (QStringList{"solve", "deutsch"} + QStringList(8, QString(10, 'E')));
        // Ninety letters in total, but ten arguments instead of one or nine.
        QTest::newRow("solve, 10 arguments")
            << (QStringList{"solve", "deutsch"} + QStringList(10, QString(9, 'E')));
        QTest::newRow("index without language") << QStringList{"index"};
        QTest::newRow("index, unknown language") << QStringList{"index", "latein"};
        QTest::newRow("index, extra argument") << QStringList{"index", "deutsch", "more"};
    }
    void wrongUse() {
        QFETCH(QStringList, args);
        // A dictionary is present so these failures come from the arguments alone, and its listing
        // is taken before the run to show nothing new is written.
        writeDictionary(m_folder->path(), "deutsch", {"EE"});
        const QStringList before = QDir(m_folder->path()).entryList(QDir::Files);
        const Run run = admin(args);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QVERIFY(!run.err.trimmed().isEmpty());
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), before);
    }

    // Without the dictionary file: a failure with a message, and no file is created.
    void withoutDictionary_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("solve") << QStringList{"solve", "deutsch", QString(90, 'E')};
        QTest::newRow("index") << QStringList{"index", "deutsch"};
    }
    // No dictionary is written, so the folder must still be empty after the failed run.
    void withoutDictionary() {
        QFETCH(QStringList, args);
        const Run run = admin(args);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QVERIFY(run.err.contains(QLatin1String("deutsch.mdb")));
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{});
    }

  private:
    Run admin(const QStringList& args) {
        QProcess process;
        // The program looks in its working directory, so each run sees only this test's folder.
        process.setWorkingDirectory(m_folder->path());
        process.start(m_admin, args);
        // A run that does not finish within 30 seconds returns the default Run, with exit code -1
        // and no output.
        if (!process.waitForFinished(30000))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString m_admin;
    std::unique_ptr<QTemporaryDir> m_folder;
};

QTEST_GUILESS_MAIN(SolverCliTest)
#include "test_solver_cli.moc"
