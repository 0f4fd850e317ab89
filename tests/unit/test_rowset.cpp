/*
 * Tests a RowSet, which DataFiles fills from SQLite files in a temporary folder, by replaying step
 * strings through apply and then checking the current position, the row values, and what SQLite
 * itself reads back from the file. Before every test function and data row, init writes a six-word
 * "deutsch" dictionary, so each case starts from the same stored words; cases that need other
 * contents rewrite the file after that. Positions from absolutePosition count from 1, and the
 * tables write the past-end position as -3, while indexOf and currentRow count from 0. The
 * highscore cases use a four-field query and a grid model over the same row set.
 */
#include <sqlite3.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>

#include "data/data_files.h"
#include "data/rowset.h"
#include "data/rowset_model.h"
#include "data/schema.h"
#include "support/fixture_data.h"

using data::DataFiles;
using data::Match;
using data::RowSet;
using data::Status;
namespace schema = data::schema;

namespace {

// Stored in this order; the query reads them back in word order:
// AUTO, BAUM, BAUMHAUS, HAUS, O'NEIL, ZEBRA.
const QStringList kWords = {QStringLiteral("HAUS"),  QStringLiteral("BAUM"),
                            QStringLiteral("AUTO"),  QStringLiteral("O'NEIL"),
                            QStringLiteral("ZEBRA"), QStringLiteral("BAUMHAUS")};

// One step of a calling sequence: first, last, next, find:TEXT, prefix:TEXT, delete, sort,
// field:N, set:N:VALUE, add:VALUE.
Status apply(RowSet& rows, const QString& step) {
    // Maps one step string to one RowSet call and returns its Status untouched, so the caller
    // decides whether a refusal is expected; searches go on field 0, and a search that finds
    // nothing still returns success with the row set past the end.
    if (step == QLatin1String("first"))
        return rows.moveFirst();
    if (step == QLatin1String("last"))
        return rows.moveLast();
    if (step == QLatin1String("next"))
        return rows.moveNext();
    if (step == QLatin1String("delete"))
        return rows.deleteCurrent();
    if (step.startsWith(QLatin1String("find:")))
        return rows.find(0, Match::Exact, step.mid(5));
    if (step.startsWith(QLatin1String("prefix:"))) {
        // mid(7) drops "prefix:", so "prefix:" alone asks for the empty prefix, which the
        // navigation table expects to match the current row.
        return rows.find(0, Match::Prefix, step.mid(7));
    }
    if (step.startsWith(QLatin1String("field:"))) {
        QVariant out;
        // The value read is thrown away; only whether the read is allowed matters, as in the
        // refused "field:1" and "field:-1" rows, where toInt turns "-1" into -1.
        return rows.field(step.mid(6).toInt(), out);
    }
    if (step.startsWith(QLatin1String("set:"))) {
        // "set:0:HAUT" splits into set, 0 and HAUT: field 0 gets the text value HAUT.
        const QStringList parts = step.split(QLatin1Char(':'));
        return rows.setField(parts.at(1).toInt(), parts.at(2));
    }
    if (step.startsWith(QLatin1String("add:")))
        return rows.addNew({step.mid(4)});
    // "sort:N" sorts by field N; the refused-operations table uses "sort:2" on the one-field word
    // query.
    if (step.startsWith(QLatin1String("sort:")))
        return rows.sortDescending(step.mid(5).toInt());
    // Stops the whole run, so a misspelled step in a data table cannot pass as some other step.
    qFatal("unknown step %s", qPrintable(step));
}

// Reads the words of a dictionary file straight from SQLite, in storage order.
QStringList storedWords(const QString& path) {
    // Opens its own read-only connection, apart from DataFiles, so the result is what the file
    // holds, not what an open row set shows; ORDER BY rowid gives storage order, for kWords HAUS,
    // BAUM, AUTO, O'NEIL, ZEBRA, BAUMHAUS, unlike the query's word order.
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT Woerter FROM wort ORDER BY rowid", -1, &stmt, nullptr);
    QStringList words;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        words << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return words;
}

// Runs raw SQL on a separate read-write connection, standing for another program editing the file
// while a row set has it open; the QCOMPARE fails the test unless SQLite returns SQLITE_OK.
void execOn(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(db);
}

// Lists field 0 of every row in the row set's current order, which after appends can differ from
// word order; textAt returns a view, so its length is passed on instead of relying on a
// terminator.
QStringList allWords(const RowSet& rows) {
    QStringList words;
    for (int i = 0; i < rows.recordCount(); ++i) {
        const std::string_view text = rows.textAt(i, 0);
        words << QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return words;
}

}  // namespace

// One temporary folder serves the whole run; QTemporaryDir removes it with its contents when the
// test object is destroyed.
class RowSetTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString folder() const { return m_dir.path(); }
    // The file the "deutsch" base name opens, which storedWords and execOn read and edit directly.
    QString dictPath() const { return m_dir.filePath(QStringLiteral("deutsch.mdb")); }

    // Opens the word query on "deutsch" and fails the test with the returned message if the open
    // does not succeed.
    void openWords(DataFiles& files, RowSet& rows) {
        const Status status = files.open(rows, QStringLiteral("deutsch"), schema::kWortQuery);
        QVERIFY2(status.ok(), qPrintable(status.error()));
    }

  private slots:
    void init() {
        // Qt Test calls init before each test function and before each data row, so every case
        // finds the six kWords stored afresh and edits from an earlier case do not carry over.
        QVERIFY(m_dir.isValid());
        writeDictionary(folder(), QStringLiteral("deutsch"), kWords);
    }

    // Moves and searches: the current row and the -3 rule, searched from the current row on.
    void navigation_data() {
        // Sorted positions are AUTO 1, BAUM 2, BAUMHAUS 3, HAUS 4, O'NEIL 5, ZEBRA 6; each row
        // gives the steps, the expected absolutePosition and the text of field 0 there, empty when
        // past the end.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("current");
        // With no steps, opening leaves the first row, AUTO, current.
        QTest::newRow("open: first row current") << QStringList{} << 1 << "AUTO";
        QTest::newRow("last: position = count") << QStringList{"last"} << 6 << "ZEBRA";
        // From ZEBRA at 6 there is no next row, so the position becomes the past-end -3 instead of
        // staying at 6 or wrapping to 1.
        QTest::newRow("next after last: past the end") << QStringList{"last", "next"} << -3 << "";
        QTest::newRow("exact") << QStringList{"first", "find:HAUS"} << 4 << "HAUS";
        QTest::newRow("exact whatever was current")
            << QStringList{"last", "first", "find:BAUM"} << 2 << "BAUM";
        // next moves from AUTO to BAUM at 2, and the search checks the current row itself before
        // moving on, so it stays at 2.
        QTest::newRow("exact at the current row")
            << QStringList{"next", "find:BAUM"} << 2 << "BAUM";
        // From ZEBRA at 6 only ZEBRA is searched; BAUM at 2 lies behind, so the search ends past
        // the end.
        QTest::newRow("exact only forward") << QStringList{"last", "find:BAUM"} << -3 << "";
        QTest::newRow("exact: a prefix is no match")
            << QStringList{"first", "find:BAU"} << -3 << "";
        // Lower-case haus differs from HAUS by character code, so nothing matches.
        QTest::newRow("exact: by character code") << QStringList{"first", "find:haus"} << -3 << "";
        QTest::newRow("exact: quoted word") << QStringList{"first", "find:O'NEIL"} << 5 << "O'NEIL";
        QTest::newRow("exact: last word") << QStringList{"first", "find:ZEBRA"} << 6 << "ZEBRA";
        QTest::newRow("prefix: first match") << QStringList{"first", "prefix:BAU"} << 2 << "BAUM";
        // first, next, next lands on BAUMHAUS at 3, which itself starts with BAU, so BAUM at 2 is
        // never reached.
        QTest::newRow("prefix from the current row")
            << QStringList{"first", "next", "next", "prefix:BAU"} << 3 << "BAUMHAUS";
        QTest::newRow("prefix: whole word") << QStringList{"first", "prefix:HAUS"} << 4 << "HAUS";
        QTest::newRow("prefix: none") << QStringList{"first", "prefix:X"} << -3 << "";
        // Every word starts with the empty prefix, so the search stops on the current row, ZEBRA
        // at 6.
        QTest::newRow("prefix: empty matches current")
            << QStringList{"last", "prefix:"} << 6 << "ZEBRA";
        QTest::newRow("prefix: longer than any word")
            << QStringList{"first", "prefix:ZEBRAS"} << -3 << "";
        // After an append out of order the rows are no longer sorted; searches must still work.
        QTest::newRow("unsorted: exact finds the appended row")
            << QStringList{"add:AAL", "first", "find:AAL"} << 7 << "AAL";
        // AAL sits at 7 after ZEBRA; HAUS at 4 is still found before the search gets there.
        QTest::newRow("unsorted: exact before the appended row")
            << QStringList{"add:AAL", "first", "find:HAUS"} << 4 << "HAUS";
        // BAUMAST goes to row 7; from BAUMHAUS at 3 the prefix BAUM matches at once, so the
        // appended row is not reached.
        QTest::newRow("unsorted: prefix")
            << QStringList{"add:BAUMAST", "first", "next", "next", "prefix:BAUM"} << 3
            << "BAUMHAUS";
        // AALE is longer than the appended AAL, so nothing matches and the search ends past the
        // end.
        QTest::newRow("unsorted: no match")
            << QStringList{"add:AAL", "first", "find:AALE"} << -3 << "";
    }
    void navigation() {
        QFETCH(QStringList, steps);
        QFETCH(int, position);
        QFETCH(QString, current);
        // A fresh DataFiles and RowSet for each row, on the file init just wrote.
        DataFiles files(folder());
        RowSet rows;
        openWords(files, rows);
        for (const QString& step : steps) {
            const Status status = apply(rows, step);
            // Every step must succeed, searches that find nothing included; a miss shows only in
            // the position, not in the Status.
            QVERIFY2(status.ok(), qPrintable(step + QLatin1String(": ") + status.error()));
        }
        QCOMPARE(rows.absolutePosition(), position);
        // atEnd must agree with the position: true exactly when the expected position is the
        // past-end value.
        QCOMPARE(rows.atEnd(), position == data::kPastEnd);
        // Past the end, value(0) must convert to an empty string, matching the "" in the table.
        QCOMPARE(rows.value(0).toString(), current);
    }

    // The direct lookup answers like an exact search from the first row, sorted or not, without
    // moving the current row or calling the listener.
    void lookup_data() {
        // indexOf counts from 0 and gives -1 for no match; for kWords the sorted indexes run from
        // AUTO 0 to ZEBRA 5.
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("index");
        const QStringList none;
        QTest::newRow("first word") << kWords << none << "AUTO" << 0;
        QTest::newRow("middle word") << kWords << none << "HAUS" << 3;
        QTest::newRow("last word") << kWords << none << "ZEBRA" << 5;
        QTest::newRow("quoted word") << kWords << none << "O'NEIL" << 4;
        QTest::newRow("a prefix is no match") << kWords << none << "BAU" << -1;
        QTest::newRow("by character code") << kWords << none << "haus" << -1;
        QTest::newRow("before every word") << kWords << none << "AAA" << -1;
        QTest::newRow("after every word") << kWords << none << "ZEBRAS" << -1;
        // Sorted, these words read BAUM, HAUS, HAUS, so the first HAUS is index 1, not 2.
        QTest::newRow("equal words: the first")
            << QStringList{"HAUS", "BAUM", "HAUS"} << none << "HAUS" << 1;
        // The appended AAL sits at index 6 after ZEBRA, outside word order, and must still be
        // found.
        QTest::newRow("unsorted: the appended word")
            << kWords << QStringList{"add:AAL"} << "AAL" << 6;
        QTest::newRow("unsorted: a word before it")
            << kWords << QStringList{"add:AAL"} << "HAUS" << 3;
        // find moves to BAUM and delete removes it, so the lookup must not report the removed row.
        QTest::newRow("deleted word")
            << kWords << QStringList{"find:BAUM", "delete"} << "BAUM" << -1;
        QTest::newRow("no rows") << none << none << "AUTO" << -1;
    }
    void lookup() {
        QFETCH(QStringList, words);
        QFETCH(QStringList, steps);
        QFETCH(QString, word);
        QFETCH(int, index);
        // Replaces the file init wrote with this row's words before opening it.
        writeDictionary(folder(), QStringLiteral("deutsch"), words);
        DataFiles files(folder());
        RowSet rows;
        openWords(files, rows);
        for (const QString& step : steps) QVERIFY(apply(rows, step).ok());
        int calls = 0;
        // The listener counts every notification, to show that the lookups below send none.
        rows.setListener([&calls] { ++calls; });
        const int position = rows.absolutePosition();

        QCOMPARE(rows.indexOf(0, word), index);
        QCOMPARE(rows.contains(0, word), index >= 0);
        QCOMPARE(rows.absolutePosition(), position);
        QCOMPARE(calls, 0);
        // A found index must point at the row holding that word in the row set's own order.
        if (index >= 0)
            QCOMPARE(allWords(rows).at(index), word);
        // The same answer as the exact search from the first row.
        if (!words.isEmpty()) {
            QVERIFY(rows.moveFirst().ok());
            QVERIFY(rows.find(0, Match::Exact, word).ok());
            // currentRow is compared with index, so after a miss it must report -1, as indexOf
            // does.
            QCOMPARE(rows.currentRow(), index);
        }
        // The word query has one field, so field 1 does not exist and contains answers false
        // instead of failing.
        QCOMPARE(rows.contains(1, word), false);  // no such field
        rows.close();
        // After close the row set holds no rows, so even a word found before now answers false.
        QCOMPARE(rows.contains(0, word), false);
    }

    // The bulk column reads the rows in their current order, also after changes reordered the
    // row set's own rows.
    void textColumnFollowsRows_data() {
        // Each row changes the rows first; "after an overwrite" turns HAUS into HAUT and then
        // appends B.
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("as read") << QStringList{};
        QTest::newRow("after an append") << QStringList{"add:AAL"};
        QTest::newRow("after a delete") << QStringList{"find:BAUM", "delete"};
        QTest::newRow("after an overwrite") << QStringList{"find:HAUS", "set:0:HAUT", "add:B"};
    }
    void textColumnFollowsRows() {
        QFETCH(QStringList, steps);
        DataFiles files(folder());
        RowSet rows;
        openWords(files, rows);
        for (const QString& step : steps) QVERIFY(apply(rows, step).ok());
        // Reads field 0 of all rows at once; its order and contents must equal reading row by row
        // with textAt.
        const data::TextColumn column = rows.textColumn(0);
        QStringList read;
        for (int i = 0; i < column.size(); ++i)
            read << QString::fromUtf8(column[i].data(), qsizetype(column[i].size()));
        QCOMPARE(read, allWords(rows));
        // A column for the missing field 1 comes back empty rather than failing.
        QCOMPARE(rows.textColumn(1).size(), 0);  // no such field
    }

    // Operations that need a current row or a valid field fail with a message, never crash.
    void refusedOperations_data() {
        // Each row prepares the rows with steps that must succeed, then names one step that must
        // be refused.
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("refused");
        const QStringList none;
        QTest::newRow("empty: first") << none << QStringList{} << "first";
        QTest::newRow("empty: last") << none << QStringList{} << "last";
        QTest::newRow("empty: next") << none << QStringList{} << "next";
        QTest::newRow("empty: read") << none << QStringList{} << "field:0";
        QTest::newRow("empty: delete") << none << QStringList{} << "delete";
        QTest::newRow("empty: write") << none << QStringList{} << "set:0:X";
        QTest::newRow("empty: find") << none << QStringList{} << "find:X";
        // prefix:Q matches no word, leaving the rows past the end with no current row.
        QTest::newRow("past end: read") << kWords << QStringList{"prefix:Q"} << "field:0";
        QTest::newRow("past end: delete") << kWords << QStringList{"prefix:Q"} << "delete";
        QTest::newRow("past end: write") << kWords << QStringList{"prefix:Q"} << "set:0:X";
        QTest::newRow("past end: next") << kWords << QStringList{"last", "next"} << "next";
        // find:QQ misses and leaves the rows past the end; the next search needs a current row to
        // start from, so it is refused even though AUTO is stored.
        QTest::newRow("past end: find") << kWords << QStringList{"find:QQ"} << "find:AUTO";
        // Opening makes AUTO current and delete removes it; the current row is then the deleted
        // one, so reading it is refused.
        QTest::newRow("deleted row: read") << kWords << QStringList{"delete"} << "field:0";
        QTest::newRow("deleted row: delete again") << kWords << QStringList{"delete"} << "delete";
        QTest::newRow("bad field: read") << kWords << QStringList{} << "field:1";
        QTest::newRow("bad field: negative") << kWords << QStringList{} << "field:-1";
        // set:3:X names field 3 of a one-field query.
        QTest::newRow("bad field: write") << kWords << QStringList{} << "set:3:X";
        QTest::newRow("bad field: sort") << kWords << QStringList{} << "sort:2";
    }
    void refusedOperations() {
        QFETCH(QStringList, words);
        QFETCH(QStringList, steps);
        QFETCH(QString, refused);
        writeDictionary(folder(), QStringLiteral("deutsch"), words);
        DataFiles files(folder());
        RowSet rows;
        openWords(files, rows);
        for (const QString& step : steps) QVERIFY(apply(rows, step).ok());
        // The file is read after the setup steps, so only the refused step is checked for leaving
        // it alone.
        const QStringList before = storedWords(dictPath());
        const Status status = apply(rows, refused);
        QVERIFY(!status.ok());
        // A refusal must carry a non-empty message, not only a failed flag.
        QVERIFY(!status.error().isEmpty());
        QCOMPARE(storedWords(dictPath()), before);
    }

    // Files that cannot serve the query: the open fails with a message and no rows.
    void openFailures_data() {
        // Every row opens a base name in a way that cannot serve the query; setup tells how
        // english.mdb is prepared, and messagePart is a substring the error must contain.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("messagePart");
        QTest::newRow("missing file") << "none"
                                      << "english" << schema::kWortQuery << "nicht gefunden";
        QTest::newRow("not a database") << "text"
                                        << "english" << schema::kWortQuery << "keine Datenbank";
        QTest::newRow("empty file has no table")
            << "empty"
            << "english" << schema::kWortQuery << "fehlt die Tabelle";
        QTest::newRow("table missing") << "other table"
                                       << "english" << schema::kWortQuery << "fehlt die Tabelle";
        QTest::newRow("field missing") << "wrong field"
                                       << "english" << schema::kWortQuery << "erwarteten Felder";
        // deutsch.mdb exists but holds the word table, not the highscore table.
        QTest::newRow("dictionary opened as highscore")
            << "none"
            << "deutsch" << schema::kHighscoreQuery << "fehlt die Tabelle";
        QTest::newRow("folder instead of file") << "folder"
                                                << "english" << schema::kWortQuery << "keine Datei";
        // A base name reaching out of the folder is refused by its name.
        QTest::newRow("path outside the folder")
            << "none"
            << "../deutsch" << schema::kWortQuery << "kein gültiger Dateiname";
        // The SQL text is a valid query but not one of the schema's queries, so it is refused.
        QTest::newRow("unknown query") << "none"
                                       << "deutsch"
                                       << "select * from wort"
                                       << "Unbekannte Abfrage";
    }
    void openFailures() {
        QFETCH(QString, setup);
        QFETCH(QString, baseName);
        QFETCH(QString, query);
        QFETCH(QString, messagePart);
        // english.mdb is removed first because the temporary folder lasts across data rows and
        // init rewrites only deutsch.mdb.
        const QString path = m_dir.filePath(QStringLiteral("english.mdb"));
        QFile::remove(path);
        if (setup == QLatin1String("text") || setup == QLatin1String("empty")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (setup == QLatin1String("text")) {
                // Writes 4500 bytes of plain text, a non-empty file SQLite cannot read as a
                // database.
                file.write(QByteArray("AUTO\nBAUM\nHAUS\n").repeated(300));
            }
        } else if (setup == QLatin1String("other table")) {
            // A valid database holding only the highscore table, renamed so the word query finds
            // no wort table.
            writeHighscore(folder(), {});
            QVERIFY(QFile::rename(m_dir.filePath(QStringLiteral("highscore.mdb")), path));
        } else if (setup == QLatin1String("wrong field")) {
            writeDictionary(folder(), QStringLiteral("english"), {QStringLiteral("CAT")});
            // Keeps the wort table but renames its column, so the table exists while the expected
            // field does not.
            execOn(path, "ALTER TABLE wort RENAME COLUMN Woerter TO Wort");
        } else if (setup == QLatin1String("folder")) {
            // A directory with the file's name; QFile::remove above cannot remove a directory,
            // hence the rmdir at the end.
            QVERIFY(QDir(folder()).mkdir(QStringLiteral("english.mdb")));
        }
        // Keeps the bytes of a regular file so the check below can show the failed open wrote
        // nothing; a missing file or a directory gives an empty snapshot.
        const QByteArray before = QFile::exists(path) && QFileInfo(path).isFile() ? [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }() : QByteArray();

        DataFiles files(folder());
        RowSet rows;
        const Status status = files.open(rows, baseName, query);
        QVERIFY(!status.ok());
        QVERIFY2(status.error().contains(messagePart), qPrintable(status.error()));
        // A failed open leaves the row set closed, empty and past the end, not half filled.
        QVERIFY(!rows.isOpen());
        QCOMPARE(rows.recordCount(), 0);
        QCOMPARE(rows.absolutePosition(), data::kPastEnd);
        if (setup == QLatin1String("none")) {
            // Opening a missing file must not create it, as a plain sqlite3_open would.
            QVERIFY2(!QFile::exists(path), "a missing file must not be created");
        } else if (QFileInfo(path).isFile()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
        // Removes the directory so the next data row does not find it.
        if (setup == QLatin1String("folder"))
            QVERIFY(QDir(folder()).rmdir("english.mdb"));
    }

    // A new word goes to the end of the open rows and into the file at once; reopened, it
    // stands in word order.
    void addNewAppendsAndStores() {
        DataFiles files(folder());
        RowSet rows;
        openWords(files, rows);
        QVERIFY(rows.moveLast().ok());
        // AAL sorts before every word but is appended after ZEBRA as row 7 and becomes current, so
        // the position is 7.
        QVERIFY(rows.addNew({QStringLiteral("AAL")}).ok());
        QCOMPARE(rows.recordCount(), 7);
        QCOMPARE(rows.absolutePosition(), 7);
        QCOMPARE(rows.value(0).toString(), QStringLiteral("AAL"));
        QCOMPARE(allWords(rows).last(), QStringLiteral("AAL"));
        // The new word is in the file right after addNew, with no separate save step.
        QVERIFY(storedWords(dictPath()).contains(QStringLiteral("AAL")));

        // Reopened through the same files object (its cache must notice) and a fresh one.
        RowSet again;
        // Reopening through the same DataFiles must read the changed file again; read in word
        // order, AAL comes first.
        openWords(files, again);
        QCOMPARE(again.value(0).toString(), QStringLiteral("AAL"));
        DataFiles fresh(folder());
        RowSet third;
        openWords(fresh, third);
        // A fresh DataFiles reads the file in word order too, AAL before AUTO.
        QCOMPARE(allWords(third),
                 (QStringList{"AAL", "AUTO", "BAUM", "BAUMHAUS", "HAUS", "O'NEIL", "ZEBRA"}));
    }

    // A word with a quote is stored and found as it is (nothing is built from it).
    void quotedWordStoredAndFound() {
        {
            // The inner scope ends this DataFiles and RowSet before the file is checked and opened
            // again.
            DataFiles files(folder());
            RowSet rows;
            openWords(files, rows);
            // The word holds quotes and SQL-like text; it must be stored as one literal value.
            QVERIFY(rows.addNew({QStringLiteral("D'ARTAGNAN' OR '1'='1")}).ok());
        }
        QVERIFY(storedWords(dictPath()).contains(QStringLiteral("D'ARTAGNAN' OR '1'='1")));
        DataFiles files(folder());
        RowSet rows;
        openWords(files, rows);
        QCOMPARE(rows.recordCount(), 7);
        QVERIFY(rows.moveFirst().ok());
        QVERIFY(rows.find(0, Match::Exact, QStringLiteral("D'ARTAGNAN' OR '1'='1")).ok());
        // In word order it falls after AUTO, BAUM and BAUMHAUS and before HAUS, hence position 4.
        QCOMPARE(rows.absolutePosition(), 4);  // after AUTO, BAUM, BAUMHAUS
    }

    // Delete removes the row from the rows and the file; moveNext lands on the following row.
    void deleteThenMoveNext_data() {
        // position is where moveNext lands after the delete: the following row moves up into the
        // deleted row's place, so deleting AUTO at 1 and moving on gives BAUM at 1.
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("following");
        QTest::newRow("first row") << "AUTO" << 1 << "BAUM";
        QTest::newRow("middle row") << "BAUM" << 2 << "BAUMHAUS";
        // ZEBRA is the last row; after its delete there is no following row and moveNext goes past
        // the end.
        QTest::newRow("last row") << "ZEBRA" << -3 << "";
    }
    void deleteThenMoveNext() {
        QFETCH(QString, word);
        QFETCH(int, position);
        QFETCH(QString, following);
        DataFiles files(folder());
        RowSet rows;
        openWords(files, rows);
        QVERIFY(rows.find(0, Match::Exact, word).ok());
        QVERIFY(rows.deleteCurrent().ok());
        // update must also succeed right after the delete.
        QVERIFY(rows.update().ok());
        QCOMPARE(rows.recordCount(), 5);
        // The delete has already reached the file.
        QVERIFY(!storedWords(dictPath()).contains(word));
        QVERIFY(rows.moveNext().ok());
        QCOMPARE(rows.absolutePosition(), position);
        QCOMPARE(rows.value(0).toString(), following);
        QVERIFY(!allWords(rows).contains(word));
        QVERIFY(rows.moveFirst().ok());
        QVERIFY(rows.find(0, Match::Exact, word).ok());
        // Searched from the first row, the deleted word is no longer found.
        QVERIFY(rows.atEnd());
    }

    // Overwriting a field changes the row in place and in the file.
    void setFieldStores() {
        DataFiles files(folder());
        RowSet rows;
        openWords(files, rows);
        QVERIFY(rows.find(0, Match::Exact, QStringLiteral("HAUS")).ok());
        // HAUT still sorts between BAUMHAUS and O'NEIL, so the row keeps position 4.
        QVERIFY(rows.setField(0, QStringLiteral("HAUT")).ok());
        QCOMPARE(rows.absolutePosition(), 4);
        QCOMPARE(rows.value(0).toString(), QStringLiteral("HAUT"));
        QVERIFY(storedWords(dictPath()).contains(QStringLiteral("HAUT")));
        // The file holds HAUT in place of HAUS, not both.
        QVERIFY(!storedWords(dictPath()).contains(QStringLiteral("HAUS")));
        // The rows stay searchable after the change.
        QVERIFY(rows.moveFirst().ok());
        QVERIFY(rows.find(0, Match::Exact, QStringLiteral("HAUT")).ok());
        QCOMPARE(rows.absolutePosition(), 4);
    }

    // Equal words are separate rows: each change reaches exactly one of them in the file.
    void duplicateWordsChangedOneByOne() {
        // In word order the rows read BAUM, HAUS, HAUS, HAUS, ZAUN: three rows with equal text.
        writeDictionary(folder(), QStringLiteral("deutsch"),
                        {"HAUS", "BAUM", "HAUS", "HAUS", "ZAUN"});
        DataFiles files(folder());
        RowSet rows;
        openWords(files, rows);
        // From BAUM at 1 the search stops on the first HAUS at 2; next goes to the second HAUS at
        // 3, which becomes HAUT, and next again reaches the third HAUS at 4, which is deleted.
        QVERIFY(rows.find(0, Match::Exact, QStringLiteral("HAUS")).ok());
        QVERIFY(rows.moveNext().ok());
        QVERIFY(rows.setField(0, QStringLiteral("HAUT")).ok());
        QVERIFY(rows.moveNext().ok());
        QVERIFY(rows.deleteCurrent().ok());
        QCOMPARE(allWords(rows), (QStringList{"BAUM", "HAUS", "HAUT", "ZAUN"}));
        // Which stored HAUS rows were hit decides the storage order, so the stored words are
        // sorted before comparing.
        QStringList stored = storedWords(dictPath());
        stored.sort();
        QCOMPARE(stored, (QStringList{"BAUM", "HAUS", "HAUT", "ZAUN"}));
        // The remaining HAUS can still be deleted.
        QVERIFY(rows.moveFirst().ok());
        QVERIFY(rows.find(0, Match::Exact, QStringLiteral("HAUS")).ok());
        QVERIFY(rows.deleteCurrent().ok());
        // Compared in storage order: the expected list puts HAUT after BAUM, so the overwritten
        // HAUS must not be the first stored row.
        QCOMPARE(storedWords(dictPath()), (QStringList{"BAUM", "HAUT", "ZAUN"}));
    }

    // A row whose word was added or removed by another program since the rows were read is
    // not changed blindly: the change is refused and the file stays as it is.
    void changeAfterOutsideEditRefused() {
        DataFiles files(folder());
        RowSet rows;
        openWords(files, rows);
        // A second HAUS is inserted from outside after the rows were read, so the file no longer
        // matches the HAUS row the set holds.
        execOn(dictPath(), "INSERT INTO wort(Woerter) VALUES('HAUS')");
        const QStringList before = storedWords(dictPath());
        QVERIFY(rows.find(0, Match::Exact, QStringLiteral("HAUS")).ok());
        const Status status = rows.deleteCurrent();
        QVERIFY(!status.ok());
        // The refusal message must mention the change in the file.
        QVERIFY2(status.error().contains(QStringLiteral("geändert")), qPrintable(status.error()));
        QCOMPARE(storedWords(dictPath()), before);
        // The open rows still show the six words read at open; the outside HAUS is not among them.
        QCOMPARE(rows.recordCount(), kWords.size());
    }

    // Files not written by us may order words differently or hold empty words; every stored
    // word must still be found from the first row.
    void searchInForeignFiles_data() {
        // createSql builds the table as another program might; words are inserted in the listed
        // order.
        QTest::addColumn<QString>("createSql");
        QTest::addColumn<QStringList>("words");  // "-" stores an empty (NULL) word
        // NOCASE lets a and A compare equal, so the file's order need not follow the character
        // codes the exact search compares by.
        QTest::newRow("case-blind collation") << "CREATE TABLE wort(Woerter TEXT COLLATE NOCASE)"
                                              << QStringList{"b", "A", "a", "B", "c", "C"};
        QTest::newRow("empty word")
            << "CREATE TABLE wort(Woerter TEXT)" << QStringList{"BAUM", "-", "AUTO", "ZAUN"};
        // A column with no declared type.
        QTest::newRow("no index") << "CREATE TABLE wort(Woerter)"
                                  << QStringList{"ZAUN", "AUTO", "BAUM"};
    }
    void searchInForeignFiles() {
        QFETCH(QString, createSql);
        QFETCH(QStringList, words);
        // Replaces the dictionary init wrote with a table made by createSql.
        QFile::remove(dictPath());
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(dictPath()).constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, createSql.toUtf8().constData(), nullptr, nullptr, nullptr),
                     SQLITE_OK);
            for (const QString& word : words) {
                const QByteArray sql =
                    word == QLatin1String("-")
                        ? QByteArray("INSERT INTO wort VALUES(NULL)")
                        : "INSERT INTO wort VALUES('" + word.toUtf8() + "')";  // fixed words
                QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            }
            sqlite3_close(db);
        }
        DataFiles files(folder());
        RowSet rows;
        openWords(files, rows);
        // A NULL word still counts as a row.
        QCOMPARE(rows.recordCount(), words.size());
        for (const QString& word : words) {
            if (word == QLatin1String("-"))
                continue;
            // Each search starts from the first row, so every stored word must be reachable from
            // there by both exact and prefix search.
            QVERIFY(rows.moveFirst().ok());
            QVERIFY(rows.find(0, Match::Exact, word).ok());
            QVERIFY2(!rows.atEnd(), qPrintable(word));
            QCOMPARE(rows.value(0).toString(), word);
            QVERIFY(rows.moveFirst().ok());
            QVERIFY(rows.find(0, Match::Prefix, word).ok());
            QVERIFY2(!rows.atEnd(), qPrintable(word));
            // A prefix search may stop on a longer word, so only startsWith is required.
            QVERIFY(rows.value(0).toString().startsWith(word));
        }
        if (words.contains(QStringLiteral("-"))) {
            QVERIFY(rows.moveFirst().ok());  // NULL sorts first
            QVERIFY(rows.value(0).isNull());
            // The NULL row can be deleted like any other, leaving one stored row fewer.
            QVERIFY(rows.deleteCurrent().ok());
            QCOMPARE(storedWords(dictPath()).size(), words.size() - 1);
        }
    }

    // A change to a file that was replaced after the rows were read would be lost with the old
    // file: it is refused and the new file stays as it is.
    void changeAfterFileReplacedRefused_data() {
        // One step per kind of change: append, overwrite field 0, delete the current row.
        QTest::addColumn<QString>("step");
        QTest::newRow("add") << "add:AAL";
        QTest::newRow("write") << "set:0:AAL";
        QTest::newRow("delete") << "delete";
    }
    void changeAfterFileReplacedRefused() {
        QFETCH(QString, step);
        DataFiles files(folder());
        RowSet rows;
        openWords(files, rows);
        // Rewrites the file with the very same words, so the refusal must rest on the file having
        // been replaced, not on different content.
        writeDictionary(folder(), QStringLiteral("deutsch"), kWords);
        const QStringList before = storedWords(dictPath());
        const Status status = apply(rows, step);
        QVERIFY(!status.ok());
        // The refusal message must mention the replacement, and the new file keeps its words.
        QVERIFY2(status.error().contains(QStringLiteral("ersetzt")), qPrintable(status.error()));
        QCOMPARE(storedWords(dictPath()), before);
    }

    // Two opens of an unchanged file share their rows; a change by one row set is its own,
    // and any change to the file (through a row set or from outside) is read again.
    void sharedRowsAndChanges_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("through a row set") << "rowset";
        QTest::newRow("in place from outside") << "update";
        QTest::newRow("file replaced") << "replace";
    }
    void sharedRowsAndChanges() {
        QFETCH(QString, change);
        DataFiles files(folder());
        RowSet first;
        RowSet second;
        openWords(files, first);
        openWords(files, second);
        // Two opens of an unchanged file report the same snapshot id and the same rows.
        QCOMPARE(second.snapshotId(), first.snapshotId());
        QCOMPARE(allWords(second), allWords(first));

        if (change == QLatin1String("rowset")) {
            QVERIFY(first.find(0, Match::Exact, QStringLiteral("HAUS")).ok());
            QVERIFY(first.setField(0, QStringLiteral("HAUT")).ok());
            // A write through first gives first its own snapshot; second keeps showing HAUS.
            QVERIFY(first.snapshotId() != second.snapshotId());
            QVERIFY(allWords(second).contains(QStringLiteral("HAUS")));
        } else if (change == QLatin1String("update")) {
            // Changes the existing row in place from another connection.
            execOn(dictPath(), "UPDATE wort SET Woerter = 'HAUT' WHERE Woerter = 'HAUS'");
        } else {
            QStringList words = kWords;
            // HAUS is kWords[0], so this writes a new file with HAUT in its place.
            words.replace(0, QStringLiteral("HAUT"));
            writeDictionary(folder(), QStringLiteral("deutsch"), words);
        }
        RowSet third;
        openWords(files, third);
        // Whatever the change, a later open reads the file again and gets a new snapshot holding
        // HAUT.
        QVERIFY(third.snapshotId() != second.snapshotId());
        QVERIFY(allWords(third).contains(QStringLiteral("HAUT")));
        QVERIFY(!allWords(third).contains(QStringLiteral("HAUS")));
        // And unchanged since: shared again.
        RowSet fourth;
        openWords(files, fourth);
        // With no change since third opened, fourth shares third's snapshot.
        QCOMPARE(fourth.snapshotId(), third.snapshotId());
    }

    // Highscore values come back typed, Datum and Zeit are stored as ISO text, and the query
    // lists more points first whatever the order of entry.
    void highscoreValues() {
        // Entered as Anna 50, Ben 120, Cem 80; the query returns them by points: Ben, Cem, Anna.
        writeHighscore(folder(), {{"Anna", 50, QDate(2024, 3, 1), QTime(9, 5, 7)},
                                  {"Ben", 120, QDate(2023, 12, 31), QTime(23, 59, 0)},
                                  {"Cem", 80, QDate(2024, 1, 2), QTime(0, 0, 1)}});
        DataFiles files(folder());
        RowSet rows;
        QVERIFY(files.open(rows, schema::kHighscore, schema::kHighscoreQuery).ok());
        QCOMPARE(rows.fieldCount(), 4);
        QCOMPARE(rows.fieldName(1), QStringLiteral("Punkte"));
        QStringList names;
        for (int i = 0; i < rows.recordCount(); ++i) names << rows.valueAt(i, 0).toString();
        QCOMPARE(names, (QStringList{"Ben", "Cem", "Anna"}));
        // After the open Ben's row is current; its points come back as an Int, its date and time
        // as QDate and QTime.
        QCOMPARE(rows.value(1).typeId(), QMetaType::Int);
        QCOMPARE(rows.value(1).toInt(), 120);
        QCOMPARE(rows.value(2), QVariant(QDate(2023, 12, 31)));
        QCOMPARE(rows.value(3), QVariant(QTime(23, 59, 0)));

        // Overwrite the last row as the list screen does, with text points.
        QVERIFY(rows.moveLast().ok());
        // Overwrites Anna's row, the last one, field by field.
        QVERIFY(rows.setField(0, QStringLiteral("Dora")).ok());
        // Points given as the text "95" are accepted and stored as a number.
        QVERIFY(rows.setField(1, QStringLiteral("95")).ok());
        QVERIFY(rows.setField(2, QDate(2025, 6, 7)).ok());
        QVERIFY(rows.setField(3, QTime(14, 3, 9)).ok());
        QCOMPARE(rows.value(1), QVariant(95));

        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(m_dir.filePath("highscore.mdb")).constData(), &db,
                        SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        // Reads the Dora row straight from the file to check SQLite's storage type and the stored
        // text.
        sqlite3_prepare_v2(db,
                           "SELECT typeof(Punkte), Punkte, Datum, Zeit FROM highscore "
                           "WHERE Name = 'Dora'",
                           -1, &stmt, nullptr);
        QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
        auto text = [&](int col) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)));
        };
        // typeof reports integer, so the text points were not stored as text.
        QCOMPARE(text(0), QStringLiteral("integer"));
        QCOMPARE(text(1), QStringLiteral("95"));
        // Date and time are stored as ISO 8601 text, yyyy-MM-dd and HH:mm:ss.
        QCOMPARE(text(2), QStringLiteral("2025-06-07"));
        QCOMPARE(text(3), QStringLiteral("14:03:09"));
        sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
    }

    // Values that do not fit their field are refused before the file is touched.
    void highscoreRefusesBadValues_data() {
        // field picks which highscore field receives the bad value.
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("points not a number") << 1 << QVariant(QStringLiteral("viel"));
        // 12.5 is a number but not a whole one.
        QTest::newRow("points with a fraction") << 1 << QVariant(12.5);
        QTest::newRow("date not a date") << 2 << QVariant(QStringLiteral("gestern"));
        // A QTime is refused for the date field.
        QTest::newRow("date from a time") << 2 << QVariant(QTime(10, 0));
        QTest::newRow("time not a time") << 3 << QVariant(QStringLiteral("25:99"));
    }
    void highscoreRefusesBadValues() {
        QFETCH(int, field);
        QFETCH(QVariant, value);
        writeHighscore(folder(), {{"Anna", 50, QDate(2024, 3, 1), QTime(9, 5, 7)}});
        DataFiles files(folder());
        RowSet rows;
        QVERIFY(files.open(rows, schema::kHighscore, schema::kHighscoreQuery).ok());
        // The only row, Anna's, is current.
        const QVariant before = rows.value(field);
        QVERIFY(!rows.setField(field, value).ok());
        // Builds a full new row with the bad value in the tested field and valid values in the
        // others, so the refusal can only come from that field.
        QVERIFY(!rows.addNew({QStringLiteral("Ben"), field == 1 ? value : QVariant(10),
                              field == 2 ? value : QVariant(QDate(2024, 1, 1)),
                              field == 3 ? value : QVariant(QTime(1, 2, 3))})
                     .ok());
        QCOMPARE(rows.recordCount(), 1);
        // Neither refusal changed the open rows.
        QCOMPARE(rows.value(field), before);
        RowSet reread;
        // A fresh DataFiles reads the file again to show it was not touched.
        DataFiles fresh(folder());
        QVERIFY(fresh.open(reread, schema::kHighscore, schema::kHighscoreQuery).ok());
        QCOMPARE(reread.recordCount(), 1);
        QCOMPARE(reread.value(field), before);
    }

    // The grid model shows the fields as columns, reads the rows on demand and follows the
    // row set after refresh().
    void gridModelFollowsRows() {
        writeHighscore(folder(), {{"Anna", 50, QDate(2024, 3, 1), QTime(9, 5, 7)},
                                  {"Ben", 120, QDate(2023, 12, 31), QTime(23, 59, 0)}});
        DataFiles files(folder());
        RowSet rows;
        QVERIFY(files.open(rows, schema::kHighscore, schema::kHighscoreQuery).ok());
        // The model reads from this row set; QAbstractItemModelTester checks the model's
        // consistency and reports any breach as a Qt Test failure.
        data::RowSetModel model(rows);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.columnCount(), 4);
        QStringList headers;
        for (int c = 0; c < model.columnCount(); ++c) {
            headers << model.headerData(c, Qt::Horizontal).toString();
        }
        // The headers are the query's field names.
        QCOMPARE(headers, (QStringList{"Name", "Punkte", "Datum", "Zeit"}));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("Ben"));
        // Row 1 is Anna, whose points show as the text "50".
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("50"));
        // With EditRole the date comes back as a typed QDate.
        QCOMPARE(model.data(model.index(0, 2), Qt::EditRole), QVariant(QDate(2023, 12, 31)));

        // Cem with 200 is appended at the end, row 2 of the row set.
        QVERIFY(rows.addNew({QStringLiteral("Cem"), 200, QDate(2024, 5, 5), QTime(7, 0)}).ok());
        // Views learn of the new row only through refresh(): until then the count stands.
        QCOMPARE(model.rowCount(), 2);
        model.refresh();
        QCOMPARE(model.rowCount(), 3);
        // After refresh the new row shows at index 2, not yet sorted.
        QCOMPARE(model.data(model.index(2, 0)).toString(), QStringLiteral("Cem"));
        QVERIFY(rows.sortDescending(schema::kPunkte).ok());
        model.refresh();
        // After sorting by points and another refresh, Cem with 200 comes first.
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("Cem"));
        // Index 3 lies past the three rows and yields an invalid QVariant.
        QVERIFY(!model.data(model.index(3, 0)).isValid());
    }

    // Sorting by points is numeric, highest first, and keeps ties in their current order.
    void sortDescendingIsStable() {
        // Dates and times are left empty; only names and points matter here.
        writeHighscore(folder(), {{"A", 50, {}, {}},
                                  {"B", 80, {}, {}},
                                  {"C", 9, {}, {}},
                                  {"D", 80, {}, {}},
                                  {"E", 100, {}, {}}});
        DataFiles files(folder());
        RowSet rows;
        QVERIFY(files.open(rows, schema::kHighscore, schema::kHighscoreQuery).ok());
        // Rows: E100 B80 D80 A50 C9. Overwrite the last with 80 and add F80 at the end.
        QVERIFY(rows.moveLast().ok());
        // C's points become 80, joining B and D.
        QVERIFY(rows.setField(1, 80).ok());
        // The new rows give only name and points.
        QVERIFY(rows.addNew({QStringLiteral("F"), 80}).ok());
        QVERIFY(rows.addNew({QStringLiteral("G"), 100}).ok());
        // Before sorting: E100 B80 D80 A50 C80 F80 G100. A stable descending sort keeps ties in
        // their current order: E, G for 100; B, D, C, F for 80; A for 50.
        QVERIFY(rows.sortDescending(schema::kPunkte).ok());
        QStringList names;
        for (int i = 0; i < rows.recordCount(); ++i) names << rows.valueAt(i, 0).toString();
        QCOMPARE(names, (QStringList{"E", "G", "B", "D", "C", "F", "A"}));
        // After the sort the first row is current, though G was current before.
        QCOMPARE(rows.absolutePosition(), 1);
    }

    // Changes inside a write transaction reach the file together, or, when a later step fails,
    // none of them does and the open rows show what they showed before.
    void writeTransaction_data() {
        // stored is the file in storage order after the transaction; current is field 0 of the
        // current row afterwards, or "<deleted>" when that reads as null.
        QTest::addColumn<QStringList>("steps");  // before the transaction: find:...
        QTest::addColumn<QStringList>("inside");
        QTest::addColumn<bool>("fails");  // the last step inside fails
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("current");
        // HAUS becomes HAUT in its stored place, IGEL is appended, and AUTO, the first row, is
        // deleted, leaving the deleted row current.
        QTest::newRow("all stored")
            << QStringList{"find:HAUS"} << QStringList{"set:0:HAUT", "add:IGEL", "first", "delete"}
            << false << QStringList{"HAUT", "BAUM", "O'NEIL", "ZEBRA", "BAUMHAUS", "IGEL"}
            << "<deleted>";
        // field:7 fails after four changes; none reach the file, so it keeps kWords, and the
        // current row goes back to HAUS where the search left it.
        QTest::newRow("a failure undoes the earlier changes")
            << QStringList{"find:HAUS"}
            << QStringList{"set:0:HAUT", "add:IGEL", "find:BAUM", "delete", "field:7"} << true
            << kWords << "HAUS";
        // set:5:X fails on a bad field after two appends; both appends are dropped and the current
        // row goes back to ZEBRA.
        QTest::newRow("a failure after appending")
            << QStringList{"last"} << QStringList{"add:IGEL", "add:UHU", "set:5:X"} << true
            << kWords << "ZEBRA";
    }
    void writeTransaction() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, inside);
        QFETCH(bool, fails);
        QFETCH(QStringList, stored);
        QFETCH(QString, current);
        DataFiles files(folder());
        RowSet rows;
        openWords(files, rows);
        for (const QString& step : steps) QVERIFY(apply(rows, step).ok());
        const QStringList shownBefore = allWords(rows);
        // The work returns the first failing Status, which writeTransaction passes on;
        // Status::success() means every step worked.
        const Status status = rows.writeTransaction([&] {
            for (const QString& step : inside) {
                // !s treats the Status as a truth value, true for a failure.
                if (Status s = apply(rows, step); !s)
                    return s;
            }
            return Status::success();
        });
        QCOMPARE(status.ok(), !fails);
        QCOMPARE(storedWords(dictPath()), stored);
        // After a failure the open rows show exactly what they showed before, order included.
        if (fails)
            QCOMPARE(allWords(rows), shownBefore);
        const QVariant value = rows.value(0);
        // A deleted current row reads as a null value.
        QCOMPARE(value.isNull() ? QStringLiteral("<deleted>") : value.toString(), current);
        // The rows keep working with the file after the transaction.
        QVERIFY(apply(rows, QStringLiteral("add:WAL")).ok());
        // An append right after the transaction lands at the end of the file, so the row set still
        // writes to it.
        QCOMPARE(storedWords(dictPath()), stored + QStringList{"WAL"});
    }

    // Another program holds the write lock: the transaction waits, then fails without running
    // its work; fileHolds answers from the file, not from the open rows.
    void writeTransactionWhileLockedAndFileHolds() {
        DataFiles files(folder());
        RowSet rows;
        openWords(files, rows);
        // IGEL is added from outside, so only the file holds it.
        execOn(dictPath(), "INSERT INTO wort(Woerter) VALUES('IGEL')");
        bool stored = false;
        // fileHolds asks the file and finds IGEL, while contains, which answers from the open
        // rows, does not.
        QVERIFY(rows.fileHolds(0, QStringLiteral("IGEL"), stored).ok());
        QVERIFY(stored);
        QVERIFY(!rows.contains(0, QStringLiteral("IGEL")));
        // IGE is only a prefix of IGEL, so the file does not hold it exactly.
        QVERIFY(rows.fileHolds(0, QStringLiteral("IGE"), stored).ok());
        QVERIFY(!stored);
        // Field 1 does not exist in the word query, so the file query is refused.
        QVERIFY(!rows.fileHolds(1, QStringLiteral("IGEL"), stored).ok());

        // The game waits 2 s for another program's lock; the test need not.
        files.setBusyTimeout(std::chrono::milliseconds(50));
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(dictPath()).constData(), &other,
                                 SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        // BEGIN IMMEDIATE takes SQLite's write lock on the other connection and keeps it until the
        // ROLLBACK below.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        bool ran = false;
        // The write lock stays out of reach for the 50 ms busy timeout, so the transaction fails
        // and the work lambda is never called.
        const Status status = rows.writeTransaction([&] {
            ran = true;
            return Status::success();
        });
        // The lock is released only after writeTransaction has returned.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(other);
        QVERIFY(!status.ok());
        QVERIFY2(status.error().contains(QStringLiteral("benutzt")), qPrintable(status.error()));
        QVERIFY(!ran);
    }
};

// Runs the slots with a QCoreApplication and no GUI; the .moc include after it supplies the
// meta-object code that Q_OBJECT needs for a class declared in this .cpp file.
QTEST_GUILESS_MAIN(RowSetTest)
#include "test_rowset.moc"
