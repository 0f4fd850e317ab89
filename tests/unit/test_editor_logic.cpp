/*
 * Tests the dictionary editor against real dictionary files in a fresh temporary folder per test.
 * Each test opens a DictionaryEditor through a DataFiles on that folder and drives search, add,
 * deleteCurrent or importList. It then checks the editor's open rows against what fileWords reads
 * from the file over a connection of its own. That second connection shows that a change was
 * stored in the file and not only shown in the rows. Data-driven tests pair each slot with its
 * _data slot.
 */
#include <sys/stat.h>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "data/data_files.h"
#include "data/dictionary_file.h"
#include "editor/dictionary_editor.h"
#include "support/fixture_data.h"

// The dictionary editor's operations on real dictionary files: prefix search, adding with
// conversion and refusal, deleting, switching languages.
class TestEditorLogic : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void search_data();
    void search();
    void add_data();
    void add();
    void addedWordIsLastAndCurrentUntilReopened();
    void deleteMovesToNextWord();
    void deleteWithoutCurrentRowDoesNothing_data();
    void deleteWithoutCurrentRowDoesNothing();
    void missingDictionary();
    void dictionaryNotAFile_data();
    void dictionaryNotAFile();
    void wordStoredOnceWithTwoEditors();
    void wordsAreUniqueInTheFile_data();
    void wordsAreUniqueInTheFile();
    void changesACopyOfTheInstalledDictionary_data();
    void changesACopyOfTheInstalledDictionary();

  private:
    // Made anew in init before every test; resetting the pointer destroys the previous
    // QTemporaryDir, which removes its folder, so no test sees another's changes.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Already in word order, so the list equals both what fileWords returns and the editor's rows
// after a fresh open; tests compare against it directly.
const QStringList kGerman{"AEPFEL", "BAUM", "HASE", "HAUS", "HAUSTIER", "ZEBRA"};
const QStringList kEnglish{"HOUSE", "TREE"};

// The words of a dictionary file, read with SQLite directly, in word order.
QStringList fileWords(const QString& folder, const QString& base) {
    // Stays empty for a dictionary without words, which the empty-dictionary case expects.
    QStringList result;
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + base + ".mdb");
    // Without SQLITE_OPEN_CREATE a missing file makes the open fail instead of leaving an empty
    // database behind, so a check on a deleted dictionary is not disturbed by this read.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite may hand back a handle even when the open fails, and it must be closed as well.
        sqlite3_close_v2(db);
        // A marker no real word list contains, so a file that cannot be read fails the comparison
        // instead of matching an empty expectation.
        return {QStringLiteral("<cannot open>")};
    }
    sqlite3_stmt* stmt = nullptr;
    // ORDER BY makes the result sorted, so callers can compare it with a sorted expected list
    // regardless of the order the rows were stored in.
    sqlite3_prepare_v2(db, "SELECT Woerter FROM wort ORDER BY Woerter", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        result << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return result;
}

// Unlike fileWords, keeps the order of the editor's open rows, so a test can see that a new word
// sits at the end until the rows are reopened.
QStringList openWords(data::RowSet& rows) {
    QStringList result;
    for (int r = 0; r < rows.recordCount(); ++r) result << rows.valueAt(r, 0).toString();
    return result;
}

// Inserts word into the dictionary file path through a connection of its own, as another
// program would; false when the file refuses it.
bool insertRaw(const QString& path, const QString& word) {
    // The handle is closed on every path; sqlite3_exec runs only when the open succeeded.
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                              nullptr) == SQLITE_OK;
    const QByteArray sql = "INSERT INTO wort(Woerter) VALUES('" + word.toUtf8() + "')";
    // Fails on a unique index over the words, which is how wordsAreUniqueInTheFile tells whether
    // the file has one.
    ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return ok;
}

QString currentWord(DictionaryEditor& editor) {
    // Reads the first column of the current row; "<end>" stands for no current row, so search
    // expectations can name that case as a word.
    return editor.hasCurrent() ? editor.rows().value(0).toString() : QStringLiteral("<end>");
}

}  // namespace

// Runs before each test slot, so every test starts from the same German and English files.
void TestEditorLogic::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    writeDictionary(m_dir->path(), QStringLiteral("deutsch"), kGerman);
    writeDictionary(m_dir->path(), QStringLiteral("english"), kEnglish);
    writeShippedBlocklists(m_dir->path());
}

// The texts of typed are handed to search one after another, as the box changes while typing; only
// the current row after the last one is checked.
void TestEditorLogic::search_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("typed");  // successive texts of the box
    QTest::addColumn<QString>("current");

    // HASE precedes HAUS in word order, so the first row starting with HA is HASE.
    QTest::newRow("first of two in word order") << "deutsch" << QStringList{"H", "HA"} << "HASE";
    QTest::newRow("typing on narrows") << "deutsch" << QStringList{"H", "HA", "HAU"} << "HAUS";
    QTest::newRow("lower case typed") << "deutsch" << QStringList{"h", "ha", "hau"} << "HAUS";
    // ä is searched as AE, so "äp" finds AEPFEL.
    QTest::newRow("umlaut spelled out") << "deutsch" << QStringList{"ä", "äp"} << "AEPFEL";
    QTest::newRow("no match: past the end") << "deutsch" << QStringList{"HAX"} << "<end>";
    // A search without a match does not stop a later search from finding ZEBRA.
    QTest::newRow("match again after no match") << "deutsch" << QStringList{"Q", "Z"} << "ZEBRA";
    QTest::newRow("emptied box keeps the current row")
        << "deutsch" << QStringList{"BA", ""} << "BAUM";
    // The quote must neither break the query nor match anything.
    QTest::newRow("quote is searched as text") << "deutsch" << QStringList{"O'"} << "<end>";
    QTest::newRow("english file") << "english" << QStringList{"t"} << "TREE";
}

void TestEditorLogic::search() {
    QFETCH(QString, language);
    QFETCH(QStringList, typed);
    QFETCH(QString, current);
    data::DataFiles files(m_dir->path());
    DictionaryEditor editor(files);
    QVERIFY(editor.open(language));
    for (const QString& text : typed) editor.search(text);
    QCOMPARE(currentWord(editor), current);
}

// The word column holds the converted text the result reports, also for refused input: "Haus2" is
// reported as HAUS2, while input of only blanks comes back unchanged.
void TestEditorLogic::add_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("outcome");  // DictionaryEditor::AddOutcome
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("title");

    const int added = int(DictionaryEditor::AddOutcome::Added);
    const int duplicate = int(DictionaryEditor::AddOutcome::Duplicate);
    const int refused = int(DictionaryEditor::AddOutcome::Refused);
    const QString addedTitle = QStringLiteral("Wort hinzugefügt");
    const QString dupTitle = QStringLiteral("Bereits enthaltenes Wort");
    const QString badTitle = QStringLiteral("Ungültiges Wort");
    const QString emptyTitle = QStringLiteral("Kein Wort");
    const QString tooLongTitle = QStringLiteral("Wort zu lang");

    QTest::newRow("new word, lower case") << "deutsch"
                                          << "katze" << added << "KATZE" << addedTitle;
    QTest::newRow("sharp s and umlaut")
        << "deutsch"
        << "Straßenbahnfahrgäste" << added << "STRASSENBAHNFAHRGAESTE" << addedTitle;
    QTest::newRow("blanks around are dropped") << "deutsch"
                                               << "  Igel " << added << "IGEL" << addedTitle;
    QTest::newRow("stored word typed in lower case") << "deutsch"
                                                     << "haus" << duplicate << "HAUS" << dupTitle;
    QTest::newRow("umlaut form of a stored word") << "deutsch"
                                                  << "Äpfel" << duplicate << "AEPFEL" << dupTitle;
    // The duplicate check compares whole words, so HAU is new although HAUS and HAUSTIER start
    // with it.
    QTest::newRow("prefix of a stored word is new") << "deutsch"
                                                    << "HAU" << added << "HAU" << addedTitle;
    QTest::newRow("empty") << "deutsch"
                           << "" << refused << "" << emptyTitle;
    QTest::newRow("only blanks") << "deutsch"
                                 << "   " << refused << "   " << emptyTitle;
    QTest::newRow("digit") << "deutsch"
                           << "Haus2" << refused << "HAUS2" << badTitle;
    QTest::newRow("inner blank") << "deutsch"
                                 << "Haus tier" << refused << "HAUS TIER" << badTitle;
    QTest::newRow("single quote") << "deutsch"
                                  << "O'Neil" << refused << "O'NEIL" << badTitle;
    // Words of one letter count on the board as any other word.
    QTest::newRow("one letter") << "deutsch"
                                << "a" << added << "A" << addedTitle;
    QTest::newRow("one letter, english") << "english"
                                         << "I" << added << "I" << addedTitle;
    QTest::newRow("one umlaut is two letters") << "deutsch"
                                               << "ü" << added << "UE" << addedTitle;
    // The board has 90 cells: no longer word can be traced on it.
    QTest::newRow("ninety letters") << "deutsch" << QString(90, QLatin1Char('e')) << added
                                    << QString(90, QLatin1Char('E')) << addedTitle;
    // The limit counts letters after conversion: 89 e plus ä spelled AE is 91 letters.
    QTest::newRow("ninety-one letters") << "deutsch" << QString(91, QLatin1Char('e')) << refused
                                        << QString(91, QLatin1Char('E')) << tooLongTitle;
    QTest::newRow("ninety-one with an umlaut spelled out")
        << "deutsch" << QString(89, QLatin1Char('e')) + QStringLiteral("ä") << refused
        << QString(89, QLatin1Char('E')) + QStringLiteral("AE") << tooLongTitle;
    // É has no spelled-out form, so it is refused as invalid instead of being converted.
    QTest::newRow("accent") << "deutsch"
                            << "Café" << refused << "CAFÉ" << badTitle;
    // Ü is refused in the English dictionary, and the reported word keeps it as ÜBER.
    QTest::newRow("umlaut in english") << "english"
                                       << "Über" << refused << "ÜBER" << badTitle;
    QTest::newRow("english duplicate") << "english"
                                       << "Tree" << duplicate << "TREE" << dupTitle;
    QTest::newRow("english new") << "english"
                                 << "apple" << added << "APPLE" << addedTitle;
}

void TestEditorLogic::add() {
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(int, outcome);
    QFETCH(QString, word);
    QFETCH(QString, title);

    data::DataFiles files(m_dir->path());
    DictionaryEditor editor(files);
    QVERIFY(editor.open(language));
    // Taken from the file before the add, so the expected list is the old words plus at most the
    // new one.
    const QStringList before = fileWords(m_dir->path(), language);

    const DictionaryEditor::AddResult result = editor.add(typed);
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(result.word, word);
    QCOMPARE(result.title, title);
    QVERIFY(!result.text.isEmpty());
    // Only the too-long message must name the limit of 90.
    if (title == QLatin1String("Wort zu lang"))
        QVERIFY2(result.text.contains(QStringLiteral("90")), qPrintable(result.text));

    QStringList expected = before;
    if (outcome == int(DictionaryEditor::AddOutcome::Added)) {
        QCOMPARE(result.text, QStringLiteral("Das Wort wurde hinzugefügt"));
        expected << word;
        // Sorted because fileWords returns the words in word order.
        expected.sort();
        QCOMPARE(currentWord(editor), word);
    } else if (outcome == int(DictionaryEditor::AddOutcome::Duplicate)) {
        QCOMPARE(result.text, QStringLiteral("Dieses Wort ist bereits in der Datenbank enthalten"));
        // A duplicate moves the current row to the word already stored.
        QCOMPARE(currentWord(editor), word);
    }
    QCOMPARE(fileWords(m_dir->path(), language), expected);
    // The editor's rows hold as many records as the file: one more after an add, the same after a
    // refusal or duplicate.
    QCOMPARE(editor.rows().recordCount(), expected.size());
}

// A new word stands at the end of the open rows until they are reopened; then in its place.
// Deleting it straight away removes it again.
void TestEditorLogic::addedWordIsLastAndCurrentUntilReopened() {
    data::DataFiles files(m_dir->path());
    DictionaryEditor editor(files);
    QVERIFY(editor.open(QStringLiteral("deutsch")));
    QCOMPARE(editor.add(QStringLiteral("Biene")).outcome, DictionaryEditor::AddOutcome::Added);
    QCOMPARE(openWords(editor.rows()).last(), QStringLiteral("BIENE"));
    // Six words plus the new one: position 7, the last of the seven rows.
    QCOMPARE(editor.rows().absolutePosition(), kGerman.size() + 1);

    // Switching to the other language and back reads the German rows afresh, now in word order
    // with BIENE between BAUM and HASE.
    QVERIFY(editor.open(QStringLiteral("english")));
    QCOMPARE(openWords(editor.rows()), kEnglish);
    QVERIFY(editor.open(QStringLiteral("deutsch")));
    QCOMPARE(openWords(editor.rows()),
             (QStringList{"AEPFEL", "BAUM", "BIENE", "HASE", "HAUS", "HAUSTIER", "ZEBRA"}));

    editor.search(QStringLiteral("BIE"));
    QCOMPARE(currentWord(editor), QStringLiteral("BIENE"));
    QVERIFY(editor.deleteCurrent());
    // After a delete the next word in order becomes current.
    QCOMPARE(currentWord(editor), QStringLiteral("HASE"));
    QCOMPARE(fileWords(m_dir->path(), QStringLiteral("deutsch")), kGerman);

    // Wal is added at the end of the open rows; deleting it leaves no row after it, so nothing is
    // current.
    QCOMPARE(editor.add(QStringLiteral("Wal")).outcome, DictionaryEditor::AddOutcome::Added);
    QVERIFY(editor.deleteCurrent());
    QVERIFY(!editor.hasCurrent());
    QCOMPARE(fileWords(m_dir->path(), QStringLiteral("deutsch")), kGerman);
}

void TestEditorLogic::deleteMovesToNextWord() {
    data::DataFiles files(m_dir->path());
    DictionaryEditor editor(files);
    QVERIFY(editor.open(QStringLiteral("deutsch")));
    editor.search(QStringLiteral("HAUS"));
    QCOMPARE(currentWord(editor), QStringLiteral("HAUS"));
    QVERIFY(editor.deleteCurrent());
    // HAUSTIER follows HAUS, so it becomes current after the delete.
    QCOMPARE(currentWord(editor), QStringLiteral("HAUSTIER"));
    QCOMPARE(openWords(editor.rows()),
             (QStringList{"AEPFEL", "BAUM", "HASE", "HAUSTIER", "ZEBRA"}));
    // Open rows and file must agree after the delete.
    QCOMPARE(fileWords(m_dir->path(), QStringLiteral("deutsch")), openWords(editor.rows()));
}

// No current row: after a search without a match, after the last word was deleted, in an
// empty dictionary. Nothing is deleted and nothing fails.
void TestEditorLogic::deleteWithoutCurrentRowDoesNothing_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("deletesFirst");  // deletes made before the one that must do nothing
    QTest::addColumn<QStringList>("remaining");

    QTest::newRow("search without match") << kGerman << "XY" << 0 << kGerman;
    QTest::newRow("last word deleted before")
        << kGerman << "ZEBRA" << 1 << QStringList{"AEPFEL", "BAUM", "HASE", "HAUS", "HAUSTIER"};
    QTest::newRow("empty dictionary") << QStringList{} << "" << 0 << QStringList{};
}

void TestEditorLogic::deleteWithoutCurrentRowDoesNothing() {
    QFETCH(QStringList, words);
    QFETCH(QString, search);
    QFETCH(int, deletesFirst);
    QFETCH(QStringList, remaining);
    // Replaces the German file written by init with the word list of this case.
    writeDictionary(m_dir->path(), QStringLiteral("deutsch"), words);
    data::DataFiles files(m_dir->path());
    DictionaryEditor editor(files);
    QVERIFY(editor.open(QStringLiteral("deutsch")));
    editor.search(search);
    // Deleting ZEBRA, the last word, leaves no current row behind.
    for (int i = 0; i < deletesFirst; ++i) QVERIFY(editor.deleteCurrent());
    QVERIFY(!editor.hasCurrent());
    // Counts as success although there was nothing to delete; the checks below show no word went.
    QVERIFY(editor.deleteCurrent());
    QCOMPARE(openWords(editor.rows()), remaining);
    QCOMPARE(fileWords(m_dir->path(), QStringLiteral("deutsch")), remaining);
}

void TestEditorLogic::missingDictionary() {
    QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("english.mdb"))));
    data::DataFiles files(m_dir->path());
    DictionaryEditor editor(files);
    const data::Status opened = editor.open(QStringLiteral("english"));
    QVERIFY(!opened.ok());
    QVERIFY(!opened.error().isEmpty());
    QVERIFY(!editor.isOpen());
    // Operations on an editor that opened nothing: search does nothing, add reports Failed,
    // deleteCurrent still succeeds.
    editor.search(QStringLiteral("T"));
    QCOMPARE(editor.add(QStringLiteral("tree")).outcome, DictionaryEditor::AddOutcome::Failed);
    QVERIFY(editor.deleteCurrent());
    // None of these calls creates the missing file.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("english.mdb"))));
    // The other language still opens.
    QVERIFY(editor.open(QStringLiteral("deutsch")));
    QCOMPARE(openWords(editor.rows()), kGerman);
}

// A dictionary that is no file (a link a pupil put in the class folder, pointing at a database
// of the teacher's own; a FIFO): the editor opens nothing, says why, does not wait, and the
// linked database stays as it was.
void TestEditorLogic::dictionaryNotAFile_data() {
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<QString>("reason");
    QTest::newRow("link to a private database") << false << "symbolischer Verweis";
    QTest::newRow("FIFO") << true << "keine Datei";
}

void TestEditorLogic::dictionaryNotAFile() {
    QFETCH(bool, fifo);
    QFETCH(QString, reason);
    // A folder apart from the data folder, holding the database the link points at.
    QTemporaryDir other;
    writeDictionary(other.path(), QStringLiteral("privat"), {"GEHEIM"});
    const QString english = m_dir->filePath(QStringLiteral("english.mdb"));
    QVERIFY(QFile::remove(english));
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(english).constData(), 0666), 0);
    else
        QVERIFY(QFile::link(other.filePath(QStringLiteral("privat.mdb")), english));
    data::DataFiles files(m_dir->path());
    DictionaryEditor editor(files);
    const data::Status opened = editor.open(QStringLiteral("english"));
    QVERIFY(!opened.ok());
    QVERIFY2(opened.error().contains(reason), qPrintable(opened.error()));
    QCOMPARE(editor.add(QStringLiteral("tree")).outcome, DictionaryEditor::AddOutcome::Failed);
    // The add must not have reached the linked database through the link.
    QCOMPARE(fileWords(other.path(), QStringLiteral("privat")), QStringList{"GEHEIM"});
}

// Two editors open on one dictionary (two teachers, or a window left open): a word the other
// added since this one read its rows is not stored a second time.
void TestEditorLogic::wordStoredOnceWithTwoEditors() {
    // Two DataFiles, so each editor has its own connection to the file.
    data::DataFiles filesA(m_dir->path());
    data::DataFiles filesB(m_dir->path());
    DictionaryEditor a(filesA);
    DictionaryEditor b(filesB);
    QVERIFY(a.open(QStringLiteral("deutsch")));
    QVERIFY(b.open(QStringLiteral("deutsch")));
    QCOMPARE(a.add(QStringLiteral("Igel")).outcome, DictionaryEditor::AddOutcome::Added);
    // b read its rows before a added Igel, so its check for a duplicate must look at the file, not
    // at its own rows.
    const DictionaryEditor::AddResult second = b.add(QStringLiteral("igel"));
    QCOMPARE(second.outcome, DictionaryEditor::AddOutcome::Duplicate);
    QCOMPARE(second.text, QStringLiteral("Dieses Wort ist bereits in der Datenbank enthalten"));
    QCOMPARE(fileWords(m_dir->path(), QStringLiteral("deutsch")).count(QStringLiteral("IGEL")), 1);
    // The second editor shows the word the other added, as current.
    QCOMPARE(currentWord(b), QStringLiteral("IGEL"));
}

// Opening a dictionary for editing gives it a unique index on its words, so that no program at
// all can store a word twice. A file that already holds a word twice opens and is edited as
// before; the clean merges the copies, and then the file takes the index.
void TestEditorLogic::wordsAreUniqueInTheFile_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("uniqueAfterOpen");
    QTest::addColumn<QStringList>("duplicates");  // what the clean merges
    QTest::newRow("each word once") << kGerman << true << QStringList{};
    QTest::newRow("a word three times") << QStringList{"HAUS", "BAUM", "HAUS", "ZEBRA", "HAUS"}
                                        << false << QStringList{"HAUS", "ZEBRA"};
}

void TestEditorLogic::wordsAreUniqueInTheFile() {
    QFETCH(QStringList, stored);
    QFETCH(bool, uniqueAfterOpen);
    QFETCH(QStringList, duplicates);
    writeDictionary(m_dir->path(), QStringLiteral("deutsch"), stored);
    const QString path = m_dir->filePath(QStringLiteral("deutsch.mdb"));
    data::DataFiles files(m_dir->path());
    DictionaryEditor editor(files);
    QVERIFY(editor.open(QStringLiteral("deutsch")));
    // A file holding a word twice opens with every copy: five rows in the second case.
    QCOMPARE(editor.rows().recordCount(), stored.size());
    // Another program storing ZEBRA once more: refused by the file itself once it is unique.
    QCOMPARE(insertRaw(path, QStringLiteral("ZEBRA")), !uniqueAfterOpen);
    // Reopened so the editor's rows include any word stored behind its back.
    QVERIFY(editor.open(QStringLiteral("deutsch")));
    QCOMPARE(editor.add(QStringLiteral("Igel")).outcome, DictionaryEditor::AddOutcome::Added);
    // Found as a duplicate also in the file without the index.
    QCOMPARE(editor.add(QStringLiteral("Haus")).outcome, DictionaryEditor::AddOutcome::Duplicate);

    // An empty blocklist, so the clean removes no word and only merges copies.
    data::Blocklist none;
    QVERIFY(none.loadText(QString()).ok());
    data::CleanResult cleaned;
    const data::Status status = data::cleanDictionary(path, none, true, cleaned);
    QVERIFY2(status.ok(), qPrintable(status.error()));
    // In the second case HAUS stands three times and ZEBRA twice after the raw insert, so both are
    // merged.
    QCOMPARE(cleaned.duplicates, duplicates);
    QCOMPARE(cleaned.removed, QStringList());
    QStringList expected = stored + QStringList{"IGEL"};
    expected.sort();
    // For the second case this gives BAUM, HAUS, IGEL, ZEBRA.
    expected.removeDuplicates();
    QCOMPARE(fileWords(m_dir->path(), QStringLiteral("deutsch")), expected);
    // After the clean, every case has the index and refuses both words.
    QVERIFY(!insertRaw(path, QStringLiteral("ZEBRA")));
    QVERIFY(!insertRaw(path, QStringLiteral("HAUS")));
}

void TestEditorLogic::changesACopyOfTheInstalledDictionary_data() {
    QTest::addColumn<QString>("change");     // "", "add", "delete", "import"
    QTest::addColumn<QStringList>("words");  // of the data folder's copy; empty: no copy
    QTest::newRow("only looked at") << "" << QStringList();
    QTest::newRow("word added") << "add" << QStringList{"AEPFEL",   "BAUM", "HASE", "HAUS",
                                                        "HAUSTIER", "WAL",  "ZEBRA"};
    QTest::newRow("word deleted") << "delete"
                                  << QStringList{"AEPFEL", "BAUM", "HASE", "HAUSTIER", "ZEBRA"};
    QTest::newRow("list imported")
        << "import" << QStringList{"AEPFEL", "BAUM", "HASE", "HAUS", "HAUSTIER", "IGEL", "ZEBRA"};
}

// Guards the user who never edits: he plays on the installed dictionary, which no change ever
// reaches; the first change gives his data folder a copy of its own, which takes it.
void TestEditorLogic::changesACopyOfTheInstalledDictionary() {
    QFETCH(QString, change);
    QFETCH(QStringList, words);
    const QString installed = m_dir->path() + QStringLiteral("/installiert");
    const QString folder = m_dir->path() + QStringLiteral("/daten");
    QVERIFY(QDir().mkpath(installed));
    QVERIFY(QDir().mkpath(folder));
    writeDictionary(installed, QStringLiteral("deutsch"), kGerman);
    const QString installedFile = installed + QStringLiteral("/deutsch.mdb");
    QFile original(installedFile);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The installed file's bytes before any change, compared afterwards to show no change reached
    // it.
    const QByteArray before = original.readAll();
    original.close();

    // The program's shipped blocklist, empty: an import needs one.
    const QString program = m_dir->path() + QStringLiteral("/programm");
    QVERIFY(QDir().mkpath(program + QStringLiteral("/blocklist")));
    QFile shipped(program + QStringLiteral("/blocklist/deutsch.txt"));
    QVERIFY(shipped.open(QIODevice::WriteOnly));
    shipped.close();

    // The data folder holds no German dictionary, so the open must read the installed one.
    data::DataFiles files(folder);
    files.setInstalledDictionaries(installed);
    // The program folder is where the editor finds the shipped blocklist written above.
    DictionaryEditor editor(files, program);
    QVERIFY(editor.open(QStringLiteral("deutsch")));
    QCOMPARE(openWords(editor.rows()), kGerman);
    if (change == QLatin1String("add")) {
        QCOMPARE(editor.add(QStringLiteral("Wal")).outcome, DictionaryEditor::AddOutcome::Added);
    } else if (change == QLatin1String("delete")) {
        editor.search(QStringLiteral("HAUS"));
        QVERIFY(editor.deleteCurrent());
        QCOMPARE(currentWord(editor), QStringLiteral("HAUSTIER"));
    } else if (change == QLatin1String("import")) {
        const QString list = m_dir->path() + QStringLiteral("/liste.txt");
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("igel\n");
        file.close();
        const DictionaryEditor::Report report = editor.importList(list);
        QVERIFY2(report.ok, qPrintable(report.text));
    }
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), before);
    const QString copy = folder + QStringLiteral("/deutsch.mdb");
    // A copy exists only after a change; merely opening and looking leaves the data folder without
    // one.
    QCOMPARE(QFile::exists(copy), !words.isEmpty());
    if (!words.isEmpty()) {
        QCOMPARE(fileWords(folder, QStringLiteral("deutsch")), words);
        // Once the copy exists, DataFiles resolves the dictionary to it instead of the installed
        // file.
        QCOMPARE(files.pathOf(QStringLiteral("deutsch")), copy);
        // The user's own copy: not writable by the group, even in a shared folder.
        QVERIFY(!(QFile::permissions(copy) & QFile::WriteGroup));
    }
}

// Runs the tests with a core application only, as none of them needs windows.
QTEST_GUILESS_MAIN(TestEditorLogic)
#include "test_editor_logic.moc"
