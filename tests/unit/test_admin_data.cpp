#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "data/data_files.h"
#include "data/rowset.h"
#include "data/schema.h"
#include "support/admin_program.h"
#include "support/fixture_data.h"

// pelunar-admin's dictionary commands, run as the built program in a temporary data folder.
class AdminDataTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_program;

    struct Run {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    Run run(const QStringList& args,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
            const QByteArray& input = QByteArray()) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        process.start(m_program, args);
        process.write(input);
        process.closeWriteChannel();
        Run result;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    void writeFile(const QString& name, const QByteArray& content) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QStringList filesInFolder() const {
        return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name);
    }

  private slots:
    void initTestCase() {
        const QByteArray runDir = qgetenv("PELUNAR_RUN_DIR");
        QVERIFY2(!runDir.isEmpty(), "PELUNAR_RUN_DIR is not set (run through ctest)");
        m_program = QDir(QString::fromLocal8Bit(runDir)).filePath(QStringLiteral("pelunar-admin"));
        QVERIFY2(QFileInfo(m_program).isExecutable(),
                 qPrintable(m_program + QLatin1String(" missing: build pelunar-admin first")));
    }

    void init() {
        QVERIFY(m_dir.isValid());
        for (const QString& name : filesInFolder()) QVERIFY(QFile::remove(path(name)));
        writeFile(QStringLiteral("list.txt"), "haus\nbaum\n");
    }

    // Wrong use: a German message and the usage on stderr, exit code 2 and no file written.
    void wrongUse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"importieren"};
        QTest::newRow("import without language") << QStringList{"import"};
        QTest::newRow("import unknown language") << QStringList{"import", "klingon", "list.txt"};
        QTest::newRow("import language in capitals")
            << QStringList{"import", "Deutsch", "list.txt"};
        QTest::newRow("import without list") << QStringList{"import", "deutsch"};
        QTest::newRow("import only an option")
            << QStringList{"import", "english", "--skip-capitalised"};
        QTest::newRow("import unknown option")
            << QStringList{"import", "deutsch", "--skip", "list.txt"};
        QTest::newRow("export without language") << QStringList{"export"};
        QTest::newRow("export unknown language") << QStringList{"export", "highscore"};
        QTest::newRow("export two languages") << QStringList{"export", "deutsch", "english"};
        QTest::newRow("init-highscore with argument")
            << QStringList{"init-highscore", "highscore.mdb"};
        QTest::newRow("clean without language") << QStringList{"clean"};
        QTest::newRow("clean unknown language") << QStringList{"clean", "latein"};
        QTest::newRow("clean unknown option") << QStringList{"clean", "deutsch", "--all"};
        QTest::newRow("clean abbreviations without list")
            << QStringList{"clean", "deutsch", "--abbreviations-from"};
    }
    void wrongUse() {
        QFETCH(QStringList, args);
        const Run result = run(args);
        QCOMPARE(result.exitCode, 2);
        const QString err = QString::fromUtf8(result.err);
        QVERIFY2(err.startsWith(QLatin1String("pelunar-admin: ")) ||
                     err.startsWith(QLatin1String("Aufruf: pelunar-admin ")),
                 qPrintable(err));
        QVERIFY2(err.contains(QLatin1String("\nAufruf: pelunar-admin ")) ||
                     err.startsWith(QLatin1String("Aufruf: pelunar-admin ")),
                 qPrintable(err));
        QVERIFY2(englishWordsIn(err).isEmpty(), qPrintable(englishWordsIn(err).join(' ')));
        QCOMPARE(filesInFolder(), QStringList{QStringLiteral("list.txt")});
    }

    // A failure (a file that is not there or cannot be read) is no wrong call: exit code 1 and
    // one German line that names the file and the reason, without the usage.
    void failureNamesFileAndReason_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");    // as the line names it
        QTest::addColumn<QString>("reason");  // part of the line after the file
        QTest::newRow("import: list missing")
            << QStringList{"import", "deutsch", "list.txt", "weg.txt"}
            << QString::fromUtf8("„weg.txt“") << "gibt es nicht";
        QTest::newRow("import: folder as list")
            << QStringList{"import", "deutsch", "."} << QString::fromUtf8("„.“") << "Ordner";
        QTest::newRow("import: list no text")
            << QStringList{"import", "deutsch", "binary.txt"} << QString::fromUtf8("„binary.txt“")
            << "keine Textdatei";
        QTest::newRow("clean: abbreviation list missing")
            << QStringList{"clean", "english", "--abbreviations-from", "weg.txt"}
            << QString::fromUtf8("„weg.txt“") << "gibt es nicht";
        QTest::newRow("clean: no dictionary")
            << QStringList{"clean", "english"} << QString::fromUtf8("„english.mdb“")
            << "nicht gefunden";
        QTest::newRow("export: no dictionary")
            << QStringList{"export", "english"} << QString::fromUtf8("„english.mdb“")
            << "nicht gefunden";
        QTest::newRow("index: no dictionary")
            << QStringList{"index", "english"} << QString::fromUtf8("„english.mdb“")
            << "nicht gefunden";
        QTest::newRow("solve: no dictionary")
            << QStringList{"solve", "english", QString(90, QLatin1Char('A'))}
            << QString::fromUtf8("„english.mdb“") << "nicht gefunden";
    }
    void failureNamesFileAndReason() {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        writeFile(QStringLiteral("binary.txt"), QByteArray("\x00\x01\x02\xff\x00", 5));
        const Run result = run(args);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QByteArray());
        const QString err = QString::fromUtf8(result.err);
        QVERIFY2(err.startsWith(QLatin1String("pelunar-admin: ")) && err.endsWith('\n') &&
                     err.count('\n') == 1,
                 qPrintable(err));
        QVERIFY2(err.indexOf(reason) > err.indexOf(file) && err.contains(file), qPrintable(err));
        QVERIFY2(englishWordsIn(err).isEmpty(), qPrintable(err));
        QVERIFY(!QFile::exists(path("english.mdb")));
    }

    // Without arguments the tool lists its commands in German.
    void usageIsGerman() {
        const Run result = run({});
        QCOMPARE(result.exitCode, 2);
        const QString err = QString::fromUtf8(result.err);
        QVERIFY2(err.startsWith(QLatin1String("Aufruf: pelunar-admin ")), qPrintable(err));
        QVERIFY(err.contains(QLatin1String("\n  pelunar-admin import ")));
        QVERIFY2(englishWordsIn(err).isEmpty(), qPrintable(englishWordsIn(err).join(' ')));
    }

    // "-" reads a word list from standard input, beside files; in a folder with a password the
    // first line of standard input is the password and the list follows.
    void importFromStandardInput_data() {
        QTest::addColumn<bool>("password");
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("no password record") << false << QByteArray("Zebra\nhaus\n");
        QTest::newRow("password first") << true << QByteArray("mirv\nZebra\nhaus\n");
    }
    void importFromStandardInput() {
        QFETCH(bool, password);
        QFETCH(QByteArray, input);
        if (password)
            writePasswordRecord(m_dir.path(), QStringLiteral("mirv"));
        const Run imported = run({"import", "deutsch", "list.txt", "-"},
                                 QProcessEnvironment::systemEnvironment(), input);
        QVERIFY2(imported.exitCode == 0, imported.err.constData());
        QVERIFY2(imported.out.contains("gelesen: Standardeingabe (UTF-8, Zeilenenden LF)\n"),
                 imported.out.constData());
        QVERIFY(imported.out.contains("hinzugef\xc3\xbcgt: 3\n"));
        QVERIFY(imported.out.contains("  doppelt: 1\n"));
        QCOMPARE(run({"export", "deutsch"}).out, QByteArray("BAUM\nHAUS\nZEBRA\n"));
    }

    // Import prints the counts by reason, export lists the words in order, one a line.
    void importThenExport() {
        writeFile(QStringLiteral("more.txt"), "Zebra\nm\xc3\xbcll\nHaus\nx\n");
        const Run imported = run({"import", "deutsch", "list.txt", "more.txt"});
        QCOMPARE(imported.exitCode, 0);
        QVERIFY2(imported.out.contains("Zeilen gelesen: 6\n"), imported.out.constData());
        QVERIFY(imported.out.contains("hinzugef\xc3\xbcgt: 4\n"));
        QVERIFY(imported.out.contains("schon vorhanden: 0\n"));
        QVERIFY(imported.out.contains("  doppelt: 1\n"));
        QVERIFY(imported.out.contains("  keine Buchstaben: 1\n"));
        QVERIFY(imported.out.contains("ausgelassen: 2\n"));
        QVERIFY(imported.out.contains("gelesen: more.txt (UTF-8, Zeilenenden LF)\n"));
        QVERIFY2(englishWordsIn(QString::fromUtf8(imported.out)).isEmpty(),
                 imported.out.constData());

        const Run exported = run({"export", "deutsch"});
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.out, QByteArray("BAUM\nHAUS\nMUELL\nZEBRA\n"));
    }

    // English lists drop capitalised entries when asked, wherever the option stands.
    void importSkipCapitalised() {
        writeFile(QStringLiteral("en.txt"), "London\ncat\nDog\nemu's\nemu\n");
        const Run imported = run({"import", "english", "en.txt", "--skip-capitalised"});
        QCOMPARE(imported.exitCode, 0);
        const Run exported = run({"export", "english"});
        QCOMPARE(exported.out, QByteArray("CAT\nEMU\n"));
    }

    // Import leaves out the school blocklist's words unless told not to; the teacher's changes
    // in the data folder count.
    void importAppliesBlocklist_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("overlay");  // deutsch-blocklist.txt, empty for none
        QTest::addColumn<QByteArray>("exported");
        QTest::addColumn<QByteArray>("blockedLine");
        QTest::newRow("shipped list") << QStringList{} << QByteArray() << QByteArray("HAUS\nZOO\n")
                                      << QByteArray("  gesperrt: 3\n");
        QTest::newRow("--no-blocklist")
            << QStringList{"--no-blocklist"} << QByteArray()
            << QByteArray("HAUS\nHITLER\nHURE\nNEGER\nZOO\n") << QByteArray("  gesperrt: 0");
        QTest::newRow("teacher lifted a word")
            << QStringList{} << QByteArray("-HURE\n") << QByteArray("HAUS\nHURE\nZOO\n")
            << QByteArray("  gesperrt: 2\n");
        QTest::newRow("teacher blocked a word")
            << QStringList{} << QByteArray("# mine\n+zoo\n") << QByteArray("HAUS\n")
            << QByteArray("  gesperrt: 4\n");
    }
    void importAppliesBlocklist() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, overlay);
        QFETCH(QByteArray, exported);
        QFETCH(QByteArray, blockedLine);
        writeFile(QStringLiteral("words.txt"), "Hure\nhaus\nNeger\nHitler\nzoo\n");
        if (!overlay.isEmpty())
            writeFile(QStringLiteral("deutsch-blocklist.txt"), overlay);
        const Run imported =
            run(QStringList{"import", "deutsch"} + options + QStringList{"words.txt"});
        QCOMPARE(imported.exitCode, 0);
        QVERIFY2(imported.out.contains(blockedLine), imported.out.constData());
        QCOMPARE(run({"export", "deutsch"}).out, exported);
    }

    // A faulty change file stops the import before anything is written.
    void importWithFaultyOverlay() {
        writeFile(QStringLiteral("deutsch-blocklist.txt"), "+HURE\nZOO\n");
        const Run imported = run({"import", "deutsch", "list.txt"});
        QCOMPARE(imported.exitCode, 1);
        QVERIFY2(imported.err.contains("deutsch-blocklist.txt"), imported.err.constData());
        QVERIFY(!QFile::exists(path("deutsch.mdb")));
    }

    // clean lists the blocked words of an existing dictionary and removes them; --dry-run only
    // lists them; a second clean finds nothing.
    void cleanCommand() {
        writeDictionary(m_dir.path(), QStringLiteral("deutsch"),
                        {"HAUS", "NEGER", "HURE", "MARSCH", "VOEGEL", "VOEGELN", "ZOO"});
        const Run dry = run({"clean", "deutsch", "--dry-run"});
        QCOMPARE(dry.exitCode, 0);
        QCOMPARE(dry.out, QByteArray("HURE\nNEGER\nVOEGELN\naus deutsch.mdb zu entfernen: 3\n"));
        QCOMPARE(run({"export", "deutsch"}).out,
                 QByteArray("HAUS\nHURE\nMARSCH\nNEGER\nVOEGEL\nVOEGELN\nZOO\n"));

        const Run cleaned = run({"clean", "deutsch"});
        QCOMPARE(cleaned.exitCode, 0);
        QCOMPARE(cleaned.out, QByteArray("HURE\nNEGER\nVOEGELN\naus deutsch.mdb entfernt: 3\n"));
        QCOMPARE(run({"export", "deutsch"}).out, QByteArray("HAUS\nMARSCH\nVOEGEL\nZOO\n"));
        QCOMPARE(run({"clean", "deutsch"}).out, QByteArray("aus deutsch.mdb entfernt: 0\n"));
    }

    // clean removes, on request, the words a source list holds only in capitals (imported
    // before abbreviations were left out), but not one the list also holds as a word.
    void cleanAbbreviations() {
        writeDictionary(m_dir.path(), QStringLiteral("deutsch"),
                        {"ADAC", "HAUS", "KZ", "NEGER", "OEPNV", "ZOO"});
        writeFile(QStringLiteral("source.txt"),
                  "ADAC\nKZ\nhaus\nZOO\nZoo\n\xc3\x96PNV\nigel\nmaus\nbaum\n");
        const Run cleaned = run({"clean", "deutsch", "--abbreviations-from", "source.txt"});
        QCOMPARE(cleaned.exitCode, 0);
        QCOMPARE(cleaned.out, QByteArray("ADAC\nKZ\nNEGER\nOEPNV\n"
                                         "  Abkürzung (Schreibung der Wortliste): 3\n"
                                         "  Sperrliste: 1\n"
                                         "aus deutsch.mdb entfernt: 4\n"));
        QCOMPARE(run({"export", "deutsch"}).out, QByteArray("HAUS\nZOO\n"));
    }

    // The clean removes abbreviations and names by the rules; with the source word list given
    // it keeps every word that list does not hold (a teacher added it), and it keeps every word
    // the teacher lifted on the blocklist.
    void cleanKeepsTeachersWords() {
        writeDictionary(m_dir.path(), QStringLiteral("deutsch"),
                        {"HAUS", "HEIDI", "KM", "NR", "ALDI", "ETC", "ZOO", "KARIN"});
        writeFile(QStringLiteral("source.txt"), "haus\nHeidi\nkm\nAldi\netc\nZoo\nKarin\n");
        writeFile(QStringLiteral("deutsch-blocklist.txt"), "-karin\n");
        const Run cleaned = run({"clean", "deutsch", "--abbreviations-from", "source.txt"});
        QCOMPARE(cleaned.exitCode, 0);
        QCOMPARE(cleaned.out, QByteArray("ALDI\nETC\nHEIDI\nKM\n"
                                         "  Abkürzung (Liste): 1\n"
                                         "  Abkürzung (ohne Vokal): 1\n"
                                         "  Name oder Marke: 2\n"
                                         "aus deutsch.mdb entfernt: 4\n"));
        QCOMPARE(run({"export", "deutsch"}).out, QByteArray("HAUS\nKARIN\nNR\nZOO\n"));
    }

    // The audit lists the words holding a blocked stem that are neither blocked nor excepted;
    // --blocked lists the words such stems block.
    void blocklistAudit() {
        writeDictionary(m_dir.path(), QStringLiteral("deutsch"),
                        {"HAUS", "KUCKUCK", "KUCKUCKSUHR", "MARSCH", "ZOO"});
        writeFile(QStringLiteral("deutsch-blocklist.txt"), "+kuckuck*\n");
        Run audit = run({"blocklist-audit", "deutsch"});
        QCOMPARE(audit.exitCode, 0);
        QCOMPARE(audit.out, QByteArray("KUCKUCKSUHR\tKUCKUCK\n"));
        writeFile(QStringLiteral("deutsch-blocklist.txt"), "+*kuckuck*\n");
        audit = run({"blocklist-audit", "deutsch"});
        QCOMPARE(audit.exitCode, 0);
        QCOMPARE(audit.out, QByteArray());
        audit = run({"blocklist-audit", "deutsch", "--blocked"});
        QCOMPARE(audit.exitCode, 0);
        QCOMPARE(audit.out, QByteArray("KUCKUCK\tKUCKUCK\nKUCKUCKSUHR\tKUCKUCK\n"));
        QCOMPARE(run({"blocklist-audit", "latein"}).exitCode, 2);
        QCOMPARE(run({"blocklist-audit", "english"}).exitCode, 1);
    }

    // Every word of the prepared dictionaries that holds a blocked stem is decided: blocked, or
    // on the exception list. Runs over the real word lists where they are installed.
    void blocklistAuditOfPreparedDictionaries_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("wordList");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("deutsch") << "deutsch" << "/usr/share/dict/ngerman" << QStringList{};
        QTest::newRow("english") << "english" << "/usr/share/dict/british-english"
                                 << QStringList{"--skip-capitalised"};
    }
    void blocklistAuditOfPreparedDictionaries() {
        QFETCH(QString, language);
        QFETCH(QString, wordList);
        QFETCH(QStringList, options);
        if (!QFileInfo::exists(wordList))
            QSKIP("the word list is not installed");
        const Run imported = run(QStringList{"import", language} + options + QStringList{wordList});
        QCOMPARE(imported.exitCode, 0);
        QVERIFY2(imported.out.contains("hinzugef\xc3\xbcgt: "), imported.out.constData());
        const Run audit = run({"blocklist-audit", language});
        QCOMPARE(audit.exitCode, 0);
        QCOMPARE(audit.out, QByteArray());
        QVERIFY2(audit.err.contains(" 0 zu entscheiden"), audit.err.constData());
    }

    // clean of a dictionary that is not there fails without creating it.
    void cleanMissingDictionary() {
        const Run result = run({"clean", "english"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(!result.err.isEmpty());
        QVERIFY(!QFile::exists(path("english.mdb")));
    }

    // A command whose output cannot be written (stdout on a full disk) fails with exit code 1.
    void outputCannotBeWritten_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("board") << QStringList{"board", "deutsch", "--seed", "3"};
        QTest::newRow("solve") << QStringList{"solve", "english", QString(90, QLatin1Char('A'))};
        QTest::newRow("export") << QStringList{"export", "english"};
        QTest::newRow("import") << QStringList{"import", "deutsch", "list.txt"};
        QTest::newRow("clean") << QStringList{"clean", "english"};
    }
    void outputCannotBeWritten() {
        QFETCH(QStringList, args);
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        writeDictionary(m_dir.path(), QStringLiteral("english"), {"AA", "AAA", "HURE"});
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(m_program, args);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.startsWith(QLatin1String("pelunar-admin: ")) && err.count('\n') == 1,
                 qPrintable(err));
        QVERIFY2(englishWordsIn(err).isEmpty(), qPrintable(err));
    }

    // Export of a dictionary that is not there fails (exit 1) without creating it.
    void exportMissingDictionary() {
        const Run result = run({"export", "english"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(!result.err.isEmpty());
        QVERIFY(!QFile::exists(path("english.mdb")));
    }

    // init-highscore creates the empty table once and never overwrites entries.
    void initHighscore() {
        QCOMPARE(run({"init-highscore"}).exitCode, 0);
        {
            data::DataFiles files(m_dir.path());
            data::RowSet rows;
            QVERIFY(files.open(rows, data::schema::kHighscore, data::schema::kHighscoreQuery).ok());
            QCOMPARE(rows.recordCount(), 0);
        }
        writeHighscore(m_dir.path(), {{"Anna", 70, QDate(2024, 2, 3), QTime(8, 0)}});
        QCOMPARE(run({"init-highscore"}).exitCode, 0);
        data::DataFiles files(m_dir.path());
        data::RowSet rows;
        QVERIFY(files.open(rows, data::schema::kHighscore, data::schema::kHighscoreQuery).ok());
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.value(0).toString(), QStringLiteral("Anna"));
    }

    // The tool changes the files of the folder the game uses, and says which when it is not
    // the current folder: a teacher must not import into the wrong class's dictionary.
    void usesTheGameDataFolder_data() {
        QTest::addColumn<QString>("environment");  // PELUNAR_DATA below the test folder
        QTest::addColumn<QString>("folder");       // where the dictionary must appear
        QTest::addColumn<bool>("named");           // the folder is named on stderr
        QTest::newRow("PELUNAR_DATA, a folder still to be made") << "klasse-5b"
                                                                 << "klasse-5b" << true;
        QTest::newRow("no PELUNAR_DATA: the current folder") << ""
                                                             << "" << false;
    }
    void usesTheGameDataFolder() {
        QFETCH(QString, environment);
        QFETCH(QString, folder);
        QFETCH(bool, named);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("PELUNAR_DATA"));
        if (!environment.isEmpty())
            env.insert(QStringLiteral("PELUNAR_DATA"), path(environment));
        const QString expected = QDir::cleanPath(path(folder));

        const Run where = run({"data-folder"}, env);
        QCOMPARE(where.exitCode, 0);
        QCOMPARE(QString::fromLocal8Bit(where.out).trimmed(), expected);
        const Run imported = run({"import", "deutsch", "list.txt"}, env);
        QCOMPARE(imported.exitCode, 0);
        QVERIFY(QFile::exists(expected + QStringLiteral("/deutsch.mdb")));
        QCOMPARE(QFile::exists(path(QStringLiteral("deutsch.mdb"))), folder.isEmpty());
        QCOMPARE(imported.err.contains("pelunar-admin: Datenordner " + expected.toLocal8Bit() +
                                       " (PELUNAR_DATA)"),
                 named);
        if (!folder.isEmpty())
            QVERIFY(QDir(expected).removeRecursively());
    }

    // A default file that cannot be copied into a new data folder is a failure (exit 1), said
    // with the file's name, not a success with a line on stderr.
    void dataFolderFailsWhenACopyFails() {
        // An installation of the tool: bin/ beside share/pelunar/defaults.
        const QString prefix = path(QStringLiteral("prefix"));
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/share/pelunar/defaults")));
        const QString tool = prefix + QStringLiteral("/bin/pelunar-admin");
        QVERIFY(QFile::copy(m_program, tool));
        // Opens, but every read fails (EIO), for root as for anyone.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"),
                            prefix + QStringLiteral("/share/pelunar/defaults/kaputt.ini")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PELUNAR_DATA"), path(QStringLiteral("neu")));
        const QString saved = m_program;
        m_program = tool;
        const Run result = run({"data-folder"}, env);
        m_program = saved;
        QVERIFY(QDir(prefix).removeRecursively());
        QVERIFY(QDir(path(QStringLiteral("neu"))).removeRecursively());
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("kaputt.ini"), result.err.constData());
        QCOMPARE(QString::fromLocal8Bit(result.out).trimmed(), path(QStringLiteral("neu")));
    }
};

QTEST_GUILESS_MAIN(AdminDataTest)
#include "test_admin_data.moc"
