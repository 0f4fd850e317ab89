#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "data/data_files.h"
#include "data/data_folder.h"
#include "data/schema.h"
#include "results/highscore_entry.h"
#include "support/fixture_data.h"
#include "support/other_account.h"

// Where an installed or built program keeps its data, how a new data folder gets its files, and
// how a folder is shared by several accounts or used read-only. The cases that need other
// accounts run in child processes that take them on (only possible as root).
class TestDataFolder : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void choosesFolder_data();
    void choosesFolder();
    void findsInstalledFiles();
    void seedsMissingFilesOnly_data();
    void seedsMissingFilesOnly();
    void readOnlyFolderPlaysButSavesNothing();
    void classFolderSharedByTwoAccounts();
    void explainsUnusedClassFolder_data();
    void explainsUnusedClassFolder();
    void seedsOnlyANewFolder_data();
    void seedsOnlyANewFolder();
    void namesWhatBlocksWriting_data();
    void namesWhatBlocksWriting();
    void groupReadsWhatItWrites();

  private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_root;
};

namespace {

using data::DataFolderSource;

QString expand(QString text, const QString& root) {
    return text.replace(QStringLiteral("{tmp}"), root);
}

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

constexpr gid_t kClassGroup = 4242;

PlayerTable players(const QString& name, const QString& points) {
    PlayerTable table;
    table[1].name = name;
    table[1].punkte = points;
    for (int i = 2; i <= 4; ++i) table[i].punkte = QStringLiteral("0");
    return table;
}

// Enters name with points into the highscore list of folder; the status's message on failure.
QString enter(const QString& folder, const QString& name, const QString& points) {
    data::DataFiles files(folder);
    data::RowSet high;
    const EntryResult result =
        enterResults(files, high, players(name, points), QDateTime::currentDateTime());
    return result.status ? QString() : result.status.error();
}

QStringList highscoreNames(const QString& folder) {
    data::DataFiles files(folder);
    data::RowSet high;
    QStringList names;
    if (!files.open(high, QLatin1String(data::schema::kHighscore),
                    QLatin1String(data::schema::kHighscoreQuery)))
        return {QStringLiteral("<cannot open>")};
    for (int r = 0; r < high.recordCount(); ++r) names << high.valueAt(r, 0).toString();
    names.sort();
    return names;
}

}  // namespace

void TestDataFolder::init() {
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    m_root = m_tmp->path();
    // The child processes of other accounts must be able to reach the folders below.
    QVERIFY(QFile::setPermissions(m_root, QFile::Permissions(0x7755)));
}

void TestDataFolder::choosesFolder_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("environment");  // PELUNAR_DATA
    QTest::addColumn<QByteArray>("config");    // the system configuration; null: no file
    QTest::addColumn<QString>("xdg");          // XDG_DATA_HOME
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("noted");  // something was said about a folder passed over

    const QByteArray classFolder("[Klasse]\nOrdner={tmp}/schule/klasse-5b\n");
    const auto env = int(DataFolderSource::Environment);
    const auto cls = int(DataFolderSource::ClassFolder);
    const auto user = int(DataFolderSource::UserFolder);
    const auto current = int(DataFolderSource::CurrentFolder);
    QTest::newRow("installed: PELUNAR_DATA before the class folder")
        << true << "{tmp}/env" << classFolder << "{tmp}/xdg"
        << "{tmp}/env" << env << false;
    QTest::newRow("installed: relative PELUNAR_DATA from the current folder")
        << true << "daten" << QByteArray() << ""
        << "{tmp}/cwd/daten" << env << false;
    QTest::newRow("installed: missing class folder is made")
        << true << "" << classFolder << "{tmp}/xdg"
        << "{tmp}/schule/klasse-5b" << cls << false;
    QTest::newRow("installed: class folder that cannot be made, the user's")
        << true << "" << QByteArray("[Klasse]\nOrdner={tmp}/eine-datei/klasse\n") << "{tmp}/xdg"
        << "{tmp}/xdg/pelunar" << user << true;
    QTest::newRow("installed: relative class folder is refused")
        << true << "" << QByteArray("[Klasse]\nOrdner=klasse-5b\n") << "{tmp}/xdg"
        << "{tmp}/xdg/pelunar" << user << true;
    QTest::newRow("installed: configuration without a class folder")
        << true << "" << QByteArray("# nichts eingetragen\n[Klasse]\n") << "{tmp}/xdg"
        << "{tmp}/xdg/pelunar" << user << false;
    QTest::newRow("installed: no configuration, XDG_DATA_HOME")
        << true << "" << QByteArray() << "{tmp}/xdg"
        << "{tmp}/xdg/pelunar" << user << false;
    QTest::newRow("installed: no XDG_DATA_HOME, the home folder")
        << true << "" << QByteArray() << ""
        << "{tmp}/home/.local/share/pelunar" << user << false;
    QTest::newRow("installed: relative XDG_DATA_HOME is ignored")
        << true << "" << QByteArray() << "xdg"
        << "{tmp}/home/.local/share/pelunar" << user << false;
    QTest::newRow("build folder: the current folder, no class folder")
        << false << "" << classFolder << "{tmp}/xdg"
        << "{tmp}/cwd" << current << false;
    QTest::newRow("build folder: PELUNAR_DATA") << false << "{tmp}/env" << QByteArray() << ""
                                                << "{tmp}/env" << env << false;
}

// Guards the order of the places and the fallbacks when a named folder cannot be used.
void TestDataFolder::choosesFolder() {
    QFETCH(bool, installed);
    QFETCH(QString, environment);
    QFETCH(QByteArray, config);
    QFETCH(QString, xdg);
    QFETCH(QString, expected);
    QFETCH(int, source);
    QFETCH(bool, noted);

    writeFile(m_root + QStringLiteral("/eine-datei"), "not a folder");
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/cwd")));
    data::DataFolderInputs inputs;
    inputs.installed = installed;
    inputs.environment = expand(environment, m_root);
    inputs.configFile = m_root + QStringLiteral("/etc/pelunar.conf");
    if (!config.isNull())
        writeFile(inputs.configFile, expand(QString::fromUtf8(config), m_root).toUtf8());
    inputs.xdgDataHome = expand(xdg, m_root);
    inputs.home = m_root + QStringLiteral("/home");
    inputs.currentFolder = m_root + QStringLiteral("/cwd");

    const data::DataFolder chosen = data::chooseDataFolder(inputs);
    QCOMPARE(chosen.path, expand(expected, m_root));
    QCOMPARE(int(chosen.source), source);
    QVERIFY(QFileInfo(chosen.path).isDir());
    QVERIFY(chosen.exists);
    QVERIFY(chosen.writable);
    QVERIFY2(chosen.notes.isEmpty() != noted, qPrintable(chosen.notes.join(QLatin1Char('\n'))));
}

// An installed program is told from a built one by its files beside its bin folder.
void TestDataFolder::findsInstalledFiles() {
    const QString bin = m_root + QStringLiteral("/usr/bin");
    QVERIFY(QDir().mkpath(bin));
    QCOMPARE(data::installedFilesFolder(bin), QString());
    QVERIFY(!data::dataFolderInputs(bin).installed);
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/usr/share/pelunar")));
    QCOMPARE(data::installedFilesFolder(bin), m_root + QStringLiteral("/usr/share/pelunar"));
    QVERIFY(data::dataFolderInputs(bin).installed);
}

void TestDataFolder::seedsMissingFilesOnly_data() {
    QTest::addColumn<QStringList>("present");  // "name=content"; "@folder", "@link" in the way
    QTest::addColumn<QStringList>("copied");

    const QStringList all{"deutsch.mdb", "highscore.mdb", "pelunar.ini"};
    QTest::newRow("new folder gets every file") << QStringList() << all;
    QTest::newRow("the teacher's dictionary stays")
        << QStringList{"deutsch.mdb=LEHRERIN"} << QStringList{"highscore.mdb", "pelunar.ini"};
    QTest::newRow("complete folder is left alone")
        << QStringList{"deutsch.mdb=A", "highscore.mdb=B", "pelunar.ini=C"} << QStringList();
    QTest::newRow("a folder or a dangling link in the way stays")
        << QStringList{"highscore.mdb=@folder", "pelunar.ini=@link"} << QStringList{"deutsch.mdb"};
}

// Guards against a start that replaces a class's dictionary, list or password with the
// installed defaults, and against copies left half-written or under temporary names.
void TestDataFolder::seedsMissingFilesOnly() {
    QFETCH(QStringList, present);
    QFETCH(QStringList, copied);

    const QString defaults = m_root + QStringLiteral("/share/defaults");
    const QString folder = m_root + QStringLiteral("/daten");
    QVERIFY(QDir().mkpath(folder));
    for (const char* name : {"deutsch.mdb", "highscore.mdb", "pelunar.ini"})
        writeFile(defaults + QLatin1Char('/') + QLatin1String(name), QByteArray("DEFAULT ") + name);
    writeFile(defaults + QStringLiteral("/unterordner/datei"), "not seeded");
    QMap<QString, QByteArray> before;
    for (const QString& entry : present) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        const QByteArray content = entry.section(QLatin1Char('='), 1).toUtf8();
        const QString path = folder + QLatin1Char('/') + name;
        if (content == "@folder")
            QVERIFY(QDir().mkpath(path));
        else if (content == "@link")
            QVERIFY(QFile::link(m_root + QStringLiteral("/nirgends"), path));
        else
            writeFile(path, content);
        before[name] = content;
    }

    const data::SeedResult seeded = data::seedDataFolder(folder, defaults);
    QCOMPARE(seeded.copied, copied);
    QVERIFY2(seeded.failed.isEmpty(), qPrintable(seeded.failed.join(QLatin1Char('\n'))));
    for (const QString& name : copied) {
        QCOMPARE(readFile(folder + QLatin1Char('/') + name), "DEFAULT " + name.toUtf8());
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QString path = folder + QLatin1Char('/') + it.key();
        if (it.value() == "@folder")
            QVERIFY(QFileInfo(path).isDir());
        else if (it.value() == "@link")
            QVERIFY(QFileInfo(path).isSymLink() && !QFileInfo::exists(path));
        else
            QCOMPARE(readFile(path), it.value());
    }
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                    QDir::NoDotAndDotDot | QDir::System);
    QCOMPARE(left.size(), 3);  // the three names, nothing under a temporary name, no sub-folder
}

// Guards the read-only class folder: the game plays from it, nothing is written into it, and
// the failure to save is reported instead of claimed as done.
void TestDataFolder::readOnlyFolderPlaysButSavesNothing() {
    const QString folder = m_root + QStringLiteral("/klasse");
    const QString defaults = m_root + QStringLiteral("/defaults");
    QVERIFY(QDir().mkpath(folder));
    writeDictionary(folder, QStringLiteral("deutsch"), {"BAUM", "HAUS"});
    writeHighscore(folder, {{QStringLiteral("Ada"), 50, QDate(2026, 1, 2), QTime(10, 0)}});
    writeFile(defaults + QStringLiteral("/english.mdb"), "DEFAULT");
    writeFile(m_root + QStringLiteral("/pelunar.conf"),
              QStringLiteral("[Klasse]\nOrdner=%1\n").arg(folder).toUtf8());

    const auto work = [&]() -> QString {
        data::DataFolderInputs inputs;
        inputs.installed = true;
        inputs.configFile = m_root + QStringLiteral("/pelunar.conf");
        inputs.home = m_root + QStringLiteral("/home");
        inputs.currentFolder = m_root;
        const data::DataFolder chosen = data::chooseDataFolder(inputs);
        if (chosen.path != folder || chosen.source != DataFolderSource::ClassFolder)
            return QStringLiteral("chose %1").arg(chosen.path);
        if (chosen.writable || data::canWriteIn(folder, QStringLiteral("highscore.mdb")))
            return QStringLiteral("the folder counts as writable");
        data::DataFiles files(folder);
        data::RowSet words;
        const data::Status opened =
            files.open(words, QStringLiteral("deutsch"), QLatin1String(data::schema::kWortQuery));
        if (!opened || words.recordCount() != 2)
            return QStringLiteral("the dictionary cannot be read: ") + opened.error();
        if (enter(folder, QStringLiteral("Bo"), QStringLiteral("90")).isEmpty())
            return QStringLiteral("the entry was reported as stored");
        const data::SeedResult seeded = data::seedDataFolder(folder, defaults);
        if (!seeded.copied.isEmpty() || seeded.failed.size() != 1)
            return QStringLiteral("seeding: copied %1, failed %2")
                .arg(seeded.copied.join(','), seeded.failed.join(','));
        return {};
    };
    QString problem;
    if (::geteuid() == 0) {
        problem = runAsAccount(kNobodyId, kNobodyId, work);
    } else {
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x5555)));
        QVERIFY(QFile::setPermissions(folder + QStringLiteral("/highscore.mdb"),
                                      QFile::Permissions(0x4444)));
        problem = work();
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7755)));
    }
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(highscoreNames(folder), QStringList{"Ada"});
    QVERIFY(!QFile::exists(folder + QStringLiteral("/english.mdb")));
}

// Guards the shared class folder: what one pupil's game makes there (the seeded list, its
// journal) must stay writable for the next pupil of the class.
void TestDataFolder::classFolderSharedByTwoAccounts() {
    if (::geteuid() != 0)
        QSKIP("needs root to play two accounts");
    const QString folder = m_root + QStringLiteral("/klasse-5b");
    const QString defaults = m_root + QStringLiteral("/defaults");
    QVERIFY(QDir().mkpath(defaults));
    writeHighscore(defaults, {});
    writeDictionary(defaults, QStringLiteral("deutsch"), {"BAUM"});
    // As the administrator prepares it: group-owned, group-writable, new files keep the group.
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), 0, kClassGroup), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 02775), 0);

    const auto pupil = [&](const QString& name, const QString& points, bool seeds) {
        return [=]() -> QString {
            ::umask(022);  // the usual umask of a pupil's session
            if (!data::shareNewFilesWithGroup(folder))
                return QStringLiteral("the folder does not count as shared");
            const data::SeedResult seeded = data::seedDataFolder(folder, defaults);
            if (seeded.copied.isEmpty() == seeds)
                return QStringLiteral("copied: ") + seeded.copied.join(QLatin1Char(','));
            return enter(folder, name, points);
        };
    };
    QString problem = runAsAccount(65534, kClassGroup, pupil(QStringLiteral("Ada"), "70", true));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = runAsAccount(65533, kClassGroup, pupil(QStringLiteral("Bo"), "80", false));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QCOMPARE(highscoreNames(folder), (QStringList{"Ada", "Bo"}));
    struct stat info {};
    QCOMPARE(
        ::stat(QFile::encodeName(folder + QStringLiteral("/highscore.mdb")).constData(), &info), 0);
    QVERIFY(info.st_mode & S_IWGRP);
    QCOMPARE(info.st_gid, kClassGroup);
}

void TestDataFolder::explainsUnusedClassFolder_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("used");      // the class folder is the data folder
    QTest::addColumn<QString>("cause");  // what the note must name; empty: no note
    QTest::newRow("as it should be") << QByteArray("[Klasse]\nOrdner={tmp}/k\n") << true << "";
    QTest::newRow("section in lower case")
        << QByteArray("[klasse]\nOrdner={tmp}/k\n") << false << "„[klasse]“";
    QTest::newRow("section line commented out")
        << QByteArray("#[Klasse]\nOrdner={tmp}/k\n") << false << "vor jeder Abschnittszeile";
    QTest::newRow("key in lower case")
        << QByteArray("[Klasse]\nordner={tmp}/k\n") << false << "„ordner“";
    QTest::newRow("folder cannot be made")
        << QByteArray("[Klasse]\nOrdner={tmp}/eine-datei/k\n") << false << "kein Ordner";
    QTest::newRow("relative folder")
        << QByteArray("[Klasse]\nOrdner=klasse\n") << false << "kein absoluter Pfad";
    QTest::newRow("unknown section beside a good one")
        << QByteArray("[Klasse]\nOrdner={tmp}/k\n[Schule]\nName=x\n") << true << "„[Schule]“";
}

// Guards the class folder that is silently passed over: a misspelt section, a commented-out
// section line, an unknown key or a folder that cannot be made is named, in German, together
// with the fact that the pupil plays on a folder of his own.
void TestDataFolder::explainsUnusedClassFolder() {
    QFETCH(QByteArray, config);
    QFETCH(bool, used);
    QFETCH(QString, cause);
    writeFile(m_root + QStringLiteral("/eine-datei"), "not a folder");
    data::DataFolderInputs inputs;
    inputs.installed = true;
    inputs.configFile = m_root + QStringLiteral("/pelunar.conf");
    writeFile(inputs.configFile, expand(QString::fromUtf8(config), m_root).toUtf8());
    inputs.home = m_root + QStringLiteral("/home");
    inputs.currentFolder = m_root;
    const data::ProgramFolders folders =
        data::locateProgramFolders(inputs, m_root + QStringLiteral("/share"));
    QCOMPARE(folders.data.source,
             used ? DataFolderSource::ClassFolder : DataFolderSource::UserFolder);
    const QString notice = data::folderNotice(folders);
    if (cause.isEmpty()) {
        QVERIFY2(notice.isEmpty(), qPrintable(notice));
        return;
    }
    QVERIFY2(notice.contains(cause), qPrintable(notice));
    QVERIFY2(notice.contains(inputs.configFile) || cause == QLatin1String("kein Ordner"),
             qPrintable(notice));
    // The pupil learns where the game plays instead.
    QVERIFY2(notice.contains(folders.data.path), qPrintable(notice));
}

void TestDataFolder::seedsOnlyANewFolder_data() {
    QTest::addColumn<bool>("own");  // the user's own folder, else one named by PELUNAR_DATA
    QTest::addColumn<QStringList>("present");  // files the data folder holds; empty: no folder
    QTest::addColumn<QStringList>("copied");
    QTest::addColumn<QStringList>("missing");  // reported, not copied
    const QStringList all{"deutsch.mdb", "highscore.mdb", "pelunar.ini"};
    // Dictionaries are played from the installed files until changed: never copied at start.
    const QStringList startFiles{"highscore.mdb", "pelunar.ini"};
    QTest::newRow("a new folder gets list and password")
        << false << QStringList() << startFiles << QStringList();
    QTest::newRow("a new own folder the same")
        << true << QStringList() << startFiles << QStringList();
    QTest::newRow("deleted password record stays deleted")
        << false << QStringList{"deutsch.mdb", "highscore.mdb"} << QStringList() << QStringList();
    QTest::newRow("deleted list and dictionary are reported")
        << false << QStringList{"pelunar.ini"} << QStringList()
        << QStringList{"deutsch.mdb", "highscore.mdb"};
    QTest::newRow("own folder without a dictionary plays the installed one")
        << true << startFiles << QStringList() << QStringList();
    QTest::newRow("complete folder") << false << all << QStringList() << QStringList();
}

// Guards the published starting password coming back: a pupil who deletes pelunar.ini (or the
// list) must not get the installed default back on the next start; only a folder made by this
// start is seeded, and a missing dictionary or list is reported. The user's own folder gets no
// private copy of the dictionaries.
void TestDataFolder::seedsOnlyANewFolder() {
    QFETCH(bool, own);
    QFETCH(QStringList, present);
    QFETCH(QStringList, copied);
    QFETCH(QStringList, missing);
    const QString files = m_root + QStringLiteral("/share");
    for (const char* name : {"deutsch.mdb", "highscore.mdb", "pelunar.ini"})
        writeFile(files + QStringLiteral("/defaults/") + QLatin1String(name), "DEFAULT");
    const QString folder =
        own ? m_root + QStringLiteral("/xdg/pelunar") : m_root + QStringLiteral("/daten");
    if (!present.isEmpty())
        QVERIFY(QDir().mkpath(folder));
    for (const QString& name : present) writeFile(folder + QLatin1Char('/') + name, "OWN");
    data::DataFolderInputs inputs;
    inputs.installed = true;
    if (!own)
        inputs.environment = folder;
    inputs.xdgDataHome = m_root + QStringLiteral("/xdg");
    inputs.currentFolder = m_root;

    const data::ProgramFolders folders = data::locateProgramFolders(inputs, files);
    QCOMPARE(folders.data.path, folder);
    QCOMPARE(folders.data.made, present.isEmpty());
    QCOMPARE(folders.dictionaries, files + QStringLiteral("/defaults"));
    QCOMPARE(folders.seeded.copied, copied);
    QCOMPARE(folders.missing, missing);
    for (const QString& name : missing) {
        QVERIFY(!QFile::exists(folder + QLatin1Char('/') + name));
        QVERIFY(data::folderNotice(folders).contains(name));
    }
    if (!present.isEmpty() && !present.contains(QStringLiteral("pelunar.ini")))
        QVERIFY(!QFile::exists(folder + QStringLiteral("/pelunar.ini")));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/deutsch.mdb")) ||
            present.contains(QStringLiteral("deutsch.mdb")));
    QCOMPARE(data::folderNotice(folders).isEmpty(), missing.isEmpty());
}

void TestDataFolder::namesWhatBlocksWriting_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("listMode");     // of highscore.mdb, owned by root
    QTest::addColumn<int>("journalMode");  // of highscore.mdb-journal, owned by root; 0: none
    QTest::addColumn<QString>("cause");    // empty: the list can be written
    QTest::newRow("prepared folder") << 02775 << 0664 << 0664 << "";
    QTest::newRow("root's 0644 list in a group-writable folder")
        << 02775 << 0644 << 0 << "die Datei „{folder}/highscore.mdb“ nicht ändern";
    QTest::newRow("folder without group write, no journal")
        << 02755 << 0664 << 0 << "„highscore.mdb-journal“ im Ordner „{folder}“ nicht anlegen";
    QTest::newRow("folder without group write, the journal there") << 02755 << 0664 << 0664 << "";
    QTest::newRow("a journal the group may not write")
        << 03775 << 0664 << 0644 << "die Datei „{folder}/highscore.mdb-journal“ nicht ändern";
    QTest::newRow("folder the group may not enter")
        << 0700 << 0664 << 0664 << "den Ordner „{folder}“ nicht öffnen";
}

// Guards the message that blames the folder when a file is the cause: the reason names the
// folder, the list or its journal, whichever is in the way, with its owner and rights.
void TestDataFolder::namesWhatBlocksWriting() {
    QFETCH(int, folderMode);
    QFETCH(int, listMode);
    QFETCH(int, journalMode);
    QFETCH(QString, cause);
    if (::geteuid() != 0)
        QSKIP("needs root to play a pupil's account");
    const QString folder = m_root + QStringLiteral("/klasse");
    QVERIFY(QDir().mkpath(folder));
    writeHighscore(folder, {});
    const QByteArray list = QFile::encodeName(folder + QStringLiteral("/highscore.mdb"));
    const QByteArray journal = list + "-journal";
    QCOMPARE(::chmod(list.constData(), mode_t(listMode)), 0);
    if (journalMode) {
        writeFile(QString::fromLocal8Bit(journal), QByteArray());
        QCOMPARE(::chmod(journal.constData(), mode_t(journalMode)), 0);
    }
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), 0, kClassGroup), 0);
    QCOMPARE(::chown(list.constData(), 0, kClassGroup), 0);
    if (journalMode)
        QCOMPARE(::chown(journal.constData(), 0, kClassGroup), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
    const QString expected = QString(cause).replace(QStringLiteral("{folder}"), folder);
    const QString problem = runAsAccount(kNobodyId, kClassGroup, [&]() -> QString {
        const QString said = data::writeProblem(folder, QStringLiteral("highscore.mdb"));
        if (said.isEmpty() != expected.isEmpty() || !said.contains(expected))
            return QStringLiteral("said: ") + said;
        // The owner and the rights of what is in the way, and that the account is not its owner.
        if (!expected.isEmpty() && !said.contains(QStringLiteral("Besitzer root")))
            return QStringLiteral("no owner named: ") + said;
        if (data::canWriteIn(folder, QStringLiteral("highscore.mdb")) != expected.isEmpty())
            return QStringLiteral("canWriteIn disagrees");
        // Where the list can be written, an entry does go in.
        if (expected.isEmpty())
            return enter(folder, QStringLiteral("Bo"), QStringLiteral("10"));
        return {};
    });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Guards files only half shared: under the strict umask 077, what a program makes in a
// group-writable folder is readable and writable by the group (not "rw--w----").
void TestDataFolder::groupReadsWhatItWrites() {
    const QString folder = m_root + QStringLiteral("/klasse");
    const QString defaults = m_root + QStringLiteral("/defaults");
    QVERIFY(QDir().mkpath(folder));
    writeFile(defaults + QStringLiteral("/highscore.mdb"), "LIST");
    QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7770)));
    const mode_t saved = ::umask(077);
    const bool shared = data::shareNewFilesWithGroup(folder);
    const data::SeedResult seeded = data::seedDataFolder(folder, defaults);
    const mode_t effective = ::umask(saved);
    QVERIFY(shared);
    QCOMPARE(effective, mode_t(017));
    QCOMPARE(seeded.copied, QStringList{"highscore.mdb"});
    struct stat info {};
    QCOMPARE(
        ::stat(QFile::encodeName(folder + QStringLiteral("/highscore.mdb")).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0660));
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "test_data_folder.moc"
