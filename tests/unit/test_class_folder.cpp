/*
 * Tests the class-folder preparation and its command-line front end against real accounts, then
 * checks the result on disk. initTestCase makes a group and three accounts tagged with the test's
 * pid. init builds a fresh defaults folder in a new temporary directory for every test, and
 * prepare() turns it into the class folder with the teacher as owner. Tests then act as a chosen
 * account, either in-process through runAs or by starting the admin program under runuser in
 * admin(), and compare owners, modes, file bytes, dictionary words, highscore names and the
 * password record. Two tests fork children that drop to pupil accounts to exercise simultaneous
 * and interrupted highscore entries.
 */
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <functional>

#include "data/blocklist.h"
#include "data/class_folder.h"
#include "data/data_files.h"
#include "data/schema.h"
#include "data/sqlite_util.h"
#include "data/word_import.h"
#include "results/highscore_entry.h"
#include "support/admin_program.h"
#include "support/fixture_data.h"
#include "support/other_account.h"

// A class folder as the accounts of a class meet it: a teacher, two pupils of the class's group
// and root. The accounts are made for the test (groupadd, useradd) and removed after it, so the
// test runs only as root.
class TestClassFolder : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before every test. It skips unless the process is root and both useradd and
    // runuser are found, then creates the group and the teacher and pupil accounts.
    void initTestCase();
    // Removes the accounts and the group, but only if initTestCase got as far as creating the
    // group.
    void cleanupTestCase();
    // Runs before each test: a new temporary directory, and a defaults folder holding
    // dictionaries, a highscore list and the teacher's password record.
    void init();
    void setsOwnersAndRights();
    void runsAgainAndRepairs();
    void command_data();
    void command();
    void leavesLinksAlone_data();
    void leavesLinksAlone();
    void whatEachAccountMayDo_data();
    void whatEachAccountMayDo();
    void twoPupilsEnterAtOnce();
    void gameKilledDuringAnEntry();

  private:
    // One created account. Both uid and gid come from the passwd entry, and gid is always the
    // class group, because useradd gets -N and -g.
    struct Account {
        QString name;
        uid_t uid = 0;
        gid_t gid = 0;
    };
    Account m_teacher, m_pupil, m_otherPupil;
    // Numeric id of the group created for the test, looked up after groupadd.
    gid_t m_group = 0;
    QString m_groupName;
    // Set right after groupadd succeeds, so that cleanup still deletes the group when a later
    // useradd or lookup aborts initTestCase.
    bool m_madeAccounts = false;
    // Replaced in init for every test, which drops the previous directory and gives each test an
    // untouched folder.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Class folder path, two levels below the temporary directory. init does not create it:
    // prepare or the admin command must make it, and the command test checks it is absent after a
    // refusal.
    QString m_folder;
    QString m_defaults;

    // Runs the real preparation with the teacher as owner, the class group and the per-test
    // defaults folder.
    data::ClassFolderReport prepare() const;
    // Maps a row's "who" text to an account. Any other text, "root" included, gives nullptr, and
    // callers then act as the test process itself.
    const Account* account(const QString& who) const;
    // Returns whatever work returns. By the tests' convention that is an empty string on success
    // and a reason on failure.
    QString runAs(const QString& who, const std::function<QString()>& work) const;
    // Result of one admin-program run. The defaults (-1, no text) are what admin() returns when
    // the process did not start or did not end normally, so such a run never counts as exit code
    // 0.
    struct AdminRun {
        int exitCode = -1;
        QString errors;
    };
    // Starts the admin program as the named account with args, and feeds input to its stdin.
    AdminRun admin(const QString& who, const QStringList& args, const QByteArray& input) const;
};

namespace {

// The password written into the defaults record. Tests type it to pelunar-admin and check it still
// matches after denied actions.
const char* const kTeacherPassword = "Tafel 7b";

// A file that cannot be opened reads as a marker instead of as empty bytes, so a deleted file
// never compares equal to an empty one.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True only if the program exits normally with code 0 within 30 seconds. A timeout, a crash or a
// nonzero exit all give false.
bool run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Builds a four-player table in which only player 1 has a name and score; players 2 to 4 get "0"
// points. For example, ("Bo", "80") makes an entry for Bo with 80 points.
PlayerTable players(const QString& name, const QString& points) {
    PlayerTable table;
    table[1].name = name;
    table[1].punkte = points;
    for (int i = 2; i <= 4; ++i) table[i].punkte = QStringLiteral("0");
    return table;
}

// Enters name with points into the list of folder as the game does; the reason on failure.
QString enter(const QString& folder, const QString& name, const QString& points) {
    // Opened fresh on each call, so every entry goes through the files as a separate game would.
    data::DataFiles files(folder);
    data::RowSet high;
    const EntryResult result =
        enterResults(files, high, players(name, points), QDateTime::currentDateTime());
    // A true status means success and gives an empty string. Otherwise the player's name is put in
    // front of the error, for example "Bo: <reason>".
    return result.status ? QString() : name + QStringLiteral(": ") + result.status.error();
}

// Sorted player names from the folder's highscore list. A list that cannot be opened yields a
// one-item marker, so comparisons against real names fail.
QStringList highscoreNames(const QString& folder) {
    data::DataFiles files(folder);
    data::RowSet high;
    if (!files.open(high, QLatin1String(data::schema::kHighscore),
                    QLatin1String(data::schema::kHighscoreQuery)))
        return {QStringLiteral("<cannot open>")};
    QStringList names;
    // Column 0 of the highscore query is taken as the name.
    for (int r = 0; r < high.recordCount(); ++r) names << high.valueAt(r, 0).toString();
    // Sorting makes the result independent of the order in which entries were stored, for example
    // by score.
    names.sort();
    return names;
}

// Sorted words of the German dictionary in the folder, read the same way the game reads them, with
// the same marker on failure.
QStringList dictionaryWords(const QString& folder) {
    data::DataFiles files(folder);
    data::RowSet words;
    if (!files.open(words, QStringLiteral("deutsch"), QLatin1String(data::schema::kWortQuery)))
        return {QStringLiteral("<cannot open>")};
    QStringList all;
    for (int r = 0; r < words.recordCount(); ++r) all << words.valueAt(r, 0).toString();
    all.sort();
    return all;
}

// Uses lstat so that a symlink is described itself and never its target. On failure st_mode is 0,
// so any later mode comparison fails instead of reading garbage.
struct stat statOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

}  // namespace

void TestClassFolder::initTestCase() {
    // Creating accounts with groupadd and useradd, and switching to them, needs the effective uid
    // 0.
    if (::geteuid() != 0)
        QSKIP("needs root to make a class's accounts");
    if (QStandardPaths::findExecutable(QStringLiteral("useradd"), {"/usr/sbin", "/sbin"})
            .isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("runuser"), {"/usr/sbin", "/sbin"}).isEmpty())
        QSKIP("no useradd or runuser here");
    // The pid makes the group and account names unique, so parallel or leftover runs do not
    // collide.
    const QString tag = QString::number(::getpid());
    m_groupName = QStringLiteral("plk") + tag;
    // QVERIFY returns from this function on failure, so every later step depends on the group
    // having been made.
    QVERIFY(run(QStringLiteral("/usr/sbin/groupadd"), {m_groupName}));
    m_madeAccounts = true;
    const group* classGroup = ::getgrnam(m_groupName.toLatin1().constData());
    QVERIFY(classGroup);
    m_group = classGroup->gr_gid;
    // Each account gets a prefix plus the tag, for example "plt" and the pid for the teacher.
    for (auto [account, prefix] : {std::pair{&m_teacher, "plt"}, std::pair{&m_pupil, "pla"},
                                   std::pair{&m_otherPupil, "plb"}}) {
        account->name = QLatin1String(prefix) + tag;
        // -M makes no home directory, -N makes no per-user group, -g puts the account in the class
        // group, and the nologin shell keeps it from logging in.
        QVERIFY(run(QStringLiteral("/usr/sbin/useradd"),
                    {"-M", "-N", "-g", m_groupName, "-d", "/nonexistent", "-s", "/usr/sbin/nologin",
                     account->name}));
        const passwd* entry = ::getpwnam(account->name.toLatin1().constData());
        QVERIFY(entry);
        account->uid = entry->pw_uid;
        account->gid = entry->pw_gid;
    }
}

void TestClassFolder::cleanupTestCase() {
    if (!m_madeAccounts)
        return;
    for (const Account* account : {&m_teacher, &m_pupil, &m_otherPupil}) {
        // An empty name means initTestCase stopped before that account was created.
        if (!account->name.isEmpty())
            run(QStringLiteral("/usr/sbin/userdel"), {account->name});
    }
    run(QStringLiteral("/usr/sbin/groupdel"), {m_groupName});
}

void TestClassFolder::init() {
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // Opens the temporary directory to the other accounts: the owner and user get full rights, and
    // group and others may read and enter. Without this the pupils and the teacher could not reach
    // the class folder below it.
    QVERIFY(QFile::setPermissions(m_tmp->path(), QFile::Permissions(0x7755)));
    m_folder = m_tmp->path() + QStringLiteral("/schule/klasse-5b");
    m_defaults = m_tmp->path() + QStringLiteral("/defaults");
    QVERIFY(QDir().mkpath(m_defaults));
    // The defaults hold BAUM and HAUS. Checks after denied actions rely on exactly these two
    // German words.
    writeDictionary(m_defaults, QStringLiteral("deutsch"), {"BAUM", "HAUS"});
    writeDictionary(m_defaults, QStringLiteral("english"), {"TREE"});
    // Ada is the only starting highscore entry. Later lists are compared against her name plus the
    // names the tests add.
    writeHighscore(m_defaults, {{QStringLiteral("Ada"), 50, QDate(2026, 1, 2), QTime(10, 0)}});
    writePasswordRecord(m_defaults, QLatin1String(kTeacherPassword));
}

data::ClassFolderReport TestClassFolder::prepare() const {
    data::ClassFolderRequest request;
    request.folder = m_folder;
    request.teacher = m_teacher.uid;
    request.group = m_group;
    request.defaultsFolder = m_defaults;
    return data::prepareClassFolder(request);
}

const TestClassFolder::Account* TestClassFolder::account(const QString& who) const {
    if (who == QLatin1String("teacher"))
        return &m_teacher;
    if (who == QLatin1String("pupil"))
        return &m_pupil;
    if (who == QLatin1String("other pupil"))
        return &m_otherPupil;
    // "root" and any unknown name both end here.
    return nullptr;  // root
}

QString TestClassFolder::runAs(const QString& who, const std::function<QString()>& work) const {
    const Account* as = account(who);
    // For root, work runs directly in the test process with its current umask.
    if (!as)
        return work();
    return runAsAccount(as->uid, as->gid, [&] {
        ::umask(022);
        return work();
    });
}

TestClassFolder::AdminRun TestClassFolder::admin(const QString& who, const QStringList& args,
                                                 const QByteArray& input) const {
    const Account* as = account(who);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The admin program is pointed at the class folder through this variable.
    env.insert(QStringLiteral("PELUNAR_DATA"), m_folder);
    process.setProcessEnvironment(env);
    // The working directory is the temporary directory, which every account can enter after init
    // set its rights.
    process.setWorkingDirectory(m_tmp->path());
    if (as) {
        // runuser runs the program as the account, exactly as that user would start it.
        process.start(QStringLiteral("/usr/sbin/runuser"),
                      QStringList{"-u", as->name, "--", adminProgram()} + args);
    } else {
        process.start(adminProgram(), args);
    }
    // A process that never started returns the default AdminRun, whose exit code -1 fails every
    // success check.
    if (!process.waitForStarted())
        return {};
    process.write(input);
    // Closing stdin means a program asking for more input than was given sees end-of-file and does
    // not wait forever.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// Guards the rights the whole arrangement rests on: the teacher's files are not writable by
// the group, the list and its journal are, and the folder is setgid and sticky.
void TestClassFolder::setsOwnersAndRights() {
    const data::ClassFolderReport report = prepare();
    // On failure the report's problems are printed, one per line.
    QVERIFY2(report.ok(), qPrintable(report.problems.join(QLatin1Char('\n'))));
    struct Expected {
        const char* name;
        mode_t mode;
    };
    // The empty name stands for the folder itself. 03775 is setgid plus sticky plus rwxrwxr-x; the
    // group-writable highscore list and journal are 0664, and the password record 0640 keeps
    // others out.
    const Expected expected[] = {
        {"", 03775},
        {"deutsch.mdb", 0644},
        {"deutsch.mdb-journal", 0644},
        {"english.mdb", 0644},
        {"english.mdb-journal", 0644},
        {"deutsch-blocklist.txt", 0644},
        {"english-blocklist.txt", 0644},
        {"pelunar.ini", 0640},
        {"highscore.mdb", 0664},
        {"highscore.mdb-journal", 0664},
    };
    for (const Expected& file : expected) {
        const QString path = QDir(m_folder).filePath(QLatin1String(file.name));
        const struct stat info = statOf(path);
        // Every entry, the folder included, must belong to the teacher and to the class group.
        QVERIFY2(info.st_uid == m_teacher.uid && info.st_gid == m_group, qPrintable(path));
        // Masking with 07777 drops the file-type bits and keeps the setgid, sticky and permission
        // bits.
        QCOMPARE(info.st_mode & 07777, file.mode);
    }
    // The dictionary is copied byte for byte from the defaults.
    QCOMPARE(fileBytes(m_folder + QStringLiteral("/deutsch.mdb")),
             fileBytes(m_defaults + QStringLiteral("/deutsch.mdb")));
    QCOMPARE(highscoreNames(m_folder), QStringList{"Ada"});
    // One line per folder and file, and the starting password is pointed out.
    QCOMPARE(report.lines.size(), 10);
    QVERIFY(report.lines.first().contains(QStringLiteral("rwxrwsr-t")));
    QCOMPARE(report.warnings.size(), 1);
    QVERIFY(report.warnings.first().contains(QStringLiteral("pelunar-admin password")));
}

// Guards the repair: a second run changes nothing; a list root made 0644 (the tool run as root
// before the folder was set up) and a password record a pupil made are given back to the
// teacher, the latter with a warning, and nothing's content changes.
void TestClassFolder::runsAgainAndRepairs() {
    // The first run sets the folder up. The loop below then requires every line of the second run
    // to report that nothing needed changing.
    QVERIFY(prepare().ok());
    const QByteArray dictionary = fileBytes(m_folder + QStringLiteral("/deutsch.mdb"));
    data::ClassFolderReport again = prepare();
    QVERIFY(again.ok());
    for (const QString& line : std::as_const(again.lines))
        QVERIFY2(line.endsWith(QStringLiteral("(war schon so)")), qPrintable(line));
    QVERIFY(again.warnings.isEmpty());

    // Encoded native paths are kept so that chown and chmod can take them directly.
    const QByteArray highscore = QFile::encodeName(m_folder + QStringLiteral("/highscore.mdb"));
    const QByteArray record = QFile::encodeName(m_folder + QStringLiteral("/pelunar.ini"));
    // Imitates the list made by root with mode 0644, which the class group could not write.
    QCOMPARE(::chown(highscore.constData(), 0, 0), 0);
    QCOMPARE(::chmod(highscore.constData(), 0644), 0);
    // Imitates a record that a pupil took over and opened to everyone.
    QCOMPARE(::chown(record.constData(), m_pupil.uid, m_group), 0);
    QCOMPARE(::chmod(record.constData(), 0666), 0);
    again = prepare();
    QVERIFY(again.ok());
    // Only the two damaged files are reported as changed. The one warning names the pupil who
    // owned the record.
    QCOMPARE(again.lines.filter(QStringLiteral("(geändert")).size(), 2);
    QCOMPARE(again.warnings.size(), 1);
    QVERIFY(again.warnings.first().contains(m_pupil.name));
    QCOMPARE(statOf(QString::fromLocal8Bit(highscore)).st_uid, m_teacher.uid);
    QCOMPARE(statOf(QString::fromLocal8Bit(highscore)).st_mode & 07777, mode_t(0664));
    QCOMPARE(statOf(QString::fromLocal8Bit(record)).st_mode & 07777, mode_t(0640));
    QCOMPARE(fileBytes(m_folder + QStringLiteral("/deutsch.mdb")), dictionary);
    // The repair changed owner and mode but not the record's content, so the teacher's password
    // still matches.
    QVERIFY(checkPassword(loadPasswordRecord(m_folder), QLatin1String(kTeacherPassword)));
}

void TestClassFolder::command_data() {
    QTest::addColumn<QString>("who");
    // Each row gives who runs the command, the arguments after the folder, the expected exit code,
    // and text the output must contain.
    QTest::addColumn<QStringList>("args");  // after the folder; "{group}", "{teacher}" filled in
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");  // on stdout for 0, else on stderr
    QTest::newRow("root prepares")
        << "root" << QStringList{"--group", "{group}", "--teacher", "{teacher}"} << 0
        << "Rechte rwxrwsr-t (angelegt)";
    QTest::newRow("a pupil may not")
        << "pupil" << QStringList{"--group", "{group}", "--teacher", "{teacher}"} << 1
        << "nur root";
    QTest::newRow("unknown group")
        << "root" << QStringList{"--group", "keine-gruppe-19", "--teacher", "{teacher}"} << 1
        << "keine-gruppe-19";
    // Leaving out --teacher is a wrong call and must exit 2, with stderr naming the missing
    // option.
    QTest::newRow("no teacher") << "root" << QStringList{"--group", "{group}"} << 2 << "--teacher";
}

// Guards the command around the preparation: root only, names resolved, wrong calls exit 2,
// and nothing is made when it refuses.
void TestClassFolder::command() {
    QFETCH(QString, who);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    // Rows are skipped when the admin program path is empty.
    if (adminProgram().isEmpty())
        QSKIP("pelunar-admin is not built");
    // Placeholders are replaced with this run's pid-tagged names, which are only known after
    // initTestCase.
    for (QString& arg : args) {
        arg.replace(QStringLiteral("{group}"), m_groupName)
            .replace(QStringLiteral("{teacher}"), m_teacher.name);
    }
    const Account* as = account(who);
    QProcess process;
    if (as) {
        process.start(
            QStringLiteral("/usr/sbin/runuser"),
            QStringList{"-u", as->name, "--", adminProgram(), "class-folder", m_folder} + args);
    } else {
        process.start(adminProgram(), QStringList{"class-folder", m_folder} + args);
    }
    // A run taking more than 60 seconds fails the test instead of hanging it.
    QVERIFY(process.waitForFinished(60000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), exitCode);
    // On success the expected text must appear on stdout, otherwise on stderr. Both streams are
    // printed on failure.
    QVERIFY2((exitCode == 0 ? out : err).contains(said), qPrintable(out + err));
    // A refusal must leave no folder behind. Success must create it.
    QCOMPARE(QFileInfo::exists(m_folder), exitCode == 0);
    if (exitCode == 0)
        QCOMPARE(statOf(m_folder).st_uid, m_teacher.uid);
}

void TestClassFolder::leavesLinksAlone_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");  // "symlink", "hardlink", "fifo", "folder"
    // Each row replaces one prepared file with a different kind of entry that a group member could
    // leave.
    QTest::newRow("a link named like the list") << "highscore.mdb"
                                                << "symlink";
    QTest::newRow("a hard link named like the blocklist") << "deutsch-blocklist.txt"
                                                          << "hardlink";
    QTest::newRow("a FIFO named like the journal") << "highscore.mdb-journal"
                                                   << "fifo";
    QTest::newRow("a folder named like the password record") << "pelunar.ini"
                                                             << "folder";
}

// Guards root's run against what a pupil can leave in the folder: a link or a hard link to a
// file elsewhere must never have its owner or rights changed, a FIFO never be opened.
void TestClassFolder::leavesLinksAlone() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    // The folder is prepared normally first, so that only the one planted entry differs.
    QVERIFY(prepare().ok());
    const QString path = QDir(m_folder).filePath(name);
    // The real file is removed, so the name is free for the planted entry.
    QVERIFY(QFile::remove(path));
    // The target sits outside the class folder, is owned by root and is readable only by root. If
    // prepare followed the link it would hand this file to the teacher and loosen its mode.
    const QString secret = m_tmp->path() + QStringLiteral("/geheim");
    QFile file(secret);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("root only\n");
    file.close();
    QVERIFY(QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray native = QFile::encodeName(path);
    // kind selects the entry: a symlink and a hard link both point at the secret, while a FIFO and
    // a folder only take the name.
    if (kind == QLatin1String("symlink"))
        QVERIFY(QFile::link(secret, path));
    else if (kind == QLatin1String("hardlink"))
        QCOMPARE(::link(QFile::encodeName(secret).constData(), native.constData()), 0);
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(native.constData(), 0666), 0);
    else
        QVERIFY(QDir().mkdir(path));

    const data::ClassFolderReport report = prepare();
    // Exactly one problem is reported, and it names the planted entry. Returning at all shows that
    // prepare did not block opening the FIFO.
    QCOMPARE(report.problems.size(), 1);
    QVERIFY2(report.problems.first().contains(name), qPrintable(report.problems.first()));
    const struct stat info = statOf(secret);
    // The secret must still be root's and 0600, whichever kind was planted.
    QCOMPARE(info.st_uid, uid_t(0));
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
}

void TestClassFolder::whatEachAccountMayDo_data() {
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("allowed");
    // Eleven changes a pupil must not make, whether through pelunar-admin with a wrong password or
    // by touching the files directly.
    const QStringList changes{
        "set the password",           "reset the password",    "import a word",
        "clean the dictionary",       "write the dictionary",  "change the blocklist",
        "delete the password record", "delete the dictionary", "delete the highscore list",
        "replace the password record", "import as the folder's owner"};
    for (const QString& action : changes) {
        QTest::newRow(qPrintable(QStringLiteral("pupil: ") + action)) << "pupil" << action << false;
    }
    QTest::newRow("pupil: enter a highscore") << "pupil"
                                              << "enter a highscore" << true;
    // Under the folder's sticky bit, one pupil must not delete a file another pupil created.
    QTest::newRow("other pupil: delete a pupil's file") << "other pupil"
                                                        << "delete a pupil's file" << false;
    // Things the teacher does with the password, or with ownership of the files.
    for (const char* action :
         {"set the password", "import a word", "clean the dictionary", "write the dictionary",
          "change the blocklist", "enter a highscore"}) {
        QTest::newRow(qPrintable(QStringLiteral("teacher: ") + QLatin1String(action)))
            << "teacher" << QString::fromLatin1(action) << true;
    }
    QTest::newRow("teacher: reset the password") << "teacher"
                                                 << "reset the password" << true;
    // Reset sends only the new password, so it can work without knowing the current one. For root
    // it must succeed.
    QTest::newRow("root: reset the password") << "root"
                                              << "reset the password" << true;
    QTest::newRow("teacher: import as the folder's owner")
        << "teacher" << "import as the folder's owner" << true;
}

// Guards what a class folder promises: a pupil changes nothing the teacher is in charge of, not
// through pelunar-admin (which asks for the teacher's password) nor by writing, deleting or
// replacing files, and still enters his highscore; the teacher changes all of it.
void TestClassFolder::whatEachAccountMayDo() {
    QFETCH(QString, who);
    QFETCH(QString, action);
    QFETCH(bool, allowed);
    if (adminProgram().isEmpty())
        QSKIP("pelunar-admin is not built");
    QVERIFY(prepare().ok());
    // A word list outside the folder. The owner has read and write rights, and every other account
    // may read it.
    const QString list = m_tmp->path() + QStringLiteral("/liste.txt");
    {
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("zebra\n");
    }
    QVERIFY(QFile::setPermissions(list, QFile::Permissions(0x6444)));
    // The shipped blocklist. The teacher's change is saved to the folder's overlay, not to this
    // file.
    const QString shipped = m_tmp->path() + QStringLiteral("/sperrliste.txt");
    {
        QFile file(shipped);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("HAUS\n");
    }
    QVERIFY(QFile::setPermissions(shipped, QFile::Permissions(0x6444)));
    const QByteArray knows = QByteArray(kTeacherPassword) + '\n';
    // A pupil types what he would guess; the teacher and root know the password.
    const QByteArray current = who == QLatin1String("teacher") ? knows : QByteArray("mirv\n");
    const QString folder = m_folder;
    // Contents of every file taken before the action, so that a denied action can be shown to have
    // changed nothing.
    const QStringList snapshot = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
    QMap<QString, QByteArray> before;
    for (const QString& name : snapshot) before[name] = fileBytes(QDir(m_folder).filePath(name));
    // Deletes one entry of the folder. It returns an empty string on success or the errno text, so
    // the result fits the success convention of runAs.
    const auto unlinkIn = [folder](const char* name) -> QString {
        return ::unlink(QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(name))
                            .constData()) == 0
                   ? QString()
                   : QString::fromLocal8Bit(std::strerror(errno));
    };

    QString failure;  // empty: the action succeeded
    if (action == QLatin1String("set the password")) {
        // stdin carries the current password and then the new one, "Neu 8c". The iteration count
        // is set explicitly for the new record.
        const AdminRun r = admin(who, {"password", "--iterations", "1000"}, current + "Neu 8c\n");
        failure = r.exitCode == 0 ? QString() : r.errors;
        // A refused change must end with exit code 1 and a message mentioning the password, not
        // with some other failure.
        if (!allowed)
            QVERIFY2(r.exitCode == 1 && r.errors.contains(QStringLiteral("Kennwort")),
                     qPrintable(r.errors));
    } else if (action == QLatin1String("reset the password")) {
        const AdminRun r =
            admin(who, {"password", "--reset", "--iterations", "1000"}, QByteArray("Neu 8c\n"));
        failure = r.exitCode == 0 ? QString() : r.errors;
        if (!allowed)
            QVERIFY2(r.exitCode == 1 && r.errors.contains(QStringLiteral("--reset")),
                     qPrintable(r.errors));
    } else if (action == QLatin1String("import a word")) {
        // --no-blocklist keeps the blocklist from filtering the import. The current password
        // follows on stdin.
        const AdminRun r = admin(who, {"import", "deutsch", "--no-blocklist", list}, current);
        failure = r.exitCode == 0 ? QString() : r.errors;
    } else if (action == QLatin1String("import as the folder's owner")) {
        // No password is read: only the folder's owner (the teacher) or root may do this.
        const AdminRun r = admin(who, {"import", "deutsch", "--as-owner", list}, QByteArray());
        failure = r.exitCode == 0 ? QString() : r.errors;
        if (!allowed)
            QVERIFY2(r.exitCode == 1 && r.errors.contains(QStringLiteral("--as-owner")),
                     qPrintable(r.errors));
    } else if (action == QLatin1String("clean the dictionary")) {
        const AdminRun r = admin(who, {"clean", "deutsch"}, current);
        failure = r.exitCode == 0 ? QString() : r.errors;
    } else if (action == QLatin1String("write the dictionary")) {
        // Writes the dictionary directly in-process as the account, skipping the admin program.
        // Only the folder's rights can refuse this.
        failure = runAs(who, [&]() -> QString {
            data::ImportCounts counts;
            const data::Status status =
                data::importWords(folder + QStringLiteral("/deutsch.mdb"), {list}, {}, counts);
            return status ? QString() : status.error();
        });
    } else if (action == QLatin1String("change the blocklist")) {
        failure = runAs(who, [&]() -> QString {
            // The blocklist loads the shipped list together with the folder's German overlay, adds
            // BAUM and saves. Saving must fail for a pupil.
            data::Blocklist blocklist(true);
            data::Status status = blocklist.load(
                shipped, data::blocklistOverlayPath(folder, QStringLiteral("deutsch")));
            // A refused add is reported as its own failure, so the row does not pass without the
            // word being added.
            if (status && !blocklist.add(QStringLiteral("BAUM")))
                return QStringLiteral("not added");
            if (status)
                status = blocklist.save();
            return status ? QString() : status.error();
        });
    } else if (action == QLatin1String("delete the password record")) {
        failure = runAs(who, [&] { return unlinkIn("pelunar.ini"); });
    } else if (action == QLatin1String("delete the dictionary")) {
        failure = runAs(who, [&] { return unlinkIn("deutsch.mdb"); });
    } else if (action == QLatin1String("delete the highscore list")) {
        failure = runAs(who, [&] { return unlinkIn("highscore.mdb"); });
    } else if (action == QLatin1String("replace the password record")) {
        // A pupil may create a file in the setgid folder but must not rename it over the teacher's
        // record.
        failure = runAs(who, [&]() -> QString {
            const QString own = folder + QStringLiteral("/eigenes.ini");
            QFile file(own);
            if (!file.open(QIODevice::WriteOnly))
                return file.errorString();
            file.close();
            return ::rename(
                       QFile::encodeName(own).constData(),
                       QFile::encodeName(folder + QStringLiteral("/pelunar.ini")).constData()) == 0
                       ? QString()
                       : QString::fromLocal8Bit(std::strerror(errno));
        });
        // Removes the pupil's own file if it was created, so it does not remain for the checks
        // below.
        QFile::remove(folder + QStringLiteral("/eigenes.ini"));
    } else if (action == QLatin1String("enter a highscore")) {
        failure =
            runAs(who, [&] { return enter(folder, QStringLiteral("Bo"), QStringLiteral("80")); });
        // Success also requires the list to read exactly Ada and Bo. Otherwise the current names
        // are added to the failure text.
        if (!failure.isEmpty() || highscoreNames(m_folder) != QStringList{"Ada", "Bo"})
            failure += QStringLiteral(" list: ") + highscoreNames(m_folder).join(QLatin1Char(','));
    } else if (action == QLatin1String("delete a pupil's file")) {
        // The pupil first creates notizen.txt. The other pupil then tries to delete it.
        const QString problem = runAs(QStringLiteral("pupil"), [&]() -> QString {
            QFile file(folder + QStringLiteral("/notizen.txt"));
            return file.open(QIODevice::WriteOnly) ? QString() : file.errorString();
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        failure = runAs(who, [&] { return unlinkIn("notizen.txt"); });
        // The file still exists exactly when the deletion failed.
        QCOMPARE(QFile::exists(folder + QStringLiteral("/notizen.txt")), !failure.isEmpty());
    } else {
        QFAIL(qPrintable(QStringLiteral("no such action: ") + action));
    }

    // The outcome must match allowed. On mismatch the action and the reason are printed.
    QVERIFY2(failure.isEmpty() == allowed,
             qPrintable(QStringLiteral("%1: %2").arg(action, failure)));
    if (!allowed) {
        // Nothing the teacher is in charge of changed, and nothing is gone.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // notizen.txt is skipped in the comparison.
            if (it.key() == QLatin1String("notizen.txt"))
                continue;
            QCOMPARE(fileBytes(QDir(m_folder).filePath(it.key())), it.value());
        }
        // A denied action leaves the dictionary at its two starting words and the record still
        // matching the teacher's password.
        QCOMPARE(dictionaryWords(m_folder), (QStringList{"BAUM", "HAUS"}));
        QVERIFY(checkPassword(loadPasswordRecord(m_folder), QLatin1String(kTeacherPassword)));
    } else if (action.contains(QLatin1String("password"))) {
        QVERIFY(checkPassword(loadPasswordRecord(m_folder), QStringLiteral("Neu 8c")));
        // Still readable by the class: the pupils' games check their logins against it.
        QCOMPARE(statOf(m_folder + QStringLiteral("/pelunar.ini")).st_gid, m_group);
        // Group-readable, not just group-owned, so that a pupil's game can open the record.
        QVERIFY(statOf(m_folder + QStringLiteral("/pelunar.ini")).st_mode & S_IRGRP);
    } else if (action.startsWith(QLatin1String("import")) ||
               action == QLatin1String("write the dictionary")) {
        // The list's "zebra" must now be in the dictionary as ZEBRA, next to the two starting
        // words.
        QCOMPARE(dictionaryWords(m_folder), (QStringList{"BAUM", "HAUS", "ZEBRA"}));
    }
}

// Guards two pupils finishing a game at the same moment: both results are kept, and neither
// needs to delete a journal the other's game made.
void TestClassFolder::twoPupilsEnterAtOnce() {
    QVERIFY(prepare().ok());
    // Both children wait on the same pipe, so that their entries start together; each reports
    // through a pipe of its own.
    int go[2];
    // go[0] is read by both children and go[1] written by the parent; one byte per child releases
    // them together.
    QCOMPARE(::pipe(go), 0);
    struct Child {
        pid_t pid = -1;
        int report = -1;
    };
    // Forks one child that becomes the account and makes one entry. It returns the pid and the
    // read end of the child's report pipe. If a pipe or the fork fails it returns Child{} with pid
    // -1, which the check below catches.
    const auto start = [&](const Account& account, const QString& name) {
        int out[2];
        if (::pipe(out) != 0)
            return Child{};
        const pid_t pid = ::fork();
        if (pid < 0)
            return Child{};
        if (pid == 0) {
            ::close(go[1]);
            ::close(out[0]);
            ::alarm(60);
            // setgroups, setresgid and setresuid, in that order, drop every root privilege for
            // good. After setresuid the child could no longer change its groups.
            const gid_t groups[] = {account.gid};
            QString result;
            char byte = 0;
            if (::setgroups(1, groups) != 0 ||
                ::setresgid(account.gid, account.gid, account.gid) != 0 ||
                ::setresuid(account.uid, account.uid, account.uid) != 0)
                result = QStringLiteral("cannot become ") + account.name;
            else if (::read(go[0], &byte, 1) != 1)
                result = QStringLiteral("no start signal");
            else
                result = enter(m_folder, name, QStringLiteral("70"));
            // The child writes its result, which is empty on success. Exit code 3 means the report
            // could not be written in full.
            const QByteArray bytes = result.toUtf8();
            const bool written =
                ::write(out[1], bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
            ::_exit(written ? 0 : 3);
        }
        ::close(out[1]);
        // The parent closes its copy of out[1]. The child's exit then closes the last write end,
        // and the parent's read sees end-of-file.
        return Child{pid, out[0]};
    };
    // Both children are forked before the start signal, so neither begins its entry early.
    const Child first = start(m_pupil, QStringLiteral("Cem"));
    const Child second = start(m_otherPupil, QStringLiteral("Dora"));
    ::close(go[0]);
    // If either fork failed, a child may still be waiting on go, but its 60-second alarm ends it.
    QVERIFY(first.pid > 0 && second.pid > 0);
    // Two bytes, one for each child, written in a single call.
    QCOMPARE(::write(go[1], "xx", 2), ssize_t(2));
    ::close(go[1]);
    for (const Child& child : {first, second}) {
        QByteArray said;
        char buffer[512];
        // Reads until end-of-file, which arrives when the child exits and its write end closes.
        for (ssize_t n; (n = ::read(child.report, buffer, sizeof buffer)) > 0;)
            said.append(buffer, n);
        ::close(child.report);
        int status = 0;
        QCOMPARE(::waitpid(child.pid, &status, 0), child.pid);
        // Exit 0 means the child's report reached the parent. The report must also be empty,
        // meaning the entry succeeded.
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                 qPrintable(QStringLiteral("status %1").arg(status)));
        QVERIFY2(said.isEmpty(), said.constData());
    }
    // Both names are in the list next to Ada, so neither entry was lost.
    QCOMPARE(highscoreNames(m_folder), (QStringList{"Ada", "Cem", "Dora"}));
}

// Guards the game that dies in the middle of an entry (power cut, killed): its journal is left
// hot in the folder, owned by its pupil. The next pupil's game must roll it back and enter its
// own result; under the sticky bit it could not delete that journal, so it must not need to.
void TestClassFolder::gameKilledDuringAnEntry() {
    QVERIFY(prepare().ok());
    const QString journal = m_folder + QStringLiteral("/highscore.mdb-journal");
    // The case without the teacher's journal: the dying game makes it, as its own.
    QVERIFY(QFile::remove(journal));
    const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/highscore.mdb"));
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The child becomes the pupil just like the pupils in twoPupilsEnterAtOnce. Exit codes 3
        // and 4 report a failed switch or open, and both fail the WIFSIGNALED check.
        const gid_t groups[] = {m_pupil.gid};
        if (::setgroups(1, groups) != 0 || ::setresgid(m_pupil.gid, m_pupil.gid, m_pupil.gid) ||
            ::setresuid(m_pupil.uid, m_pupil.uid, m_pupil.uid))
            ::_exit(3);
        ::umask(022);
        sqlite3* db = nullptr;
        if (data::detail::openExisting(QString::fromLocal8Bit(path), &db) != SQLITE_OK)
            ::_exit(4);
        // A small page cache makes SQLite write changed pages into the file before the commit.
        sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // Four hundred long rows inside one open transaction make SQLite spill pages into the
        // database, so a journal with content is needed to undo them.
        for (int i = 0; i < 400; ++i) {
            sqlite3_exec(db,
                         "INSERT INTO highscore (Name, Punkte, Datum, Zeit) VALUES "
                         "('Halb eingetragen und nie fertig geworden', 1, '2026-01-01', "
                         "'10:00:00')",
                         nullptr, nullptr, nullptr);
        }
        ::raise(SIGKILL);
        ::_exit(5);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // The child must have been killed by the signal, not have exited on its own.
    QVERIFY2(WIFSIGNALED(status), qPrintable(QStringLiteral("status %1").arg(status)));
    // The dying game left a hot journal of its own (its header is not cleared).
    const struct stat left = statOf(journal);
    QCOMPARE(left.st_uid, m_pupil.uid);
    QVERIFY(left.st_size > 0);
    QVERIFY(fileBytes(journal).left(8) != QByteArray(8, '\0'));

    // The other pupil may not delete the first pupil's journal. The entry must still succeed.
    const QString problem = runAsAccount(m_otherPupil.uid, m_otherPupil.gid, [&] {
        return enter(m_folder, QStringLiteral("Emil"), QStringLiteral("90"));
    });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Emil is entered and none of the killed game's rows remain, which shows the partial
    // transaction was rolled back.
    QCOMPARE(highscoreNames(m_folder), (QStringList{"Ada", "Emil"}));
}

// Builds a main without a GUI application object that runs every private slot of TestClassFolder.
QTEST_GUILESS_MAIN(TestClassFolder)
#include "test_class_folder.moc"
