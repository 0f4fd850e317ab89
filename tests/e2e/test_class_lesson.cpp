#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "game/board_number.h"
#include "game/board_text.h"
#include "game/feedback.h"
#include "game/frm_main.h"
#include "game/mdl_prosuche.h"
#include "game/word_list.h"
#include "game/word_trie.h"
#include "support/admin_program.h"
#include "support/game_driver.h"
#include "support/pdf_text.h"
#include "ui/label_button.h"

namespace {

const QStringList kGerman{"AB",   "AN",   "ART", "DA",   "DAS", "DER", "DIE",  "EIN",
                          "EINE", "ER",   "ES",  "ESEL", "IN",  "IST", "NEIN", "NIE",
                          "RAT",  "REDE", "ROT", "SEE",  "SIE", "TAT", "TEE",  "UND"};
const QStringList kEnglish{"AN",  "ARE", "ART", "AT",  "EAR", "EAT", "IN",  "IS",
                           "IT",  "NET", "NO",  "NOT", "ON",  "ONE", "RAT", "SEA",
                           "SET", "TAR", "TEA", "TEN", "THE", "TO",  "TON"};

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// pelunar-admin, run as its own process in folder; with fileSizeLimit > 0 no file it writes may
// grow beyond that many bytes (a write past it fails as on a full disk).
Run admin(const QString& folder, const QStringList& args, qint64 fileSizeLimit = 0) {
    QProcess process;
    process.setWorkingDirectory(folder);
    if (fileSizeLimit > 0) {
        process.setChildProcessModifier([fileSizeLimit] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(fileSizeLimit);
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(adminProgram(), args);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

GameDriverOptions withDictionaries() {
    return GameDriverOptions()
        .withDictionary(QStringLiteral("deutsch"), kGerman)
        .withDictionary(QStringLiteral("english"), kEnglish);
}

// From the main menu through the settings (two players, 00:30, one round, the language, the
// board number typed, each word once or not) and the companions to the first board, which is
// loaded behind the loading screen.
frm_main* startGame(GameDriver& d, const QString& sprache, const QString& number,
                    bool once = false) {
    d.click(ScreenId::frm_anleitung, QStringLiteral("txt_start"));
    const ScreenId id = ScreenId::frm_einstellungen;
    d.child<QComboBox>(id, QStringLiteral("combo_spielerzahl"))->setCurrentIndex(1);
    QTest::keyClicks(d.child<QLineEdit>(id, QStringLiteral("txt_spieler1")),
                     QStringLiteral("Anna"));
    QTest::keyClicks(d.child<QLineEdit>(id, QStringLiteral("txt_spieler2")), QStringLiteral("Ben"));
    if (sprache == QLatin1String("english"))
        d.child<QRadioButton>(id, QStringLiteral("op_english"))->setChecked(true);
    QTest::keyClicks(d.child<QLineEdit>(id, QStringLiteral("txt_brettnr")), number);
    d.child<QCheckBox>(id, QStringLiteral("chk_einmal"))->setChecked(once);
    d.click(id, QStringLiteral("cmd_start"));
    d.click(ScreenId::frm_spielerauswahl, QStringLiteral("pct_spieler_4"));
    d.click(ScreenId::frm_spielerauswahl, QStringLiteral("pct_spieler_0"));
    return d.game().screens().screen<frm_main>(ScreenId::frm_main);
}

// The board's letters as fixed for the turn, 9 lines of 10 as "pelunar-admin board" prints.
QString boardText(const mdl_variable& state) {
    QString text;
    for (int row = 1; row <= board::kRows; ++row) {
        for (int column = 0; column < board::kColumns; ++column)
            text += state.brett[std::size_t(column)][std::size_t(row)];
        text += u'\n';
    }
    return text;
}

// Runs the clock of a 0:30 turn to its end.
void timeUp(frm_main* board) {
    for (int tick = 0; tick < 310; ++tick) board->tick_spielzeit();
}

QString shownNumber(GameDriver& d) {
    return d.child<QLabel>(ScreenId::frm_main, QStringLiteral("lbl_brettnr"))->text();
}

}  // namespace

// A class plays one board: the number typed in the settings deals the same letters as the
// teacher's tool, board after board; any board can be dealt again by its number; the worksheet
// of a board is the same from the game and from the tool.
class ClassLessonTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY2(!adminProgram().isEmpty(), "pelunar-admin is not built"); }

    // Guards the shared board: the game in this process and pelunar-admin in another give the
    // same letters for the first and the second board of a game, in both languages.
    void sameBoardOnEveryDesk_data() {
        QTest::addColumn<QString>("sprache");
        QTest::newRow("deutsch") << "deutsch";
        QTest::newRow("english") << "english";
    }
    void sameBoardOnEveryDesk() {
        QFETCH(QString, sprache);
        GameDriver d(withDictionaries());
        frm_main* board = startGame(d, sprache, QStringLiteral("48213"));
        QVERIFY(board);
        for (std::uint32_t number : {48213u, 48214u}) {
            board = d.game().screens().screen<frm_main>(ScreenId::frm_main);
            QVERIFY(board);
            board->tick_Timer1();
            QCOMPARE(d.state().boardNumber, number);
            const Run printed =
                admin(d.folder(), {"board", sprache, "--seed", QString::number(number)});
            QCOMPARE(printed.exitCode, 0);
            QCOMPARE(boardText(d.state()), printed.out);
            board->tick_fakemischstop();
            timeUp(board);
            QCOMPARE(shownNumber(d), QStringLiteral("Brett-Nr. %1").arg(number));
            d.click(ScreenId::frm_main, QStringLiteral("cmd_nextPlayer"));
        }
    }

    // Without a number each board gets a new five-digit one, shown after the turn; typing it
    // on another computer, or giving it to the tool, deals the same letters again.
    void newBoardsCanBeReplayed() {
        GameDriver first(withDictionaries().withSeed(31));
        frm_main* board = startGame(first, QStringLiteral("deutsch"), QString());
        QVERIFY(board);
        board->tick_Timer1();
        board->tick_fakemischstop();
        timeUp(board);
        const QRegularExpressionMatch shown =
            QRegularExpression(QStringLiteral("^Brett-Nr\\. (\\d{5})$")).match(shownNumber(first));
        QVERIFY2(shown.hasMatch(), qPrintable(shownNumber(first)));
        const QString number = shown.captured(1);
        const QString letters = boardText(first.state());

        GameDriver other(withDictionaries().withSeed(77));
        frm_main* again = startGame(other, QStringLiteral("deutsch"), number);
        QVERIFY(again);
        again->tick_Timer1();
        QCOMPARE(boardText(other.state()), letters);
        QCOMPARE(admin(other.folder(), {"board", "deutsch", "--seed", number}).out, letters);
    }

    // Guards the one page layout: the game's printed worksheet and the tool's PDF of the same
    // number hold the same text, with every word of the board and its 90 letters.
    void worksheetFromGameAndTool() {
        QTemporaryDir dir;
        GameDriver d(withDictionaries());
        frm_main* board = startGame(d, QStringLiteral("deutsch"), QStringLiteral("48213"));
        QVERIFY(board);
        board->tick_Timer1();
        board->tick_fakemischstop();
        timeUp(board);
        const QString printed = dir.filePath(QStringLiteral("gedruckt.pdf"));
        d.printing.pdfFile = printed;
        d.click(ScreenId::frm_main, QStringLiteral("cmd_arbeitsblatt"));

        const QString written = dir.filePath(QStringLiteral("werkzeug.pdf"));
        const Run tool = admin(d.folder(), {"worksheet", "deutsch", "--seed", "48213", written});
        QCOMPARE(tool.exitCode, 0);
        QVERIFY(tool.out.contains(QStringLiteral("Brett-Nr. 48213")));

        const PdfText fromGame = readPdf(printed);
        const PdfText fromTool = readPdf(written);
        QVERIFY2(fromGame.error.isEmpty(), qPrintable(fromGame.error));
        QVERIFY2(fromTool.error.isEmpty(), qPrintable(fromTool.error));
        QCOMPARE(fromTool.text, fromGame.text);

        const board::Letters letters = board_number::lettersOfBoard(Language::deutsch, 48213);
        WordList list;
        QStringList sorted = kGerman;
        sorted.sort();
        for (const QString& word : sorted) list.append(word.toStdString());
        const SolutionList solutions = findSolutions(letters, SolverIndex(list));
        QVERIFY2(solutions.size() > 3, "the fixture words hardly show on board 48213");
        const QStringList tokens = wordsOf(fromTool.text);
        for (std::int32_t k = 0; k < solutions.size(); ++k)
            QVERIFY2(tokens.contains(solutions.word(k)), qPrintable(solutions.word(k)));
        QString error;
        QCOMPARE(worksheetLetters(written, error),
                 board::toText(letters).remove(QLatin1Char('\n')));
    }

    // Wrong use of the worksheet command: a message, exit code 2, no file. A missing
    // dictionary or a file that cannot be written: exit code 1.
    void worksheetCommandFailures_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("dictionary");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no number") << QStringList{"worksheet", "deutsch", "blatt.pdf"} << true << 2;
        QTest::newRow("number not digits")
            << QStringList{"worksheet", "deutsch", "--seed", "4x", "blatt.pdf"} << true << 2;
        QTest::newRow("unknown language")
            << QStringList{"worksheet", "latein", "--seed", "1", "blatt.pdf"} << true << 2;
        QTest::newRow("no file") << QStringList{"worksheet", "deutsch", "--seed", "1"} << true << 2;
        QTest::newRow("extra argument")
            << QStringList{"worksheet", "deutsch", "--seed", "1", "blatt.pdf", "mehr"} << true << 2;
        QTest::newRow("no dictionary")
            << QStringList{"worksheet", "deutsch", "--seed", "1", "blatt.pdf"} << false << 1;
        QTest::newRow("folder missing")
            << QStringList{"worksheet", "deutsch", "--seed", "1", "fehlt/blatt.pdf"} << true << 1;
    }
    void worksheetCommandFailures() {
        QFETCH(QStringList, args);
        QFETCH(bool, dictionary);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        if (dictionary)
            writeDictionary(dir.path(), QStringLiteral("deutsch"), kGerman);
        const Run run = admin(dir.path(), args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!run.err.trimmed().isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("blatt.pdf"))));
    }

    // The worksheet reaches the disk whole or not at all: a file that cannot take all of it
    // (a full disk, the device that is always full, a tiny file system) fails with exit code 1
    // and a message naming the file, and leaves no partial PDF behind.
    void worksheetWrittenWholeOrNotAtAll_data() {
        QTest::addColumn<QString>("where");  // "limit", "/dev/full" or "tmpfs"
        QTest::newRow("disk full part-way") << "limit";
        QTest::newRow("device that is always full") << "/dev/full";
        QTest::newRow("file system of 12 KB") << "tmpfs";
    }
    void worksheetWrittenWholeOrNotAtAll() {
        QFETCH(QString, where);
        QTemporaryDir dir;
        writeDictionary(dir.path(), QStringLiteral("deutsch"), kGerman);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
        const QString out = dir.filePath(QStringLiteral("out"));
        const QString whole = dir.filePath(QStringLiteral("ganz.pdf"));
        QCOMPARE(admin(dir.path(), {"worksheet", "deutsch", "--seed", "48213", whole}).exitCode, 0);
        const qint64 size = QFileInfo(whole).size();
        constexpr qint64 kRoom = 12 * 1024;
        QVERIFY2(size > kRoom, qPrintable(QStringLiteral("the sheet has only %1 bytes").arg(size)));

        const QString file = out + QStringLiteral("/blatt.pdf");
        Run run;
        QString left;  // what the output folder holds afterwards
        if (where == u"limit") {
            run = admin(dir.path(), {"worksheet", "deutsch", "--seed", "48213", file}, size / 2);
            left = QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ');
        } else if (where == u"/dev/full") {
            run = admin(dir.path(), {"worksheet", "deutsch", "--seed", "48213", "/dev/full"});
            QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
        } else {
            // A private mount, seen by this command alone; needs root and mount namespaces.
            if (geteuid() != 0 ||
                QProcess::execute(QStringLiteral("unshare"),
                                  {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
                QSKIP("no mount namespace to mount a small file system in");
            QProcess process;
            process.setWorkingDirectory(dir.path());
            process.start(QStringLiteral("unshare"),
                          {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                           QStringLiteral("mount -t tmpfs -o size=12k tmpfs \"$0\" || exit 99; "
                                          "\"$1\" worksheet deutsch --seed 48213 \"$0/blatt.pdf\"; "
                                          "rc=$?; echo; ls -A \"$0\"; exit $rc"),
                           out, adminProgram()});
            QVERIFY(process.waitForFinished(60000));
            run.exitCode = process.exitCode();
            const QStringList lines =
                QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            run.out = lines.value(0);
            left = lines.size() > 1 ? lines.mid(1).join(u' ') : QString();
            run.err = QString::fromUtf8(process.readAllStandardError());
            QVERIFY2(run.exitCode != 99, qPrintable(run.err));
        }
        QVERIFY2(run.exitCode == 1,
                 qPrintable(QStringLiteral("exit %1, sheet of %2 bytes, left: %3, %4")
                                .arg(run.exitCode)
                                .arg(size)
                                .arg(left, run.out + run.err)));
        const QString named = where == u"/dev/full" ? QStringLiteral("/dev/full") : file;
        // One line names the file and the reason (Qt may add warnings of its own).
        const QStringList said = run.err.split(u'\n').filter(QStringLiteral("pelunar-admin"));
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(named), qPrintable(run.err));
        QCOMPARE(left, QString());
        QVERIFY(!QFile::exists(file));
    }

    // "Nur das Brett" from the tool: the board page alone, with the line on the board's
    // spelling, and no word of the solutions.
    void worksheetBoardOnly() {
        QTemporaryDir dir;
        writeDictionary(dir.path(), QStringLiteral("deutsch"), kGerman);
        const QString file = dir.filePath(QStringLiteral("brett.pdf"));
        const Run run =
            admin(dir.path(), {"worksheet", "deutsch", "--seed", "48213", "--board-only", file});
        QCOMPARE(run.exitCode, 0);
        const PdfText read = readPdf(file);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.text.count(u'\f'), 1);
        QVERIFY(read.text.contains(QStringLiteral("Ä = AE, Ö = OE, Ü = UE, ß = SS")));
        QVERIFY(!read.text.contains(QStringLiteral("Lösungen")));
        QString error;
        QCOMPARE(worksheetLetters(file, error),
                 board::toText(board_number::lettersOfBoard(Language::deutsch, 48213))
                     .remove(QLatin1Char('\n')));
    }

    // "Jedes Wort nur einmal" chosen in the settings holds on the board: ES along a second
    // chain is a repeat and scores nothing.
    void eachWordOnceFromTheSettings() {
        GameDriver d(withDictionaries());
        frm_main* board = startGame(d, QStringLiteral("deutsch"), QString(), true);
        QVERIFY(board);
        QVERIFY(d.state().eachWordOnce);
        d.dealNext(QStringLiteral("ESQQQQQQQQS") + QString(79, QLatin1Char('Q')));
        board->tick_Timer1();
        board->tick_fakemischstop();
        for (int cell : {10, 11}) board->cmd_1_Click(cell);
        board->cmd_pruefe_Click();
        for (int cell : {10, 20}) board->cmd_1_Click(cell);
        board->cmd_pruefe_Click();
        QCOMPARE(d.child<QLabel>(ScreenId::frm_main, QStringLiteral("lbl_punkte"))->text(),
                 QStringLiteral("10"));
        QVERIFY(feedback::pool(3).contains(
            d.child<QLabel>(ScreenId::frm_main, QStringLiteral("lbl_ereignis"))->text()));
    }
};

QTEST_MAIN(ClassLessonTest)
#include "test_class_lesson.moc"
