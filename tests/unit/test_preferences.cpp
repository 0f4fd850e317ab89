#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "setup/preferences.h"
#include "support/other_account.h"

namespace {
const PreferenceKey<int> kNumber{QLatin1String("test.number"), 7};
const PreferenceKey<QString> kText{QLatin1String("test.text"), QStringLiteral("fallback")};

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

// The preferences file: typed values that survive a save and a load, fallbacks for whatever is
// missing or unreadable, and lines of other versions kept.
class PreferencesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QString::fromLatin1(kPreferencesFile)); }

  private slots:
    void init() { QFile::remove(path()); }

    void missingFile() {
        Preferences p(path());
        QCOMPARE(p.load(), Preferences::Loaded::Missing);
        QCOMPARE(p.value(preference::kFullScreen), false);
        QCOMPARE(p.value(kNumber), 7);
        QCOMPARE(p.value(kText), QStringLiteral("fallback"));
    }

    // Every type comes back as it was set, texts with blanks, line breaks and backslashes too.
    void roundTrip() {
        Preferences p(path());
        p.setValue(preference::kFullScreen, true);
        p.setValue(kNumber, -42);
        const QString text = QStringLiteral("  zwei\nZeilen \\ mit Ümlaut\r ");
        p.setValue(kText, text);
        QVERIFY(p.save().ok());
        Preferences again(path());
        QCOMPARE(again.load(), Preferences::Loaded::Read);
        QCOMPARE(again.value(preference::kFullScreen), true);
        QCOMPARE(again.value(kNumber), -42);
        QCOMPARE(again.value(kText), text);
    }

    void damaged_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("loaded");
        QTest::newRow("hand-edited, with blanks and CRLF")
            << QByteArray("# mine\r\n  fullscreen = true \r\ntest.number= 12\r\n") << true << 12
            << int(Preferences::Loaded::Read);
        QTest::newRow("value of the wrong type")
            << QByteArray("fullscreen=yes\ntest.number=zwölf\n") << false << 7
            << int(Preferences::Loaded::Read);
        QTest::newRow("a broken line among good ones")
            << QByteArray("fullscreen=true\nthis is no setting\ntest.number=3\n") << true << 3
            << int(Preferences::Loaded::Damaged);
        QTest::newRow("bad name") << QByteArray("Full Screen=true\n") << false << 7
                                  << int(Preferences::Loaded::Damaged);
        QTest::newRow("not text at all") << QByteArray("\xff\xfe\x00\x01fullscreen=true", 17)
                                         << false << 7 << int(Preferences::Loaded::Damaged);
        QTest::newRow("empty") << QByteArray() << false << 7 << int(Preferences::Loaded::Read);
    }
    // What cannot be read gets its fallback; what can be read still counts.
    void damaged() {
        QFETCH(QByteArray, content);
        QFETCH(bool, fullScreen);
        QFETCH(int, number);
        QFETCH(int, loaded);
        write(path(), content);
        Preferences p(path());
        QCOMPARE(int(p.load()), loaded);
        QCOMPARE(p.value(preference::kFullScreen), fullScreen);
        QCOMPARE(p.value(kNumber), number);
    }

    // A newer version's preferences survive a save by this one.
    void unknownNamesKept() {
        write(path(), "future.colour=blau\nfullscreen=false\n");
        Preferences p(path());
        p.load();
        p.setValue(preference::kFullScreen, true);
        QVERIFY(p.save().ok());
        const QByteArray saved = read(path());
        QVERIFY(saved.contains("future.colour=blau\n"));
        QVERIFY(saved.contains("fullscreen=true\n"));
    }

    // A file that cannot be written is reported, and nothing half-written is left behind.
    void saveFails() {
        // The folder cannot be made: a file has its name.
        write(m_dir.filePath(QStringLiteral("a file")), "x");
        Preferences p(m_dir.filePath(QStringLiteral("a file/preferences.ini")));
        p.setValue(preference::kFullScreen, true);
        const data::Status saved = p.save();
        QVERIFY(!saved.ok());
        QVERIFY(saved.error().contains(QStringLiteral("preferences.ini")));
        QVERIFY(!QFile::exists(p.path()));
    }

    // The user's own folder is made on the first save, readable by the user only.
    void saveMakesPrivateFolder() {
        const QString folder = m_dir.filePath(QStringLiteral("config/pelunar"));
        Preferences p(folder + QStringLiteral("/preferences.ini"));
        p.setValue(preference::kFullScreen, true);
        QVERIFY(p.save().ok());
        QCOMPARE(read(p.path()),
                 QByteArray("# Pelunar: choices kept between runs\nfullscreen=true\n"));
        QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFile::Permissions());
    }

    // Something other than a file at the name (put there by another account): a load neither
    // follows a link nor waits on a FIFO, and a save replaces nothing behind it and says why.
    void notAFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a private file") << "link";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
    }
    void notAFile() {
        QFETCH(QString, kind);
        const QString privateFile = m_dir.filePath(QStringLiteral("private.txt"));
        write(privateFile, "fullscreen=true\nsecret\n");
        QByteArray target = QFile::encodeName(path());
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(privateFile, path()));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(target.constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(path()));
        Preferences p(path());
        QCOMPARE(p.load(), Preferences::Loaded::Damaged);
        QCOMPARE(p.value(preference::kFullScreen), false);
        p.setValue(preference::kFullScreen, true);
        const data::Status saved = p.save();
        QVERIFY(!saved.ok());
        QVERIFY2(saved.error().contains(QStringLiteral("keine gewöhnliche Datei")),
                 qPrintable(saved.error()));
        QCOMPARE(read(privateFile), QByteArray("fullscreen=true\nsecret\n"));
        QVERIFY(!QFileInfo(path()).isFile() || QFileInfo(path()).isSymLink());
        QDir(m_dir.path()).rmdir(QString::fromLatin1(kPreferencesFile));
    }

    // A class folder the pupil's account may only read: the reason is given in German, not in
    // the system's English words, and the file there stays as it was.
    void readOnlyFolderIsSaidInGerman() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("preferences.ini"));
        {
            QFile existing(file);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("fullscreen=false\n");
        }
        const auto save = [&]() -> QString {
            Preferences p(file);
            p.setValue(preference::kFullScreen, true);
            const data::Status saved = p.save();
            if (saved.ok())
                return QStringLiteral("saved");
            const QString expected =
                QStringLiteral("In den Ordner „%1“ darf dieses Benutzerkonto nicht schreiben.")
                    .arg(folder.path());
            return saved.error().endsWith(expected) ? QString() : saved.error();
        };
        QString problem;
        if (::geteuid() == 0) {
            QVERIFY(QFile::setPermissions(folder.path(), QFile::Permissions(0x7755)));
            QVERIFY(QFile::setPermissions(file, QFile::Permissions(0x6644)));
            problem = runAsAccount(kNobodyId, kNobodyId, save);
        } else {
            QVERIFY(QFile::setPermissions(folder.path(), QFile::Permissions(0x5555)));
            problem = save();
            QVERIFY(QFile::setPermissions(folder.path(), QFile::Permissions(0x7700)));
        }
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(read(file), QByteArray("fullscreen=false\n"));
    }
};

QTEST_GUILESS_MAIN(PreferencesTest)
#include "test_preferences.moc"
