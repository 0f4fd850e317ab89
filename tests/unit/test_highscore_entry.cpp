#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <thread>

#include "data/data_files.h"
#include "data/schema.h"
#include "results/highscore_entry.h"
#include "support/fixture_data.h"

// Entering a finished game's results into the highscore list, against real highscore files.
class TestHighscoreEntry : public QObject {
    Q_OBJECT
  private slots:
    void entersResults_data();
    void entersResults();
    void stampsNewEntriesOnly();
    void twoGamesOnOneFolder_data();
    void twoGamesOnOneFolder();
    void busyListIsReported();
    void waitsForAnotherEntry_data();
    void waitsForAnotherEntry();
    void failureChangesNothing_data();
    void failureChangesNothing();
    void missingFileIsReported();
    void displaysGermanDateAndTime_data();
    void displaysGermanDateAndTime();
};

namespace {

const QDateTime kNow(QDate(2026, 12, 31), QTime(14, 5, 9));
const QDate kOld(2020, 1, 2);

using Rows = QList<HighscoreRow>;

// "Name:Punkte" entries, for example {"A:100", "B:90"}, all dated kOld.
Rows rows(const QStringList& entries) {
    Rows result;
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        result.append({parts[0], parts[1].toInt(), kOld, QTime(10, 0, 0)});
    }
    return result;
}

// Entries A..J with the given points (10 or fewer).
QStringList ladder(const QList<int>& points) {
    QStringList entries;
    for (int i = 0; i < points.size(); ++i) {
        entries << QStringLiteral("%1:%2").arg(QChar('A' + i)).arg(points[i]);
    }
    return entries;
}

PlayerTable players(const QStringList& points, const QString& prefix = QStringLiteral("S")) {
    PlayerTable t;
    for (int i = 1; i <= 4; ++i) {
        t[i].name = prefix + QString::number(i);
        t[i].punkte = points.value(i - 1, QStringLiteral("0"));
    }
    return t;
}

QStringList openRows(data::RowSet& high) {
    QStringList result;
    for (int r = 0; r < high.recordCount(); ++r) {
        result << high.valueAt(r, 0).toString() + QLatin1Char(':') + high.valueAt(r, 1).toString();
    }
    return result;
}

// What the file holds, read with SQLite directly: "Name:Punkte" sorted by points (then name).
QStringList fileRows(const QString& folder) {
    QStringList result;
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/highscore.mdb"));
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return {QStringLiteral("<cannot open>")};
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT Name, Punkte FROM highscore ORDER BY Punkte DESC, Name", -1,
                       &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        result << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) +
                      QLatin1Char(':') + QString::number(sqlite3_column_int64(stmt, 1));
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return result;
}

// Runs one statement on the highscore file through a connection of its own.
bool execOn(const QString& folder, const QByteArray& sql) {
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/highscore.mdb"));
    bool ok = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return ok;
}

// The highscore list opened as the list screen opens it.
bool openList(data::DataFiles& files, data::RowSet& high) {
    return files
        .open(high, QLatin1String(data::schema::kHighscore),
              QLatin1String(data::schema::kHighscoreQuery))
        .ok();
}

QStringList sortedByPointsThenName(QStringList entries) {
    std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        const int pa = a.section(QLatin1Char(':'), 1).toInt();
        const int pb = b.section(QLatin1Char(':'), 1).toInt();
        if (pa != pb)
            return pa > pb;
        return a.section(QLatin1Char(':'), 0, 0) < b.section(QLatin1Char(':'), 0, 0);
    });
    return entries;
}

}  // namespace

void TestHighscoreEntry::entersResults_data() {
    QTest::addColumn<QStringList>("before");    // file rows, "Name:Punkte"
    QTest::addColumn<QStringList>("points");    // points texts of player rows 1..4
    QTest::addColumn<int>("entries");           // entries made
    QTest::addColumn<QStringList>("expected");  // open rows afterwards, in order

    QTest::newRow("nine rows, two qualify: add, then replace the new lowest")
        << ladder({100, 90, 80, 70, 60, 50, 40, 30, 20}) << QStringList{"55", "25", "0", "0"} << 2
        << QStringList{"A:100", "B:90", "C:80", "D:70", "E:60",
                       "S1:55", "F:50", "G:40", "H:30", "S2:25"};
    QTest::newRow("nine rows, second below the new lowest")
        << ladder({100, 90, 80, 70, 60, 50, 40, 30, 20}) << QStringList{"55", "15", "0", "0"} << 1
        << QStringList{"A:100", "B:90", "C:80", "D:70", "E:60",
                       "S1:55", "F:50", "G:40", "H:30", "I:20"};
    QTest::newRow("full list, below the lowest stays out")
        << ladder({500, 400, 300, 290, 280, 270, 260, 250, 200, 150})
        << QStringList{"90", "0", "0", "0"} << 0
        << QStringList{"A:500", "B:400", "C:300", "D:290", "E:280",
                       "F:270", "G:260", "H:250", "I:200", "J:150"};
    QTest::newRow("full list, equal to the lowest replaces it")
        << ladder({500, 400, 300, 290, 280, 270, 260, 250, 200, 150})
        << QStringList{"150", "0", "0", "0"} << 1
        << QStringList{"A:500", "B:400", "C:300", "D:290", "E:280",
                       "F:270", "G:260", "H:250", "I:200", "S1:150"};
    QTest::newRow("full list, above all replaces the lowest and tops the list")
        << ladder({500, 400, 300, 290, 280, 270, 260, 250, 200, 150})
        << QStringList{"900", "0", "0", "0"} << 1
        << QStringList{"S1:900", "A:500", "B:400", "C:300", "D:290",
                       "E:280",  "F:270", "G:260", "H:250", "I:200"};
    QTest::newRow("zero points never enter, even with free places")
        << ladder({100, 50}) << QStringList{"0", "0", "0", "0"} << 0
        << QStringList{"A:100", "B:50"};
    QTest::newRow("two players: rows 3 and 4 leave the list alone")
        << ladder({100, 50}) << QStringList{"70", "60", "0", "0"} << 2
        << QStringList{"A:100", "S1:70", "S2:60", "B:50"};
    // Compared as numbers: text order would put "9" above "10".
    QTest::newRow("numbers, not text") << ladder({500, 400, 300, 290, 280, 270, 260, 250, 200, 10})
                                       << QStringList{"9", "0", "0", "0"} << 0
                                       << QStringList{"A:500", "B:400", "C:300", "D:290", "E:280",
                                                      "F:270", "G:260", "H:250", "I:200", "J:10"};
    QTest::newRow("more than ten rows keep their number")
        << ladder({500, 400, 300, 290, 280, 270, 260, 250, 200, 150, 100, 50})
        << QStringList{"120", "0", "0", "0"} << 1
        << QStringList{"A:500", "B:400", "C:300", "D:290", "E:280",  "F:270",
                       "G:260", "H:250", "I:200", "J:150", "S1:120", "K:100"};
    QTest::newRow("empty table: the first result becomes the first row")
        << QStringList{} << QStringList{"40", "0", "0", "0"} << 1 << QStringList{"S1:40"};
    // A free place takes any scoring result, even one below the lowest listed.
    QTest::newRow("empty table: every scoring player enters")
        << QStringList{} << QStringList{"40", "30", "40", "0"} << 3
        << QStringList{"S1:40", "S3:40", "S2:30"};
    QTest::newRow("free places take a result below the lowest")
        << ladder({100, 50}) << QStringList{"20", "0", "0", "0"} << 1
        << QStringList{"A:100", "B:50", "S1:20"};
    QTest::newRow("ten equal rows: equal result replaces the last of them")
        << ladder({50, 50, 50, 50, 50, 50, 50, 50, 50, 50}) << QStringList{"50", "0", "0", "0"} << 1
        << QStringList{"A:50", "B:50", "C:50", "D:50", "E:50",
                       "F:50", "G:50", "H:50", "I:50", "S1:50"};
}

void TestHighscoreEntry::entersResults() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, points);
    QFETCH(int, entries);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeHighscore(dir.path(), rows(before));
    data::DataFiles files(dir.path());
    data::RowSet high;
    const data::Status opened = files.open(high, QLatin1String(data::schema::kHighscore),
                                           QLatin1String(data::schema::kHighscoreQuery));
    QVERIFY2(opened.ok(), qPrintable(opened.error()));

    const EntryResult result = enterResults(files, high, players(points), kNow);
    QVERIFY2(result.status.ok(), qPrintable(result.status.error()));
    QCOMPARE(result.entries, entries);
    QCOMPARE(openRows(high), expected);
    QCOMPARE(fileRows(dir.path()), sortedByPointsThenName(expected));
}

// New entries carry the clock's date and time; rows that stay keep theirs.
void TestHighscoreEntry::stampsNewEntriesOnly() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeHighscore(dir.path(), rows({"A:100", "B:50"}));
    data::DataFiles files(dir.path());
    data::RowSet high;
    QVERIFY(files.open(high, QStringLiteral("highscore"),
                       QLatin1String(data::schema::kHighscoreQuery)));
    QVERIFY(enterResults(files, high, players({"70", "0", "0", "0"}), kNow).status.ok());

    data::DataFiles fresh(dir.path());
    data::RowSet reread;
    QVERIFY(fresh.open(reread, QStringLiteral("highscore"),
                       QLatin1String(data::schema::kHighscoreQuery)));
    QCOMPARE(reread.recordCount(), 3);
    QCOMPARE(reread.valueAt(1, 0).toString(), QStringLiteral("S1"));
    QCOMPARE(reread.valueAt(1, 2).toDate(), kNow.date());
    QCOMPARE(reread.valueAt(1, 3).toTime(), kNow.time());
    QCOMPARE(reread.valueAt(0, 2).toDate(), kOld);
    QCOMPARE(reread.valueAt(2, 2).toDate(), kOld);
}

// Two copies of the game on one data folder, each showing the list as it was before the
// other's entry: the second entry is judged by what the file holds when it is made, so neither
// result is lost and the list never grows past ten rows.
void TestHighscoreEntry::twoGamesOnOneFolder_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("first");     // points of the first game's players (S1..)
    QTest::addColumn<QStringList>("second");    // points of the second game's players (T1..)
    QTest::addColumn<QStringList>("expected");  // the file afterwards, by points

    const QStringList full = ladder({500, 400, 300, 290, 280, 270, 260, 250, 200, 150});
    QTest::newRow("full list: each replaces the lowest of its moment")
        << full << QStringList{"210"} << QStringList{"220"}
        << QStringList{"A:500", "B:400", "C:300", "D:290",  "E:280",
                       "F:270", "G:260", "H:250", "T1:220", "S1:210"};
    QTest::newRow("full list: the second no longer qualifies")
        << full << QStringList{"900"} << QStringList{"180"}
        << QStringList{"S1:900", "A:500", "B:400", "C:300", "D:290",
                       "E:280",  "F:270", "G:260", "H:250", "I:200"};
    QTest::newRow("last free place: the second replaces the new lowest")
        << ladder({100, 90, 80, 70, 60, 50, 40, 30, 20}) << QStringList{"55"} << QStringList{"25"}
        << QStringList{"A:100", "B:90", "C:80", "D:70", "E:60",
                       "S1:55", "F:50", "G:40", "H:30", "T1:25"};
}

void TestHighscoreEntry::twoGamesOnOneFolder() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeHighscore(dir.path(), rows(before));
    data::DataFiles filesA(dir.path());
    data::DataFiles filesB(dir.path());
    data::RowSet highA;
    data::RowSet highB;
    QVERIFY(openList(filesA, highA));
    QVERIFY(openList(filesB, highB));

    const EntryResult a = enterResults(filesA, highA, players(first), kNow);
    QVERIFY2(a.status.ok(), qPrintable(a.status.error()));
    const EntryResult b = enterResults(filesB, highB, players(second, QStringLiteral("T")), kNow);
    QVERIFY2(b.status.ok(), qPrintable(b.status.error()));
    QCOMPARE(fileRows(dir.path()), sortedByPointsThenName(expected));
    // The second game shows the list as the file holds it now.
    QCOMPARE(openRows(highB), expected);
}

// Another program holds the list's write lock for longer than the entry waits: the entry is
// refused with a message that says so, and nothing is written.
void TestHighscoreEntry::busyListIsReported() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeHighscore(dir.path(), rows({"A:100", "B:50"}));
    data::DataFiles files(dir.path());
    data::RowSet high;
    QVERIFY(openList(files, high));
    // The game waits 2 s; the test need not.
    files.setBusyTimeout(std::chrono::milliseconds(50));

    sqlite3* other = nullptr;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("highscore.mdb")));
    QCOMPARE(sqlite3_open_v2(path.constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const EntryResult result = enterResults(files, high, players({"70", "60", "0", "0"}), kNow);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(other);

    QVERIFY(!result.status.ok());
    QVERIFY2(result.status.error().contains(QStringLiteral("benutzt")),
             qPrintable(result.status.error()));
    QCOMPARE(result.entries, 0);
    QCOMPARE(fileRows(dir.path()), (QStringList{"A:100", "B:50"}));
    QCOMPARE(openRows(high), (QStringList{"A:100", "B:50"}));
}

// Another copy of the game holds the write lock, changes the list and commits 200 ms later,
// while this entry waits for the lock: the entry is judged on the list as the other left it,
// not on the rows shown before (guards the list's re-reading under the lock: without it a row
// is lost or the list grows past ten).
void TestHighscoreEntry::waitsForAnotherEntry_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QByteArray>("otherChange");  // SQL the other program commits
    QTest::addColumn<QStringList>("points");      // of this game's players (S1..)
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("expected");  // the file afterwards, by points

    QTest::newRow("the other filled the last place: the lowest makes room")
        << ladder({100, 90, 80, 70, 60, 50, 40, 30, 20})
        << QByteArray(
               "INSERT INTO highscore (Name, Punkte, Datum, Zeit) VALUES ('X', 55, '2026-12-31', "
               "'14:05:00')")
        << QStringList{"25"} << 1 << QStringList{"A:100", "B:90", "C:80", "D:70", "E:60",
                                                 "X:55",  "F:50", "G:40", "H:30", "S1:25"};
    QTest::newRow("the other replaced the lowest: this result no longer qualifies")
        << ladder({500, 400, 300, 290, 280, 270, 260, 250, 200, 150})
        << QByteArray("UPDATE highscore SET Name = 'X', Punkte = 220 WHERE Name = 'J'")
        << QStringList{"180"} << 0 << QStringList{"A:500", "B:400", "C:300", "D:290", "E:280",
                                                  "F:270", "G:260", "H:250", "X:220", "I:200"};
}

void TestHighscoreEntry::waitsForAnotherEntry() {
    QFETCH(QStringList, before);
    QFETCH(QByteArray, otherChange);
    QFETCH(QStringList, points);
    QFETCH(int, entries);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeHighscore(dir.path(), rows(before));
    data::DataFiles files(dir.path());
    data::RowSet high;
    QVERIFY(openList(files, high));
    // Far longer than the other program keeps the lock, so that the entry surely waits it out.
    files.setBusyTimeout(std::chrono::seconds(30));

    sqlite3* other = nullptr;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("highscore.mdb")));
    QCOMPARE(sqlite3_open_v2(path.constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, otherChange.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    int committed = -1;
    std::thread otherProgram([other, &committed] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        committed = sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    const EntryResult result = enterResults(files, high, players(points), kNow);
    otherProgram.join();
    sqlite3_close_v2(other);

    QCOMPARE(committed, SQLITE_OK);
    QVERIFY2(result.status.ok(), qPrintable(result.status.error()));
    QCOMPARE(result.entries, entries);
    QCOMPARE(fileRows(dir.path()), sortedByPointsThenName(expected));
    QCOMPARE(openRows(high), expected);
}

// A write fails part-way through a game's entries (a full disk, simulated by a trigger that
// refuses one of the writes): the file keeps every row as it was, no row mixes two results, and
// the open rows show the file.
void TestHighscoreEntry::failureChangesNothing_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("points");
    QTest::addColumn<QByteArray>("trigger");

    const QStringList full = ladder({500, 400, 300, 290, 280, 270, 260, 250, 200, 150});
    QTest::newRow("replacing a row: its date") << full << QStringList{"900", "0", "0", "0"}
                                               << QByteArray("BEFORE UPDATE OF Datum ON highscore");
    QTest::newRow("replacing a row: its time") << full << QStringList{"900", "0", "0", "0"}
                                               << QByteArray("BEFORE UPDATE OF Zeit ON highscore");
    QTest::newRow("the second player's new row")
        << ladder({100, 50}) << QStringList{"90", "80", "0", "0"}
        << QByteArray("BEFORE INSERT ON highscore WHEN NEW.Name = 'S2'");
    QTest::newRow("the second player's replacement")
        << full << QStringList{"900", "800", "0", "0"}
        << QByteArray("BEFORE UPDATE OF Name ON highscore WHEN NEW.Name = 'S2'");
}

void TestHighscoreEntry::failureChangesNothing() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, points);
    QFETCH(QByteArray, trigger);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeHighscore(dir.path(), rows(before));
    QVERIFY(execOn(dir.path(), "CREATE TRIGGER fail " + trigger +
                                   " BEGIN SELECT RAISE(ABORT, 'simulated failure'); END"));
    data::DataFiles files(dir.path());
    data::RowSet high;
    QVERIFY(openList(files, high));

    const EntryResult result = enterResults(files, high, players(points), kNow);
    QVERIFY(!result.status.ok());
    QCOMPARE(result.entries, 0);
    QCOMPARE(fileRows(dir.path()), sortedByPointsThenName(before));
    QCOMPARE(openRows(high), before);
}

void TestHighscoreEntry::missingFileIsReported() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    data::DataFiles files(dir.path());
    data::RowSet high;
    const data::Status opened =
        files.open(high, QStringLiteral("highscore"), QLatin1String(data::schema::kHighscoreQuery));
    QVERIFY(!opened.ok());
    QVERIFY(opened.error().contains(QStringLiteral("highscore")));
    // Entering into rows that could not be opened fails cleanly and creates nothing.
    const EntryResult result = enterResults(files, high, players({"70", "0", "0", "0"}), kNow);
    QVERIFY(!result.status.ok());
    QCOMPARE(result.entries, 0);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("highscore.mdb"))));
}

void TestHighscoreEntry::displaysGermanDateAndTime_data() {
    QTest::addColumn<QVariant>("datum");
    QTest::addColumn<QVariant>("zeit");
    QTest::addColumn<QString>("dateShown");
    QTest::addColumn<QString>("timeShown");
    QTest::newRow("typed values") << QVariant(QDate(2026, 12, 31)) << QVariant(QTime(14, 5, 9))
                                  << QStringLiteral("31.12.2026") << QStringLiteral("14:05:09");
    QTest::newRow("ISO text") << QVariant(QStringLiteral("2024-03-07"))
                              << QVariant(QStringLiteral("08:00:00"))
                              << QStringLiteral("07.03.2024") << QStringLiteral("08:00:00");
    QTest::newRow("unreadable text shown as stored")
        << QVariant(QStringLiteral("gestern")) << QVariant(QStringLiteral("mittags"))
        << QStringLiteral("gestern") << QStringLiteral("mittags");
    QTest::newRow("empty") << QVariant() << QVariant() << QString() << QString();
}

void TestHighscoreEntry::displaysGermanDateAndTime() {
    QFETCH(QVariant, datum);
    QFETCH(QVariant, zeit);
    QFETCH(QString, dateShown);
    QFETCH(QString, timeShown);
    QCOMPARE(dateText(datum), dateShown);
    QCOMPARE(timeText(zeit), timeShown);
}

QTEST_GUILESS_MAIN(TestHighscoreEntry)
#include "test_highscore_entry.moc"
