/*
 * Checks how settings_memory::read turns a preferences file into a GameSetup, comparing the
 * slash-separated text that setupText makes of it, and how write then save then load gives the
 * same setup back. Each fromFile row writes its raw bytes to a file in a temporary directory (or
 * writes nothing), loads a Preferences from it and reads the setup. init deletes that file before
 * every run so no row sees another row's file.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "setup/preferences.h"
#include "setup/settings_memory.h"
#include "support/setup_text.h"

namespace {

// The setup text expected whenever nothing usable is read; several rows compare against it whole.
const QString kFirstVisit = QStringLiteral("deutsch/1/0/1/,,,/-/-");

}  // namespace

// The settings kept in the preferences file between runs: what a file holds, and what a
// missing, damaged or hand-edited file gives.
class SettingsMemoryTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The file lives in a temporary directory that is removed with the test object.
    QString path() const { return m_dir.filePath(QString::fromLatin1(kPreferencesFile)); }

  private slots:
    // QtTest calls init before each data row as well as each test function, so a "no file" row
    // really starts without a file.
    void init() { QFile::remove(path()); }

    void fromFile_data() {
        // A null array means no file is written, which is not the same as an empty file.
        QTest::addColumn<QByteArray>("content");  // null: no file
        QTest::addColumn<QString>("setup");
        QTest::newRow("no file") << QByteArray() << kFirstVisit;
        // Leading non-text bytes and a NUL make the whole file count as unreadable, so the
        // valid-looking lines after them change nothing.
        QTest::newRow("not text at all") << QByteArray("\xff\xfe") + QByteArray(1, '\0') +
                                                "setup.players=4\nsetup.language=english\n"
                                         << kFirstVisit;
        QTest::newRow("only the full-screen choice")
            << QByteArray("fullscreen=true\n") << kFirstVisit;
        QTest::newRow("a whole setup")
            << QByteArray(
                   "fullscreen=false\nsetup.language=english\nsetup.players=4\n"
                   "setup.round_time=3\nsetup.rounds=3\nsetup.name1=Anna\n"
                   "setup.name2=Ben\nsetup.name3=Cem\nsetup.name4=Dora\n"
                   "setup.board_number=48213\nsetup.each_word_once=true\n")
            << "english/4/3/3/Anna,Ben,Cem,Dora/48213/once";
        // A hand-edited file cannot bring back what the screen forbids.
        QTest::newRow("Freeplay with two players and five rounds")
            << QByteArray(
                   "setup.players=2\nsetup.round_time=6\nsetup.rounds=5\n"
                   "setup.name1=Anna\nsetup.name2=Ben\n")
            << "deutsch/1/6/1/Anna,Ben,,/-/-";
        // Each value that cannot be read is the first visit's; the others still count.
        QTest::newRow("unreadable values one by one")
            << QByteArray(
                   "setup.language=Englisch\nsetup.players=drei\nsetup.round_time=7\n"
                   "setup.rounds=0\nsetup.name1=Anna\nsetup.board_number=12a\n"
                   "setup.each_word_once=ja\nsetup.name3=Cem\n")
            << "deutsch/1/0/1/Anna,,Cem,/-/-";
        // Out-of-range players and rounds each fall back alone, while the valid round time of 5 is
        // kept.
        QTest::newRow("too many rounds and players")
            << QByteArray("setup.players=5\nsetup.rounds=11\nsetup.round_time=5\n")
            << "deutsch/1/5/1/,,,/-/-";
        QTest::newRow("a board number with leading zeros")
            << QByteArray("setup.board_number=007\n") << "deutsch/1/0/1/,,,/7/-";
        // Ten digits is rejected, so the board number stays at the first-visit value.
        QTest::newRow("a board number of ten digits")
            << QByteArray("setup.board_number=1234567890\n") << kFirstVisit;
        QTest::newRow("an empty board number")
            << QByteArray("setup.board_number=\n") << kFirstVisit;
        // Names reach the screens without control characters or direction overrides.
        QTest::newRow("names with control characters and direction overrides")
            << QByteArray(
                   "setup.players=4\nsetup.name1=Bob\x07\x1b[31m!\n"
                   "setup.name2=\xe2\x80\xae"
                   "Ben\xe2\x80\xac\n"
                   "setup.name3=C\\r\\nem\tX\n"
                   "setup.name4=\xe2\x81\xa6"
                   "Do\xc2\x85ra\xe2\x81\xa9\n")
            << "deutsch/4/0/1/Bob[31m!,Ben,CemX,Dora/-/-";
    }
    void fromFile() {
        QFETCH(QByteArray, content);
        QFETCH(QString, setup);
        if (!content.isNull()) {
            QFile file(path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A short write would leave a partial file and make the row test something else.
            QCOMPARE(file.write(content), content.size());
        }
        Preferences preferences(path());
        preferences.load();
        QCOMPARE(setupText(settings_memory::read(preferences)), setup);
    }

    // Names come back exactly as typed, signs of the file's own format included, and the
    // other preferences stay.
    void writtenAndReadBack() {
        {
            // The inner block closes the file before Preferences loads it.
            QFile file(path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("fullscreen=true\n");
        }
        Preferences preferences(path());
        preferences.load();
        GameSetup setup;
        setup.sprache = Language::english;
        setup.spieleranzahl = 4;
        setup.zeitwahl = 5;
        setup.rundenzahl = 10;
        // Spaces, '=', '#' and a backslash must survive the file format, and the empty fourth name
        // must stay empty.
        setup.names = {QStringLiteral(" Ölaf=1 "), QStringLiteral("#2"), QStringLiteral("a\\b"),
                       QString()};
        setup.rules.firstBoard = 0;
        setup.rules.eachWordOnce = true;
        settings_memory::write(preferences, setup);
        QVERIFY(preferences.save().ok());

        Preferences again(path());
        // Read confirms the saved file was parsed rather than replaced by defaults.
        QCOMPARE(again.load(), Preferences::Loaded::Read);
        QCOMPARE(setupText(settings_memory::read(again)), setupText(setup));
        // The fullscreen line written before the setup must still be there after write and save.
        QCOMPARE(again.value(preference::kFullScreen), true);
    }
};

QTEST_GUILESS_MAIN(SettingsMemoryTest)
#include "test_settings_memory.moc"
