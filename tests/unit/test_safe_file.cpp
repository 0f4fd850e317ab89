/*
 * Tests the data layer's file helpers against whatever can lie at a path in a folder that other
 * accounts write: nothing, a file, a symbolic link, a dangling link, a FIFO or a folder. init()
 * makes two fresh temporary folders before each test. prepare() places one kind at target() and
 * always rewrites a file in the second folder, and kinds() feeds the same table to both the write
 * and the read tests. Checks use lstat to see the thing itself, confirm the second folder is
 * untouched, and list the folder to catch temporary files left behind.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "data/safe_file.h"

namespace {

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Setup failures stop the run, because every later check would rest on a file that does not
    // exist.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    // A marker distinguishes "could not open" from an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    // lstat reports a link itself, not its target. A return of 0 means nothing is at the path, so
    // a missing target gives a "before" of 0.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

}  // namespace

// Files in a folder other accounts write: what lies at a name is never followed, waited on or
// written through; a write replaces the file whole.
class SafeFileTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_private;  // another folder, with a file of the owner's
    QString target() const { return m_dir->filePath(QStringLiteral("preferences.ini")); }
    QString privateFile() const { return m_private->filePath(QStringLiteral("private")); }

    // Puts a thing of kind at target(): nothing, a file, a link to the private file, a link
    // to nothing, a FIFO or a folder.
    void prepare(const QString& kind) {
        // Written on every run so the tests can show that a link was not written through to it.
        put(privateFile(), "secret\n");
        const QByteArray path = QFile::encodeName(target());
        if (kind == QLatin1String("file")) {
            put(target(), "old\n");
            // A non-default mode, so the write test can tell whether the replacement kept the
            // permissions.
            QCOMPARE(::chmod(path.constData(), 0640), 0);
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(privateFile(), target()));
        } else if (kind == QLatin1String("dangling link")) {
            // The link points at a name in the private folder that does not exist. The write test
            // checks that this name is never created.
            QVERIFY(QFile::link(m_private->filePath(QStringLiteral("new")), target()));
        } else if (kind == QLatin1String("fifo")) {
            // Opening a FIFO to read or write would block until the other end opens, so a refusal
            // that returns shows the path was not waited on.
            QCOMPARE(::mkfifo(path.constData(), 0666), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(target()));
        }
    }

    static void kinds() {
        QTest::addColumn<QString>("kind");
        // A fragment of the expected error text for each refused kind.
        QTest::addColumn<QString>("refusal");  // empty: taken
        QTest::newRow("nothing there") << "none"
                                       << "";
        QTest::newRow("a file") << "file"
                                << "";
        QTest::newRow("a link to a private file") << "link"
                                                  << "ein symbolischer Verweis";
        QTest::newRow("a link to nothing") << "dangling link"
                                           << "ein symbolischer Verweis";
        QTest::newRow("a FIFO") << "fifo"
                                << "eine Pipe (FIFO)";
        QTest::newRow("a folder") << "folder"
                                  << "ein Ordner";
    }

  private slots:
    // Qt Test calls init before every test function and every data row, so each starts with empty
    // folders.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_private = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid() && m_private->isValid());
    }

    void write_data() { kinds(); }
    void write() {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        prepare(kind);
        const mode_t before = modeOf(target());
        const data::Status written = data::writeFileSafely(target(), "new\n");
        QCOMPARE(written.ok(), refusal.isEmpty());
        QCOMPARE(contentOf(privateFile()), QByteArray("secret\n"));
        QVERIFY(!QFile::exists(m_private->filePath(QStringLiteral("new"))));
        if (refusal.isEmpty()) {
            QCOMPARE(contentOf(target()), QByteArray("new\n"));
            QVERIFY(S_ISREG(modeOf(target())));
            // A replaced file keeps its permissions.
            if (kind == QLatin1String("file"))
                QCOMPARE(modeOf(target()) & 07777, before & 07777);
        } else {
            // The error must name the kind of thing found and the file name.
            QVERIFY2(written.error().contains(refusal), qPrintable(written.error()));
            QVERIFY(written.error().contains(QStringLiteral("preferences.ini")));
            // The mode includes the file type bits, so the refused thing must still be exactly
            // what prepare put there.
            QCOMPARE(modeOf(target()), before);
        }
        // No temporary file is left behind.
        const QStringList names =
            QDir(m_dir->path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
        QCOMPARE(names, QStringList{QStringLiteral("preferences.ini")});
    }

    // A writer that is dropped or fails halfway leaves the old file and no temporary one.
    void writerCancelled() {
        prepare(QStringLiteral("file"));
        {
            data::SafeFileWriter writer;
            QVERIFY(writer.open(target()).ok());
            // The writer goes out of scope without being finished, which must discard what it
            // wrote.
            QVERIFY(writer.write(QByteArray("half")));
        }
        QCOMPARE(contentOf(target()), QByteArray("old\n"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void read_data() { kinds(); }
    void read() {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        prepare(kind);
        // Pre-filled so the test can show that a failed read clears the buffer.
        QByteArray bytes("stale");
        bool missing = false;
        const data::Status read = data::readFileSafely(target(), bytes, &missing);
        if (kind == QLatin1String("file")) {
            QVERIFY(read.ok());
            QCOMPARE(bytes, QByteArray("old\n"));
            return;
        }
        QVERIFY(!read.ok());
        QVERIFY(bytes.isEmpty());
        // Only a truly missing path sets missing; a dangling link is a refusal, not an absent
        // file.
        QCOMPARE(missing, kind == QLatin1String("none"));
        if (!refusal.isEmpty())
            QVERIFY2(read.error().contains(refusal), qPrintable(read.error()));
    }

    void readTooLarge() {
        put(target(), QByteArray(100, 'x'));
        QByteArray bytes;
        // The size limit is inclusive: 100 bytes fail under a limit of 99 and pass at exactly 100.
        QVERIFY(!data::readFileSafely(target(), bytes, nullptr, 99).ok());
        QVERIFY(data::readFileSafely(target(), bytes, nullptr, 100).ok());
        QCOMPARE(bytes.size(), 100);
    }

    // The user's own folders follow the XDG variables when they hold an absolute path.
    void userFolder_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("variable set") << "/x/conf"
                                      << "/x/conf/pelunar";
        QTest::newRow("variable unset") << ""
                                        << "/home/eva/.config/pelunar";
        // A relative value is treated like an unset one, and the folder falls back to the home
        // folder plus the given default.
        QTest::newRow("relative variable ignored") << "conf"
                                                   << "/home/eva/.config/pelunar";
    }
    void userFolder() {
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(data::userFolder(base, QStringLiteral("/home/eva"), QStringLiteral(".config")),
                 expected);
    }

    void privateFolder() {
        const QString folder = m_dir->filePath(QStringLiteral("a/b/pelunar"));
        // Creates the missing parents too, and the final folder must end up with mode 0700.
        QVERIFY(data::makePrivateFolder(folder));
        QCOMPARE(modeOf(folder) & 0777, mode_t(0700));
        // Calling it again on an existing folder still succeeds.
        QVERIFY(data::makePrivateFolder(folder));
        put(m_dir->filePath(QStringLiteral("file")), "x");
        // Fails when a regular file stands where a parent folder would have to be.
        QVERIFY(!data::makePrivateFolder(m_dir->filePath(QStringLiteral("file/pelunar"))));
    }
};

QTEST_GUILESS_MAIN(SafeFileTest)
#include "test_safe_file.moc"
