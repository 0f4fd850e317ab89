// Changes reach the database file at once and a killed writer never damages it: a word added
// is in the file while its message box shows, a deletion and a highscore entry as soon as the
// click or the list's load returns - checked through a second connection and again after the
// program is killed; a writer killed in the middle of a bulk import or of a stream of single
// writes leaves a sound file holding every finished write and no half of one.
//
// The same holds for the editor's clean and the teacher's blocklist changes. Two copies of the
// game on one data folder entering their results at the same moment both end up listed.
//
// The killed programs are this test executable itself, started again with
// PELUNAR_DURABILITY_CHILD set, and pelunar-admin import.
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstdio>

#include "data/blocklist.h"
#include "data/data_files.h"
#include "data/rowset.h"
#include "data/schema.h"
#include "editor/dictionary_editor.h"
#include "support/admin_program.h"
#include "support/fixture_data.h"
#include "support/game_driver.h"
#include "ui/label_button.h"

namespace {

constexpr const char* kChildVar = "PELUNAR_DURABILITY_CHILD";
constexpr const char* kFolderVar = "PELUNAR_DURABILITY_FOLDER";

// What a second connection sees in a database file.
struct FileState {
    QString integrity;   // "ok" when sound
    QStringList values;  // first column of the query, in its order
};

FileState readFile(const QString& path, const char* query) {
    FileState state;
    sqlite3* db = nullptr;
    // Read-write, so that a journal left by a killed writer is rolled back as SQLite does.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        state.integrity = QStringLiteral("cannot open: %1").arg(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        return state;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
        QStringList lines;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        state.integrity = lines.join(QLatin1Char('\n'));
    } else {
        state.integrity = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    if (sqlite3_prepare_v2(db, query, -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            state.values << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return state;
}

const char* const kWordsQuery = "SELECT Woerter FROM wort ORDER BY rowid";
const char* const kHighscoreNames = "SELECT Name FROM highscore ORDER BY Punkte DESC, Name";

// Distinct upper-case words: "QD" followed by i in base 26 (letters only).
QString generatedWord(int i) {
    QString word = QStringLiteral("QD");
    do {
        word.append(QChar('A' + i % 26));
        i /= 26;
    } while (i > 0);
    return word;
}

void say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Waits to be killed (and ends by itself should the test be gone).
[[noreturn]] void waitForKill() {
    alarm(60);
    for (;;) pause();
}

// --- The child side ----------------------------------------------------------------------------

// The game of a child: the test's folder, not started, its fakes in place.
GameDriverOptions childOptions(const QString& folder) {
    return GameDriverOptions().at(QDate(2026, 7, 1), QTime(12, 0, 0)).inFolder(folder).notStarted();
}

int runChild(const QString& mode, const QString& folder) {
    if (mode == QLatin1String("add")) {
        // Add a word in the editor; killed while its confirmation shows.
        GameDriver d(childOptions(folder));
        d.messages.onAsk = [](const MsgRequest&) {
            say("box");
            waitForKill();
        };
        Screen* db = d.game().screens().show(ScreenId::frm_db);
        db->findChild<QLineEdit*>(QStringLiteral("txt_neueswort"))->setText(QStringLiteral("Igel"));
        QTest::mouseClick(db->findChild<LabelButton*>(QStringLiteral("cmd_eintrag")),
                          Qt::LeftButton);
        return 3;  // the box never showed
    }
    if (mode == QLatin1String("delete")) {
        // Delete a word in the editor (answering Yes); killed once the click has returned.
        GameDriver d(childOptions(folder));
        d.messages.answerNext(MsgAnswer::Yes);
        Screen* db = d.game().screens().show(ScreenId::frm_db);
        db->findChild<QLineEdit*>(QStringLiteral("txt_neueswort"))->setText(QStringLiteral("HASE"));
        QTest::mouseClick(db->findChild<LabelButton*>(QStringLiteral("lbl_loeschen")),
                          Qt::LeftButton);
        say("done");
        waitForKill();
    }
    if (mode == QLatin1String("highscore")) {
        // Open the highscore list after a finished game; killed once its load has returned.
        GameDriver d(childOptions(folder));
        mdl_variable& st = d.state();
        st.spieleranzahl = 2;
        st.spieler[1] = {QStringLiteral("Tom"), QStringLiteral("90"), QStringLiteral("0.jpg")};
        st.spieler[2] = {QStringLiteral("Eva"), QStringLiteral("70"), QStringLiteral("1.jpg")};
        st.spieler[3] = {QString(), QStringLiteral("0"), QString()};
        st.spieler[4] = {QString(), QStringLiteral("0"), QString()};
        st.spiel_beendet = true;
        d.game().screens().show(ScreenId::frm_highscore);
        say("done");
        waitForKill();
    }
    if (mode == QLatin1String("race")) {
        // Enter a finished game's results the moment the go file appears (both racers at once).
        GameDriver d(childOptions(folder));
        const QString name = qEnvironmentVariable("PELUNAR_DURABILITY_NAME");
        mdl_variable& st = d.state();
        st.spieleranzahl = 1;
        st.spieler[1] = {name, qEnvironmentVariable("PELUNAR_DURABILITY_POINTS"), QString()};
        for (int i = 2; i <= 4; ++i) st.spieler[i] = {QString(), QStringLiteral("0"), QString()};
        st.spiel_beendet = true;
        d.messages.onAsk = [](const MsgRequest& request) {
            std::printf("box: %s\n", qPrintable(request.text.simplified()));
            std::fflush(stdout);
        };
        d.messages.answerNext(MsgAnswer::No);
        say("ready");
        const QString go = folder + QStringLiteral("/go");
        for (int i = 0; i < 60000 && !QFile::exists(go); ++i) QThread::usleep(200);
        d.game().screens().show(ScreenId::frm_highscore);
        say("done");
        return 0;
    }
    if (mode == QLatin1String("clean")) {
        // The editor's clean of a big dictionary; killed while it runs.
        data::DataFiles files(folder);
        DictionaryEditor editor(files);
        if (!editor.open(QStringLiteral("deutsch")))
            return 4;
        say("cleaning");
        const DictionaryEditor::Report report = editor.clean();
        return report.ok ? 0 : 5;
    }
    if (mode == QLatin1String("overlay")) {
        // The teacher blocks word after word in the editor; each change is saved on its own.
        data::DataFiles files(folder);
        DictionaryEditor editor(files);
        if (!editor.open(QStringLiteral("deutsch")))
            return 4;
        for (int i = 0; i < 100000; ++i) {
            if (!editor.block(generatedWord(i)).ok)
                return 5;
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
        return 0;
    }
    if (mode == QLatin1String("stream")) {
        // Adds generated words one by one, each its own write; reports each after it returned.
        data::DataFiles files(folder);
        data::RowSet rows;
        if (!files.open(rows, QStringLiteral("deutsch"), QLatin1String(data::schema::kWortQuery))) {
            return 4;
        }
        for (int i = 0; i < 100000; ++i) {
            if (!rows.addNew({generatedWord(i)}))
                return 5;
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
        return 0;
    }
    return 2;
}

}  // namespace

// --- The test side -----------------------------------------------------------------------------

class TestDurability : public QObject {
    Q_OBJECT
  private slots:
    void inFileWhileBoxShows();
    void survivesKillAfterChange_data();
    void survivesKillAfterChange();
    void killDuringSingleWrites();
    void killDuringBulkImport_data();
    void killDuringBulkImport();
    void killDuringClean_data();
    void killDuringClean();
    void killDuringEditorClean_data();
    void killDuringEditorClean();
    void killDuringBlocklistChanges();
    void twoGamesEnterAtOnce();

  private:
    // Starts this executable as a child in mode on folder, with the variables of extra besides.
    void startChild(QProcess& process, const QString& mode, const QString& folder,
                    const QProcessEnvironment& extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(extra);
        env.insert(QLatin1String(kChildVar), mode);
        env.insert(QLatin1String(kFolderVar), folder);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QCoreApplication::applicationFilePath(), {});
    }
    static QByteArray readLineFrom(QProcess& process, int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (!process.canReadLine()) {
            const int left = timeoutMs - int(timer.elapsed());
            if (left <= 0 || !process.waitForReadyRead(left))
                break;
        }
        return process.canReadLine() ? process.readLine().trimmed() : QByteArray();
    }
    static void kill(QProcess& process) {
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished(10000);
    }
};

// In this process: a second connection sees each change at the moment the program reports it.
void TestDurability::inFileWhileBoxShows() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    GameDriver d(GameDriverOptions()
                     .at(QDate(2026, 7, 1), QTime(12, 0))
                     .withDictionary(QStringLiteral("deutsch"), {"HASE", "HAUS"})
                     .withHighscore({{"Alt", 50, QDate(2020, 1, 1), QTime(8, 0)}})
                     .preparing([](const QString& folder) { writeShippedBlocklists(folder); })
                     .inFolder(dir.path())
                     .notStarted());
    const QString dict = dir.filePath(QStringLiteral("deutsch.mdb"));
    Screen* db = d.game().screens().show(ScreenId::frm_db);
    QStringList seenWhileBoxShows;
    d.messages.onAsk = [&](const MsgRequest& request) {
        if (request.title == QStringLiteral("Wort hinzugefügt")) {
            seenWhileBoxShows = readFile(dict, kWordsQuery).values;
        }
    };
    db->findChild<QLineEdit*>(QStringLiteral("txt_neueswort"))->setText(QStringLiteral("Igel"));
    QTest::mouseClick(db->findChild<LabelButton*>(QStringLiteral("cmd_eintrag")), Qt::LeftButton);
    QCOMPARE(seenWhileBoxShows, (QStringList{"HASE", "HAUS", "IGEL"}));

    d.messages.answerNext(MsgAnswer::Yes);
    db->findChild<QLineEdit*>(QStringLiteral("txt_neueswort"))->setText(QStringLiteral("HAS"));
    QTest::mouseClick(db->findChild<LabelButton*>(QStringLiteral("lbl_loeschen")), Qt::LeftButton);
    QCOMPARE(readFile(dict, kWordsQuery).values, (QStringList{"HAUS", "IGEL"}));

    d.state().spieler[1] = {QStringLiteral("Tom"), QStringLiteral("90"), QString()};
    d.state().spiel_beendet = true;
    QVERIFY(d.game().screens().show(ScreenId::frm_highscore));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("highscore.mdb")), kHighscoreNames).values,
             (QStringList{"Tom", "Alt"}));
}

// The program is killed (no clean end, no closing of files) right after it reported a change:
// the change is in the file and the file is sound.
void TestDurability::survivesKillAfterChange_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("signal");  // what the child says before it is killed
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("word added, box showing")
        << "add" << QByteArray("box") << "deutsch.mdb" << QByteArray(kWordsQuery)
        << QStringList{"HASE", "HAUS", "IGEL"};
    QTest::newRow("word deleted") << "delete" << QByteArray("done") << "deutsch.mdb"
                                  << QByteArray(kWordsQuery) << QStringList{"HAUS"};
    QTest::newRow("highscore entered")
        << "highscore" << QByteArray("done") << "highscore.mdb" << QByteArray(kHighscoreNames)
        << QStringList{"Tom", "Eva", "Alt"};
}

void TestDurability::survivesKillAfterChange() {
    QFETCH(QString, mode);
    QFETCH(QByteArray, signal);
    QFETCH(QString, file);
    QFETCH(QByteArray, query);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeDictionary(dir.path(), QStringLiteral("deutsch"), {"HASE", "HAUS"});
    writeHighscore(dir.path(), {{"Alt", 50, QDate(2020, 1, 1), QTime(8, 0)}});
    writeShippedBlocklists(dir.path());

    QProcess child;
    startChild(child, mode, dir.path());
    QVERIFY(child.waitForStarted());
    const QByteArray said = readLineFrom(child, 60000);
    QCOMPARE(said, signal);
    QCOMPARE(child.state(), QProcess::Running);
    kill(child);
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    const FileState state = readFile(dir.filePath(file), query.constData());
    QCOMPARE(state.integrity, QStringLiteral("ok"));
    QCOMPARE(state.values, expected);
}

// A stream of single writes killed part way: every write reported as done is there, at most
// the one in flight beyond them, in order, each whole.
void TestDurability::killDuringSingleWrites() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeDictionary(dir.path(), QStringLiteral("deutsch"), {"HASE"});
    QProcess child;
    startChild(child, QStringLiteral("stream"), dir.path());
    QVERIFY(child.waitForStarted());
    int reported = -1;
    while (reported < 200) {
        const QByteArray line = readLineFrom(child, 60000);
        QVERIFY2(!line.isEmpty(), "the writer stopped reporting");
        reported = line.toInt();
    }
    kill(child);
    const FileState state = readFile(dir.filePath(QStringLiteral("deutsch.mdb")), kWordsQuery);
    QCOMPARE(state.integrity, QStringLiteral("ok"));
    QCOMPARE(state.values.first(), QStringLiteral("HASE"));
    const int written = int(state.values.size()) - 1;
    QVERIFY2(written >= reported + 1,
             qPrintable(QStringLiteral("%1 written, %2 reported").arg(written).arg(reported + 1)));
    // Output still in the pipe may report more than was read, but never more than is stored.
    const QByteArray rest = child.readAllStandardOutput().trimmed();
    const int lastReported = rest.isEmpty() ? reported : rest.split('\n').last().toInt();
    QVERIFY(written >= lastReported + 1);
    QVERIFY(written <= lastReported + 2);
    for (int i = 0; i < written; ++i) QCOMPARE(state.values[i + 1], generatedWord(i));
}

// pelunar-admin import adds a big list in one transaction; killed in the middle of it (or of
// its commit) the dictionary holds all of the list or none of it.
void TestDurability::killDuringBulkImport_data() {
    QTest::addColumn<int>("delayMs");  // after the writer's journal appears
    QTest::newRow("at once") << 0;
    QTest::newRow("after 150 ms") << 150;
    QTest::newRow("after 600 ms") << 600;
}

void TestDurability::killDuringBulkImport() {
    QFETCH(int, delayMs);
    const QString admin = adminProgram();
    if (admin.isEmpty())
        QSKIP("pelunar-admin is not built");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList before{"HASE", "HAUS", "IGEL"};
    writeDictionary(dir.path(), QStringLiteral("deutsch"), before);
    constexpr int kWords = 400000;
    {
        QFile list(dir.filePath(QStringLiteral("liste.txt")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        QByteArray content;
        for (int i = 0; i < kWords; ++i) content += generatedWord(i).toLatin1() + '\n';
        list.write(content);
    }
    const QString dict = dir.filePath(QStringLiteral("deutsch.mdb"));
    const QString journal = dict + QStringLiteral("-journal");

    QProcess writer;
    writer.setWorkingDirectory(dir.path());
    writer.start(admin, {QStringLiteral("import"), QStringLiteral("deutsch"),
                         dir.filePath(QStringLiteral("liste.txt"))});
    QVERIFY(writer.waitForStarted());
    // Wait (bounded) until the writer has begun changing the file.
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(journal) && writer.state() == QProcess::Running &&
           timer.elapsed() < 60000) {
        QThread::msleep(1);
    }
    if (delayMs > 0)
        QThread::msleep(delayMs);
    const bool killedRunning = writer.state() == QProcess::Running;
    kill(writer);

    const FileState state = readFile(dict, "SELECT Woerter FROM wort ORDER BY rowid");
    QCOMPARE(state.integrity, QStringLiteral("ok"));
    const qsizetype count = state.values.size();
    QVERIFY2(count == before.size() || count == before.size() + kWords,
             qPrintable(QStringLiteral("%1 rows").arg(count)));
    QCOMPARE(state.values.mid(0, before.size()), before);
    if (count > before.size()) {
        QCOMPARE(state.values[before.size()], generatedWord(0));
        QCOMPARE(state.values.last(), generatedWord(kWords - 1));
    }
    qInfo("killed %s; the import is %s", killedRunning ? "while running" : "after it ended",
          count > before.size() ? "all there" : "not there at all");
    // The kill must have hit a running writer for the case to mean anything.
    if (!killedRunning)
        QWARN("the import finished before it was killed");
    QVERIFY(delayMs > 0 || killedRunning);
}

// pelunar-admin clean deletes the blocked words in one transaction; killed in the middle of it
// the dictionary holds all its words or exactly the unblocked ones.
void TestDurability::killDuringClean_data() {
    QTest::addColumn<int>("delayMs");  // after the writer's journal appears
    QTest::newRow("at once") << 0;
    QTest::newRow("after 100 ms") << 100;
    QTest::newRow("after 400 ms") << 400;
}

void TestDurability::killDuringClean() {
    QFETCH(int, delayMs);
    const QString admin = adminProgram();
    if (admin.isEmpty())
        QSKIP("pelunar-admin is not built");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    constexpr int kWords = 300000;
    QStringList words;
    QByteArray changes;
    for (int i = 0; i < kWords; ++i) {
        words << generatedWord(i);
        if (i % 2 == 0)
            changes += '+' + generatedWord(i).toLatin1() + '\n';
    }
    writeDictionary(dir.path(), QStringLiteral("deutsch"), words);
    {
        // The teacher's additions to the blocklist: every other generated word.
        QFile overlay(dir.filePath(QStringLiteral("deutsch-blocklist.txt")));
        QVERIFY(overlay.open(QIODevice::WriteOnly));
        overlay.write(changes);
    }
    const QString dict = dir.filePath(QStringLiteral("deutsch.mdb"));
    const QString journal = dict + QStringLiteral("-journal");

    QProcess writer;
    writer.setWorkingDirectory(dir.path());
    writer.setStandardOutputFile(QProcess::nullDevice());
    writer.start(admin, {QStringLiteral("clean"), QStringLiteral("deutsch")});
    QVERIFY(writer.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(journal) && writer.state() == QProcess::Running &&
           timer.elapsed() < 60000) {
        QThread::msleep(1);
    }
    if (delayMs > 0)
        QThread::msleep(delayMs);
    const bool killedRunning = writer.state() == QProcess::Running;
    kill(writer);

    const FileState state = readFile(dict, "SELECT Woerter FROM wort ORDER BY rowid");
    QCOMPARE(state.integrity, QStringLiteral("ok"));
    const qsizetype count = state.values.size();
    QVERIFY2(count == kWords || count == kWords / 2,
             qPrintable(QStringLiteral("%1 rows").arg(count)));
    if (count == kWords / 2) {
        for (qsizetype k = 0; k < count; ++k)
            QCOMPARE(state.values[k], generatedWord(int(2 * k + 1)));
    }
    qInfo("killed %s; the clean is %s", killedRunning ? "while running" : "after it ended",
          count == kWords ? "not there at all" : "all there");
    if (!killedRunning)
        QWARN("the clean finished before it was killed");
    QVERIFY(delayMs > 0 || killedRunning);
}

// The editor's clean deletes the blocked words and merges the copies of words stored twice in one
// transaction, the unique index included; killed in the middle of it the dictionary is as before
// or as after.
void TestDurability::killDuringEditorClean_data() {
    QTest::addColumn<int>("delayMs");  // after the writer's journal appears
    QTest::newRow("at once") << 0;
    QTest::newRow("after 100 ms") << 100;
    QTest::newRow("after 400 ms") << 400;
}

void TestDurability::killDuringEditorClean() {
    QFETCH(int, delayMs);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Every generated word; each third one stored twice; every other one blocked.
    constexpr int kWords = 150000;
    QStringList words;
    QByteArray changes;
    for (int i = 0; i < kWords; ++i) {
        words << generatedWord(i);
        if (i % 3 == 0)
            words << generatedWord(i);
        if (i % 2 == 0)
            changes += '+' + generatedWord(i).toLatin1() + '\n';
    }
    writeDictionary(dir.path(), QStringLiteral("deutsch"), words);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("blocklist")));
    {
        QFile shipped(dir.filePath(QStringLiteral("blocklist/deutsch.txt")));
        QVERIFY(shipped.open(QIODevice::WriteOnly));
        shipped.write("# nothing shipped\n");
        QFile overlay(dir.filePath(QStringLiteral("deutsch-blocklist.txt")));
        QVERIFY(overlay.open(QIODevice::WriteOnly));
        overlay.write(changes);
    }
    const QString dict = dir.filePath(QStringLiteral("deutsch.mdb"));
    const QString journal = dict + QStringLiteral("-journal");

    QProcess child;
    startChild(child, QStringLiteral("clean"), dir.path());
    QVERIFY(child.waitForStarted());
    QCOMPARE(readLineFrom(child, 60000), QByteArray("cleaning"));
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(journal) && child.state() == QProcess::Running &&
           timer.elapsed() < 60000) {
        QThread::msleep(1);
    }
    if (delayMs > 0)
        QThread::msleep(delayMs);
    const bool killedRunning = child.state() == QProcess::Running;
    kill(child);

    const FileState state = readFile(dict, "SELECT Woerter FROM wort ORDER BY rowid");
    QCOMPARE(state.integrity, QStringLiteral("ok"));
    if (state.values.size() == words.size()) {
        QCOMPARE(state.values, words);
    } else {
        QCOMPARE(state.values.size(), kWords / 2);
        for (qsizetype k = 0; k < state.values.size(); ++k)
            QCOMPARE(state.values[k], generatedWord(int(2 * k + 1)));
    }
    qInfo("killed %s; the clean is %s", killedRunning ? "while running" : "after it ended",
          state.values.size() == words.size() ? "not there at all" : "all there");
    if (!killedRunning)
        QWARN("the clean finished before it was killed");
    QVERIFY(delayMs > 0 || killedRunning);
}

// The teacher's blocklist changes are saved one by one; a kill leaves the overlay file readable,
// holding every change reported as saved and at most the one in flight.
void TestDurability::killDuringBlocklistChanges() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeDictionary(dir.path(), QStringLiteral("deutsch"), {"HASE"});
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("blocklist")));
    {
        QFile shipped(dir.filePath(QStringLiteral("blocklist/deutsch.txt")));
        QVERIFY(shipped.open(QIODevice::WriteOnly));
        shipped.write("hure*\n");
    }
    QProcess child;
    startChild(child, QStringLiteral("overlay"), dir.path());
    QVERIFY(child.waitForStarted());
    int reported = -1;
    while (reported < 100) {
        const QByteArray line = readLineFrom(child, 60000);
        QVERIFY2(!line.isEmpty(), "the editor stopped reporting");
        reported = line.toInt();
    }
    kill(child);
    const QByteArray rest = child.readAllStandardOutput().trimmed();
    const int lastReported = rest.isEmpty() ? reported : rest.split('\n').last().toInt();

    data::Blocklist list;
    const data::Status loaded = list.load(dir.filePath(QStringLiteral("blocklist/deutsch.txt")),
                                          dir.filePath(QStringLiteral("deutsch-blocklist.txt")));
    QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
    const QStringList changes = list.changes();
    QVERIFY2(
        changes.size() >= lastReported + 1 && changes.size() <= lastReported + 2,
        qPrintable(
            QStringLiteral("%1 saved, %2 reported").arg(changes.size()).arg(lastReported + 1)));
    for (int i = 0; i < changes.size(); ++i)
        QCOMPARE(changes[i], QLatin1Char('+') + generatedWord(i));
}

// Two copies of the game on one data folder enter a finished game's results at the same
// moment, again and again: every time both results are listed, the list holds ten rows, and no
// row mixes the two.
void TestDurability::twoGamesEnterAtOnce() {
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QList<HighscoreRow> full;
        for (int i = 0; i < 10; ++i)
            full.append(
                {QStringLiteral("Alt%1").arg(i), 500 - 40 * i, QDate(2020, 1, 1), QTime(8, 0)});
        writeHighscore(dir.path(), full);
        QProcess racers[2];
        const char* names[2] = {"Tom", "Eva"};
        const char* points[2] = {"470", "460"};
        for (int r = 0; r < 2; ++r) {
            QProcessEnvironment player;
            player.insert(QStringLiteral("PELUNAR_DURABILITY_NAME"), QLatin1String(names[r]));
            player.insert(QStringLiteral("PELUNAR_DURABILITY_POINTS"), QLatin1String(points[r]));
            startChild(racers[r], QStringLiteral("race"), dir.path(), player);
        }
        for (QProcess& racer : racers) {
            QVERIFY(racer.waitForStarted());
            QCOMPARE(readLineFrom(racer, 60000), QByteArray("ready"));
        }
        {
            QFile go(dir.filePath(QStringLiteral("go")));
            QVERIFY(go.open(QIODevice::WriteOnly));
        }
        for (QProcess& racer : racers) {
            QVERIFY(racer.waitForFinished(60000));
            const QByteArray said = racer.readAllStandardOutput();
            QVERIFY2(said.trimmed().endsWith("done"), said.constData());
            QVERIFY2(!said.contains("box:"), said.constData());
        }
        const FileState state =
            readFile(dir.filePath(QStringLiteral("highscore.mdb")),
                     "SELECT Name || ':' || Punkte FROM highscore ORDER BY Punkte DESC, Name");
        QCOMPARE(state.integrity, QStringLiteral("ok"));
        QCOMPARE(state.values,
                 (QStringList{"Alt0:500", "Tom:470", "Alt1:460", "Eva:460", "Alt2:420", "Alt3:380",
                              "Alt4:340", "Alt5:300", "Alt6:260", "Alt7:220"}));
    }
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kChildVar)) {
        QApplication app(argc, argv);
        return runChild(qEnvironmentVariable(kChildVar), qEnvironmentVariable(kFolderVar));
    }
    QApplication app(argc, argv);
    TestDurability test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_durability.moc"
