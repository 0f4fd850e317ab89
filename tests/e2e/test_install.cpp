#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <tuple>

#include "editor/kennwort.h"
#include "game/word_cache.h"
#include "ui/media_names.h"
#include "ui/picture.h"

namespace {

// What the build tells the test (see tests/CMakeLists.txt).
QString fromBuild(const char* name) {
    return qEnvironmentVariable(name);
}

bool defaultDataBuilt() {
    return fromBuild("PELUNAR_DEFAULT_DATA") == QLatin1String("ON");
}

// Every picture the screens load, by the name the game asks for.
QStringList pictureNames() {
    QStringList names{media::kBackgroundMenu,     media::kBackgroundSettings,
                      media::kBackgroundKeys,     media::kBackgroundCompanions,
                      media::kBackgroundBoard,    media::kBackgroundLoading,
                      media::kBackgroundCeremony, media::kBackgroundHighscore,
                      media::kBackgroundLogin,    media::kBackgroundEditor,
                      media::kBackgroundLesson};
    for (int companion = 0; companion < 5; ++companion)
        names << QString::number(companion) + QStringLiteral(".jpg");
    return names;
}

struct Expected {
    QString path;  // below the installation's root
    bool program = false;
    bool defaultData = false;
};

// Every file an installation holds, and nothing else may be there.
QList<Expected> expectedFiles() {
    QList<Expected> files{{"bin/pelunar", true}, {"bin/pelunar-admin", true}};
    const QString share = QStringLiteral("share/pelunar/");
    for (const QString& picture : pictureNames()) {
        files.append({share + picture});
        // Drawn from its source at any size when the source stands beside it.
        files.append({share + QFileInfo(Picture::sourcePath(picture)).fileName()});
    }
    for (const char* name :
         {media::kSoundLoading, media::kSoundFanfare, media::kInstructions, media::kIcon})
        files.append({share + QLatin1String(name)});
    for (const char* name :
         {"deutsch.txt", "english.txt", "deutsch-exceptions.txt", "english-exceptions.txt",
          "deutsch-abbreviations.txt", "english-abbreviations.txt", "deutsch-not-abbreviations.txt",
          "english-not-abbreviations.txt", "deutsch-names.txt", "english-capitalised.txt"})
        files.append({share + QStringLiteral("blocklist/") + QLatin1String(name)});
    for (const char* name : {"deutsch.mdb", "deutsch.mdb.index", "english.mdb", "english.mdb.index",
                             "highscore.mdb", "pelunar.ini"})
        files.append({share + QStringLiteral("defaults/") + QLatin1String(name), false, true});
    files.append({"share/applications/de.pelunar.Pelunar.desktop"});
    files.append({"share/metainfo/de.pelunar.Pelunar.metainfo.xml"});
    files.append({"share/icons/hicolor/scalable/apps/de.pelunar.Pelunar.svg"});
    for (int side : {16, 24, 32, 48, 64, 128, 256})
        files.append(
            {QStringLiteral("share/icons/hicolor/%1x%1/apps/de.pelunar.Pelunar.png").arg(side)});
    for (const char* folder : {"share/man/man6/", "share/man/de/man6/"}) {
        files.append({QLatin1String(folder) + QStringLiteral("pelunar.6")});
        files.append({QLatin1String(folder) + QStringLiteral("pelunar-admin.6")});
    }
    files.append({fromBuild("PELUNAR_CONF_DIR") + QStringLiteral("/pelunar.conf")});
    return files;
}

// The key=value lines of the [Desktop Entry] group.
QMap<QString, QString> desktopKeys(const QString& path) {
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

// bytes with the contents of an ELF file's debug sections (".debug_*") blanked out; any other
// file as it is. The debug information names the folders of the build by design (a debugger
// finds the sources by them); the package keeps it in a separate debug package.
QByteArray withoutDebugSections(QByteArray bytes) {
    const auto read = [&bytes](qsizetype at, int size) -> quint64 {
        quint64 value = 0;
        for (int i = size - 1; i >= 0; --i) value = (value << 8) | quint8(bytes.at(at + i));
        return value;
    };
    // 64-bit, least significant byte first: the only kind of program built here.
    static const QByteArray kElf64Little(
        "\x7f"
        "ELF\x02\x01");
    if (bytes.size() < 64 || !bytes.startsWith(kElf64Little))
        return bytes;
    const quint64 sectionTable = read(0x28, 8);
    const quint64 entrySize = read(0x3a, 2);
    const quint64 count = read(0x3c, 2);
    const quint64 namesIndex = read(0x3e, 2);
    const auto header = [&](quint64 index) { return qsizetype(sectionTable + index * entrySize); };
    if (entrySize < 0x28 || namesIndex >= count ||
        sectionTable + count * entrySize > quint64(bytes.size()))
        return bytes;
    const quint64 names = read(header(namesIndex) + 0x18, 8);
    for (quint64 index = 0; index < count; ++index) {
        const qsizetype at = header(index);
        const quint64 name = names + read(at, 4);
        const quint64 offset = read(at + 0x18, 8);
        const quint64 size = read(at + 0x20, 8);
        const bool noBits = read(at + 4, 4) == 8;  // SHT_NOBITS: nothing in the file
        if (name < quint64(bytes.size()) && bytes.mid(qsizetype(name), 7) == ".debug_" && !noBits &&
            offset + size <= quint64(bytes.size()))
            std::fill_n(bytes.begin() + qsizetype(offset), qsizetype(size), '\0');
    }
    return bytes;
}

// The main categories of the desktop menu specification: an entry with more than one of them is
// listed in more than one menu.
const QStringList kMainCategories{"AudioVideo", "Audio",    "Video",   "Development", "Education",
                                  "Game",       "Graphics", "Network", "Office",      "Science",
                                  "Settings",   "System",   "Utility"};

// The paths a Debian package's .install file (debian/NAME.install) takes from the installation.
QStringList packageInstallPaths(const QString& package) {
    QFile file(fromBuild("PELUNAR_SOURCE_DIR") + QStringLiteral("/debian/") + package +
               QStringLiteral(".install"));
    QStringList paths;
    if (!file.open(QIODevice::ReadOnly))
        return paths;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            paths << QDir::cleanPath(line.trimmed());
    }
    return paths;
}

// The stanzas of debian/control, each as its fields; a field's continuation lines are joined
// to it.
QList<QMap<QString, QString>> controlStanzas() {
    QList<QMap<QString, QString>> stanzas;
    QFile file(fromBuild("PELUNAR_SOURCE_DIR") + QStringLiteral("/debian/control"));
    if (!file.open(QIODevice::ReadOnly))
        return stanzas;
    QMap<QString, QString> stanza;
    QString field;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) {
            if (!stanza.isEmpty())
                stanzas << stanza;
            stanza.clear();
        } else if (line.front().isSpace()) {
            stanza[field] += QLatin1Char(' ') + line.trimmed();
        } else {
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            field = line.left(colon);
            stanza[field] = line.mid(colon + 1).trimmed();
        }
    }
    if (!stanza.isEmpty())
        stanzas << stanza;
    return stanzas;
}

}  // namespace

// "cmake --install" of the built tree into a temporary prefix: everything the game and
// pelunar-admin need is there, nothing of the build's working folder comes along, and no file
// names the folder it was built in.
class InstallTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY(m_temp.isValid());
        const QString buildDir = fromBuild("PELUNAR_BUILD_DIR");
        QVERIFY2(!buildDir.isEmpty(), "PELUNAR_BUILD_DIR is not set");
        m_prefix = m_temp.filePath(QStringLiteral("prefix"));
        // Anything installed to an absolute path (the configuration for the prefix /usr) lands
        // below DESTDIR too, so the test never writes outside its temporary folder.
        const QString destdir = m_temp.filePath(QStringLiteral("dest"));
        QProcess install;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), destdir);
        install.setProcessEnvironment(env);
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(fromBuild("PELUNAR_CMAKE"), {QStringLiteral("--install"), buildDir,
                                                   QStringLiteral("--prefix"), m_prefix});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());
        m_root = destdir + m_prefix;
        m_destdir = destdir;
    }

    // Guards against a file the game or pelunar-admin needs that the install rules miss.
    void installedFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("program");
        QTest::addColumn<bool>("defaultData");
        for (const Expected& file : expectedFiles())
            QTest::newRow(qPrintable(file.path)) << file.path << file.program << file.defaultData;
    }
    void installedFile() {
        QFETCH(QString, path);
        QFETCH(bool, program);
        QFETCH(bool, defaultData);
        if (defaultData && !defaultDataBuilt())
            QSKIP("PELUNAR_DEFAULT_DATA is off: no word lists to build the default files from");
        const QFileInfo info(absolute(path));
        QVERIFY2(info.isFile(), qPrintable(info.filePath() + " is missing"));
        QVERIFY(info.size() > 0);
        QCOMPARE(info.isExecutable(), program);
    }

    // Guards against installing the build's own working folder: its databases, settings and
    // stamps, the build-folder desktop entry, or programs that are not for users.
    void nothingElseInstalled() {
        QSet<QString> expected;
        for (const Expected& file : expectedFiles())
            expected.insert(QDir::cleanPath(absolute(file.path)));
        QStringList extra;
        QDirIterator it(m_destdir, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir::cleanPath(it.next());
            if (!expected.contains(path))
                extra << path;
        }
        QVERIFY2(extra.isEmpty(), qPrintable(extra.join(QLatin1Char('\n'))));
    }

    // Guards against a path into the build or source folder in any installed file (a desktop
    // entry written for the working folder, a path compiled into a program): the installation
    // must work wherever the build happened. The debug information of a build with it
    // (RelWithDebInfo) names the build's folders on purpose and is left out.
    void noBuildPathInFiles() {
        const QList<QByteArray> folders{fromBuild("PELUNAR_BUILD_DIR").toUtf8(),
                                        fromBuild("PELUNAR_SOURCE_DIR").toUtf8()};
        QStringList naming;
        QDirIterator it(m_destdir, QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = withoutDebugSections(file.readAll());
            ++files;
            for (const QByteArray& folder : folders) {
                if (!folder.isEmpty() && bytes.contains(folder))
                    naming << file.fileName() + QStringLiteral(" names ") +
                                  QString::fromUtf8(folder);
            }
        }
        QVERIFY(files > 0);
        QVERIFY2(naming.isEmpty(), qPrintable(naming.join(QLatin1Char('\n'))));
    }

    // Guards the installed desktop entry: found by the application id, starting the program from
    // the path, with nothing pointing into a folder.
    void desktopEntry_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("Type") << "Type"
                              << "Application";
        QTest::newRow("Name") << "Name"
                              << "Pelunar";
        QTest::newRow("Exec") << "Exec"
                              << "pelunar";
        QTest::newRow("Icon") << "Icon"
                              << "de.pelunar.Pelunar";
        QTest::newRow("Categories") << "Categories"
                                    << "Game;LogicGame;";
        // The class of the game's windows on X11 is the application's name: the desktop groups
        // the running game under this entry by it.
        QTest::newRow("StartupWMClass")
            << "StartupWMClass" << QString::fromLatin1(media::kApplicationName);
        QTest::newRow("Terminal") << "Terminal"
                                  << "false";
        QTest::newRow("no Path") << "Path" << QString();
    }
    void desktopEntry() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const auto keys = desktopKeys(absolute("share/applications/de.pelunar.Pelunar.desktop"));
        QVERIFY(!keys.isEmpty());
        QCOMPARE(keys.value(key), value);
    }

    // Guards against an entry listed in several menus of the desktop: exactly one main category.
    void desktopEntryMainCategory() {
        const auto keys = desktopKeys(absolute("share/applications/de.pelunar.Pelunar.desktop"));
        QStringList main;
        for (const QString& category : keys.value(QStringLiteral("Categories")).split(';')) {
            if (kMainCategories.contains(category))
                main << category;
        }
        QCOMPARE(main, QStringList{QStringLiteral("Game")});
    }

    // Guards the split of the Debian package: every installed file goes into exactly one
    // package, the architecture-independent share/pelunar/ into pelunar-data, and pelunar
    // depends on pelunar-data in exactly its own version.
    void debianPackages() {
        const QMap<QString, QStringList> packages{
            {"pelunar", packageInstallPaths("pelunar")},
            {"pelunar-data", packageInstallPaths("pelunar-data")}};
        for (auto it = packages.cbegin(); it != packages.cend(); ++it)
            QVERIFY2(!it->isEmpty(), qPrintable("no debian/" + it.key() + ".install"));
        for (const Expected& file : expectedFiles()) {
            // The package installs for the prefix /usr, with the configuration in /etc.
            const QString path = QDir::isAbsolutePath(file.path) ? file.path.mid(1)
                                 : file.path.startsWith(QLatin1String("etc/"))
                                     ? file.path
                                     : QStringLiteral("usr/") + file.path;
            QStringList takenBy;
            for (auto it = packages.cbegin(); it != packages.cend(); ++it) {
                for (const QString& pattern : *it) {
                    if (path == pattern || path.startsWith(pattern + QLatin1Char('/')))
                        takenBy << it.key();
                }
            }
            const QString expected =
                file.path.startsWith(QLatin1String("share/pelunar/")) ? "pelunar-data" : "pelunar";
            QVERIFY2(takenBy == QStringList{expected},
                     qPrintable(path + " goes into: " + takenBy.join(", ")));
        }
        QMap<QString, QMap<QString, QString>> stanzas;
        for (const auto& stanza : controlStanzas()) stanzas.insert(stanza.value("Package"), stanza);
        QCOMPARE(stanzas.value("pelunar-data").value("Architecture"), QStringLiteral("all"));
        QCOMPARE(stanzas.value("pelunar").value("Architecture"), QStringLiteral("any"));
        QVERIFY2(stanzas.value("pelunar").value("Depends").contains(
                     "pelunar-data (= ${binary:Version})"),
                 qPrintable(stanzas.value("pelunar").value("Depends")));
    }

    // Guards the icon theme: each PNG holds the size its folder names.
    void iconSizes_data() {
        QTest::addColumn<int>("side");
        for (int side : {16, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(side))) << side;
    }
    void iconSizes() {
        QFETCH(int, side);
        QImageReader reader(absolute(
            QStringLiteral("share/icons/hicolor/%1x%1/apps/de.pelunar.Pelunar.png").arg(side)));
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(side, side));
    }

    // Guards the default files a new data folder is seeded with: clean dictionaries whose index
    // files serve as they are (the game does not build them again), and the starting password.
    void defaultDictionaries_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("blocked");
        QTest::newRow("deutsch") << "deutsch"
                                 << "HAUS"
                                 << "ARSCH";
        QTest::newRow("english") << "english"
                                 << "HOUSE"
                                 << "ARSE";
    }
    void defaultDictionaries() {
        QFETCH(QString, language);
        QFETCH(QString, word);
        QFETCH(QString, blocked);
        if (!defaultDataBuilt())
            QSKIP("PELUNAR_DEFAULT_DATA is off: no default dictionaries");
        // A copy, as a new data folder gets it: the index file must still belong to it.
        QTemporaryDir folder;
        for (const QString& name : {language + ".mdb", language + ".mdb.index"}) {
            QVERIFY(QFile::copy(absolute("share/pelunar/defaults/" + name),
                                QDir(folder.path()).filePath(name)));
        }
        const WordCache::Prepared loaded =
            WordCache::load(QDir(folder.path()).filePath(language + ".mdb"));
        QVERIFY2(loaded.status, qPrintable(loaded.status.error()));
        QVERIFY(loaded.fromFile);
        QVERIFY(loaded.index->contains(word.toStdString()));
        QVERIFY(!loaded.index->contains(blocked.toStdString()));
    }
    void defaultPassword() {
        if (!defaultDataBuilt())
            QSKIP("PELUNAR_DEFAULT_DATA is off: no default password record");
        const QString record = loadPasswordRecord(absolute("share/pelunar/defaults"));
        QVERIFY(isUsablePasswordRecord(record));
        QVERIFY(checkPassword(record, QStringLiteral("mirv")));
        QVERIFY(!record.contains(QLatin1String("mirv")));
    }

    // The installed tool finds its own files beside its bin folder and works in the user's data
    // folder, which it makes and gives the installed list and password record; the dictionaries
    // are read from the installation until changed: guards against an installed program that
    // still looks beside itself or in the current folder, and against private copies of the
    // dictionaries no update reaches.
    void installedToolUsesUserFolder() {
        if (!defaultDataBuilt())
            QSKIP("PELUNAR_DEFAULT_DATA is off: no default files to seed a data folder with");
        const QString home = m_temp.filePath(QStringLiteral("home"));
        const QString userFolder = home + QStringLiteral("/.local/share/pelunar");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("PELUNAR_DATA"));
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.insert(QStringLiteral("HOME"), home);
        const auto admin = [&](const QStringList& args) {
            QProcess process;
            process.setProcessEnvironment(env);
            process.setWorkingDirectory(m_temp.path());
            process.start(absolute(QStringLiteral("bin/pelunar-admin")), args);
            process.waitForFinished(60000);
            return std::make_tuple(process.exitCode(),
                                   QString::fromUtf8(process.readAllStandardOutput()),
                                   QString::fromUtf8(process.readAllStandardError()));
        };
        const auto [code, out, err] = admin({QStringLiteral("data-folder")});
        QCOMPARE(code, 0);
        QCOMPARE(out.trimmed(), userFolder);
        QVERIFY2(err.contains(QStringLiteral("Datenordner %1 (Benutzerordner)").arg(userFolder)),
                 qPrintable(err));
        for (const char* name : {"highscore.mdb", "pelunar.ini"})
            QVERIFY2(QFile::exists(userFolder + QLatin1Char('/') + QLatin1String(name)), name);
        for (const char* name : {"deutsch.mdb", "english.mdb"})
            QVERIFY2(!QFile::exists(userFolder + QLatin1Char('/') + QLatin1String(name)), name);
        // The shipped blocklist and the dictionary are read from share/pelunar: a dry run of the
        // clean finds them.
        const auto [cleanCode, cleanOut, cleanErr] = admin(
            {QStringLiteral("clean"), QStringLiteral("deutsch"), QStringLiteral("--dry-run")});
        QVERIFY2(cleanCode == 0, qPrintable(cleanErr));
        QVERIFY(!QFile::exists(m_temp.filePath(QStringLiteral("deutsch.mdb"))));
    }

    // The desktop's own checks of the entry and the AppStream data, where they are installed.
    void validators_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("desktop-file-validate")
            << "desktop-file-validate"
            << QStringList{absolute("share/applications/de.pelunar.Pelunar.desktop")};
        QTest::newRow("appstreamcli validate")
            << "appstreamcli"
            << QStringList{"validate", "--no-net",
                           absolute("share/metainfo/de.pelunar.Pelunar.metainfo.xml")};
    }
    void validators() {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty())
            QSKIP(qPrintable(program + " is not installed"));
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(found, args);
        QVERIFY(check.waitForFinished(60000));
        const QString output = QString::fromUtf8(check.readAll());
        QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0,
                 qPrintable(output));
    }

  private:
    QString absolute(const QString& path) const {
        return QDir::isAbsolutePath(path) ? m_destdir + path : m_root + QLatin1Char('/') + path;
    }

    QTemporaryDir m_temp;
    QString m_prefix;
    QString m_destdir;
    QString m_root;
};

QTEST_GUILESS_MAIN(InstallTest)
#include "test_install.moc"
