/*
 * Qt Test cases that drive the dictionary editor screen (frm_db) through a GameDriver-based
 * fixture. The fixture seeds a German dictionary, optionally an English one, and blocklists in a
 * test folder. It then clicks named controls, types into the word box and queues message-box
 * answers. Checks compare three views: the grid's model and selection, the words read straight
 * from the sqlite .mdb file, and the teacher's blocklist overlay file. Each test builds its own
 * Fixture, so only the constant kGermanSorted is shared, and an answer must be queued with
 * answerNext before the click that raises its question.
 */
#include <sys/stat.h>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/frm_db.h"
#include "support/fixture_data.h"
#include "support/game_driver.h"
#include "ui/label_button.h"

// The dictionary editor screen: the grid follows the typed prefix and the current row, words
// are added and deleted with their messages, the language options reopen the lists.
class TestEditorScreen : public QObject {
    Q_OBJECT

    struct Fixture : GameDriver {
        // Set by open() and cleared by close(); every child lookup below searches under it, so the
        // helpers are meant for use only while the editor is shown.
        frm_db* db = nullptr;

        // withBlocklist: the shipped German list blocks arsch* and mist, the English one damn.
        explicit Fixture(bool withEnglish = true, bool withBlocklist = false)
            : GameDriver(options(withEnglish, withBlocklist)) {
            open();
        }
        static GameDriverOptions options(bool withEnglish, bool withBlocklist) {
            // The German words are given unsorted, with HAUS first, so a grid that opens with
            // AEPFEL shows the editor sorts on reading rather than keeping the stored order.
            GameDriverOptions o = GameDriverOptions()
                                      .at(QDate(2026, 5, 4), QTime(9, 30))
                                      .withDictionary(QStringLiteral("deutsch"),
                                                      {"HAUS", "BAUM", "HASE", "ZEBRA", "AEPFEL"})
                                      .notStarted();
            // Leaving this out means english.mdb is never written, which
            // missingDictionaryIsReported depends on.
            if (withEnglish)
                o.withDictionary(QStringLiteral("english"), {"TREE", "HOUSE"});
            if (withBlocklist) {
                // The callback gets the data folder; the German list mixes a comment line, a stem
                // ending in * and a plain word, so both kinds of entry and comment skipping are
                // exercised.
                o.preparing([](const QString& folder) {
                    QDir(folder).mkdir(QStringLiteral("blocklist"));
                    writeText(folder + QStringLiteral("/blocklist/deutsch.txt"),
                              "# test list\narsch*\nmist\n");
                    writeText(folder + QStringLiteral("/blocklist/english.txt"), "damn\n");
                });
            } else {
                // Without the flag the shipped lists are written instead, so the default fixture
                // still has a blocklist for every language.
                o.preparing([](const QString& folder) { writeShippedBlocklists(folder); });
            }
            return o;
        }
        // Any open failure or short write stops the whole run with qFatal, so a broken setup never
        // shows up later as a misleading comparison failure.
        static void writeText(const QString& path, const QByteArray& content) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                qFatal("cannot write %s", qPrintable(path));
        }
        // Shows the editor (again, after it was closed).
        void open() {
            // qobject_cast yields null when the shown screen is not an frm_db, and that aborts the
            // run here instead of crashing in a later lookup.
            db = qobject_cast<frm_db*>(game().screens().show(ScreenId::frm_db));
            if (!db)
                qFatal("no editor");
        }
        // The screen is closed and the driver flushed before db is dropped; a later open() then
        // shows an editor that reads its files again, which the tests that damage or rewrite files
        // on disk rely on.
        void close() {
            game().screens().close(ScreenId::frm_db);
            flush();
            db = nullptr;
        }
        // The list of the blocklist panel, filled even while the panel is hidden.
        QListWidget* blocklist() { return child<QListWidget>("lst_sperrliste"); }
        // Item texts in display order, markers such as "   (freigegeben)" included.
        QStringList blocklistShown() {
            QStringList shown;
            for (int r = 0; r < blocklist()->count(); ++r) shown << blocklist()->item(r)->text();
            return shown;
        }
        QByteArray overlay() {
            QFile file(filePath(QStringLiteral("deutsch-blocklist.txt")));
            if (!file.open(QIODevice::ReadOnly))
                return QByteArray("<none>");
            QByteArray changes;
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.isEmpty() && !line.startsWith('#'))
                    changes += line + '\n';
            }
            return changes;
        }
        template <class T>
        T* child(const char* name) {
            // Finds a control by object name under the current editor.
            return control<T>(db, QLatin1String(name));
        }
        QTableView* grid() { return child<QTableView>("DataGrid1"); }
        QLineEdit* box() { return child<QLineEdit>("txt_neueswort"); }
        // QTest clicks at the widget's centre; a disabled widget ignores the click, which
        // deleteInBlocklistPanel uses to show the button does nothing.
        void click(const char* name) { QTest::mouseClick(child<QWidget>(name), Qt::LeftButton); }
        // Rows the grid itself lays out and paints (not what its model would answer now).
        int shownRows() { return grid()->verticalHeader()->count(); }
        // Column 0 of every model row as the model reports it now, unlike shownRows, which counts
        // what the view has laid out.
        QStringList gridWords() {
            QStringList words;
            const auto* model = grid()->model();
            for (int r = 0; r < model->rowCount(); ++r)
                words << model->index(r, 0).data().toString();
            return words;
        }
        // The selected word, or "<none>".
        QString selected() {
            const QModelIndexList rows = grid()->selectionModel()->selectedRows();
            if (rows.size() != 1)
                return QStringLiteral("<none>");
            if (grid()->currentIndex().row() != rows.first().row())
                return QStringLiteral("<current?>");
            return rows.first().data().toString();
        }
        // Types text key by key (letters beyond ASCII as key events with their text).
        void type(const QString& text) {
            // Clearing first makes each call replace the box text rather than append to it.
            box()->clear();
            // One event per character, so the editor sees the prefix grow step by step. For "Äpf",
            // Ä goes as a Key_unknown event carrying its text, because toLatin1 only covers the
            // ASCII path, while p and f go through keyClick.
            for (QChar c : text) {
                if (c.unicode() < 128) {
                    QTest::keyClick(box(), c.toLatin1());
                } else {
                    QTest::sendKeyEvent(QTest::Click, box(), Qt::Key_unknown, QString(c),
                                        Qt::NoModifier);
                }
            }
        }
        // Reads the dictionary file directly, read-only and apart from the editor's model, sorted
        // by the database's ORDER BY; a file that cannot be opened gives the single entry "<cannot
        // open>".
        QStringList fileWords(const QString& base) {
            QStringList result;
            sqlite3* handle = nullptr;
            const QByteArray path = QFile::encodeName(filePath(base + ".mdb"));
            if (sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READONLY, nullptr) !=
                SQLITE_OK) {
                // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed on
                // this path too.
                sqlite3_close_v2(handle);
                return {QStringLiteral("<cannot open>")};
            }
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(handle, "SELECT Woerter FROM wort ORDER BY Woerter", -1, &stmt,
                               nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                result << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            }
            sqlite3_finalize(stmt);
            sqlite3_close_v2(handle);
            return result;
        }
    };

  private slots:
    // QtTest runs every private slot as a test; a slot with a matching _data slot runs once per
    // row that the _data slot adds.
    void opensGermanInWordOrder();
    void prefixSearchMovesSelection_data();
    void prefixSearchMovesSelection();
    void clickingARowMakesItCurrent();
    void add_data();
    void add();
    void newWordThenDeleteIt();
    void deleteAsks_data();
    void deleteAsks();
    void deleteWithoutCurrentRowAsksNothing();
    void languageOptionsReopen();
    void missingDictionaryIsReported();
    void navigation();
    void blockedWordAsksFirst_data();
    void blockedWordAsksFirst();
    void unreadableTeacherListRefusesWords_data();
    void unreadableTeacherListRefusesWords();
    void blocklistPanel();
    void deleteInBlocklistPanel();
    void blocklistPanelKeepsChangesAcrossRestart();
    void blockedWordLeavesTheDictionary();
    void cleanAsksThenRemoves();
    void importsAWindowsList();
    void importOfNoTextChangesNothing();
    void exportReadsBack();
    void cancelledFileDialogDoesNothing();
};

// The five seeded German words in ascending order: the expected grid and file content whenever a
// test has changed nothing.
const QStringList kGermanSorted{"AEPFEL", "BAUM", "HASE", "HAUS", "ZEBRA"};

void TestEditorScreen::opensGermanInWordOrder() {
    Fixture f;
    QCOMPARE(f.db->windowTitle(), QStringLiteral("Pelunar - Datenbank erweitern"));
    QCOMPARE(f.db->db_sprache(), QStringLiteral("deutsch"));
    QVERIFY(f.child<QRadioButton>("Option1")->isChecked());
    QCOMPARE(f.child<QRadioButton>("Option1")->text(), QStringLiteral("Deutsch"));
    QCOMPARE(f.child<QRadioButton>("Option2")->text(), QStringLiteral("Englisch"));
    QCOMPARE(f.child<QLabel>("Label1")->text(), QStringLiteral("Neues Wort:"));
    QCOMPARE(f.child<LabelButton>("cmd_eintrag")->text(), QStringLiteral("Wort eintragen"));
    QCOMPARE(f.child<LabelButton>("lbl_loeschen")->text(), QStringLiteral("Wort löschen"));
    QCOMPARE(f.child<LabelButton>("cmd_anleitung")->text(), QStringLiteral("zurück zur Anleitung"));
    QCOMPARE(f.child<LabelButton>("lbl_ende")->text(), QStringLiteral("Spiel beenden"));
    QCOMPARE(f.gridWords(), kGermanSorted);
    QCOMPARE(f.grid()->model()->columnCount(), 1);
    // Compared in lower case, so only the column name counts, not its capitalisation.
    QCOMPARE(f.grid()->model()->headerData(0, Qt::Horizontal).toString().toLower(),
             QStringLiteral("woerter"));
    // On opening, the first word is both selected and current.
    QCOMPARE(f.selected(), QStringLiteral("AEPFEL"));
    // No editing in place.
    QCOMPARE(f.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(f.messages.asked().isEmpty());
}

// HA matches HASE and HAUS, and HASE wins as the first in word order; hau shows matching ignores
// case; Äpf reaching AEPFEL shows the typed umlaut is spelled out before matching; HAX matches
// nothing and leaves no row selected.
void TestEditorScreen::prefixSearchMovesSelection_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selected");
    QTest::newRow("first in word order") << "HA"
                                         << "HASE";
    QTest::newRow("typing on") << "HAU"
                               << "HAUS";
    QTest::newRow("lower case") << "hau"
                                << "HAUS";
    QTest::newRow("umlaut") << "Äpf"
                            << "AEPFEL";
    QTest::newRow("no match clears the selection") << "HAX"
                                                   << "<none>";
    QTest::newRow("last word") << "Z"
                               << "ZEBRA";
}

void TestEditorScreen::prefixSearchMovesSelection() {
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    Fixture f;
    // Each typed key moves the selection; the comparison uses the state after the last key.
    f.type(typed);
    QCOMPARE(f.selected(), selected);
    // Emptying the box leaves the selection where it is.
    f.box()->clear();
    QCOMPARE(f.selected(), selected);
}

// The grid's selected row is the word the editor acts on.
void TestEditorScreen::clickingARowMakesItCurrent() {
    Fixture f;
    // Selects row 1 (BAUM) as a whole row and makes it current, as a click on the grid would.
    f.grid()->selectionModel()->setCurrentIndex(
        f.grid()->model()->index(1, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(f.selected(), QStringLiteral("BAUM"));
    // Queued before the click, because the delete question is asked during the click.
    f.messages.answerNext(MsgAnswer::Yes);
    f.click("lbl_loeschen");
    QCOMPARE(f.fileWords("deutsch"), (QStringList{"AEPFEL", "HASE", "HAUS", "ZEBRA"}));
    // After BAUM is gone, the word that followed it, HASE, becomes current.
    QCOMPARE(f.selected(), QStringLiteral("HASE"));
}

void TestEditorScreen::add_data() {
    QTest::addColumn<QString>("typed");
    // The box text at the moment the message is asked, caught by onAsk; it shows the editor
    // upper-cases the word before reporting.
    QTest::addColumn<QString>("boxDuringMessage");
    // A text of "*" means the test does not compare the message text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<QStringList>("wordsAfter");  // in the file, word order

    QTest::newRow("new word") << "katze"
                              << "KATZE"
                              << "Das Wort wurde hinzugefügt"
                              << "Wort hinzugefügt"
                              << ""
                              << QStringList{"AEPFEL", "BAUM", "HASE", "HAUS", "KATZE", "ZEBRA"};
    // Bär is stored as BAER and so sorts between AEPFEL and BAUM in the file.
    QTest::newRow("umlauts spelled out")
        << "Bär"
        << "BAER"
        << "Das Wort wurde hinzugefügt"
        << "Wort hinzugefügt"
        << "" << QStringList{"AEPFEL", "BAER", "BAUM", "HASE", "HAUS", "ZEBRA"};
    // Lower-case haus is matched against the stored HAUS: nothing is added and the box is still
    // emptied.
    QTest::newRow("stored word in lower case")
        << "haus"
        << "HAUS"
        << "Dieses Wort ist bereits in der Datenbank enthalten"
        << "Bereits enthaltenes Wort"
        << "" << kGermanSorted;
    QTest::newRow("empty box") << ""
                               << ""
                               << "Bitte geben Sie zuerst ein Wort ein."
                               << "Kein Wort"
                               << "" << kGermanSorted;
    // A refused word stays in the box, upper-cased, after the message so the teacher can correct
    // it.
    QTest::newRow("digits refused and kept for correcting") << "haus1"
                                                            << "HAUS1"
                                                            << "*"
                                                            << "Ungültiges Wort"
                                                            << "HAUS1" << kGermanSorted;
}

void TestEditorScreen::add() {
    QFETCH(QString, typed);
    QFETCH(QString, boxDuringMessage);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, boxAfter);
    QFETCH(QStringList, wordsAfter);
    Fixture f;
    f.type(typed);
    QString seenInBox;
    // onAsk runs while a message is being asked, so it sees the box as it is mid-action, before
    // any clearing after the message.
    f.messages.onAsk = [&](const MsgRequest&) { seenInBox = f.box()->text(); };
    f.click("cmd_eintrag");
    // Every row expects exactly one message, always with only an OK button.
    QCOMPARE(f.messages.asked().size(), 1);
    const MsgRequest& box = f.messages.last();
    if (text != QLatin1String("*"))
        QCOMPARE(box.text, text);
    QCOMPARE(box.title, title);
    QCOMPARE(box.buttons, MsgButtons::Ok);
    QCOMPARE(seenInBox, boxDuringMessage);
    QCOMPARE(f.box()->text(), boxAfter);
    QCOMPARE(f.fileWords("deutsch"), wordsAfter);
}

// A new word appears at the end of the grid, selected; "Wort löschen" with Yes removes it.
void TestEditorScreen::newWordThenDeleteIt() {
    Fixture f;
    f.type(QStringLiteral("Biene"));
    f.click("cmd_eintrag");
    QCOMPARE(f.messages.last().icon, MsgIcon::None);
    QCOMPARE(f.gridWords(), kGermanSorted + QStringList{"BIENE"});
    QCOMPARE(f.selected(), QStringLiteral("BIENE"));
    // Row 5 is the sixth row: the new word is appended after ZEBRA, not sorted into place between
    // BAUM and HASE.
    QCOMPARE(f.grid()->currentIndex().row(), 5);
    // Checks that the view has laid out the new row, not only that the model has it.
    QCOMPARE(f.shownRows(), 6);

    f.messages.answerNext(MsgAnswer::Yes);
    f.click("lbl_loeschen");
    QCOMPARE(f.gridWords(), kGermanSorted);
    QCOMPARE(f.shownRows(), 5);
    QCOMPARE(f.fileWords("deutsch"), kGermanSorted);
    // Deleting the last row leaves no row to move to, so nothing is selected afterwards.
    QCOMPARE(f.selected(), QStringLiteral("<none>"));
}

void TestEditorScreen::deleteAsks_data() {
    // Stored as int and cast back to MsgAnswer in the test.
    QTest::addColumn<int>("answer");  // MsgAnswer
    QTest::addColumn<QStringList>("wordsAfter");
    QTest::addColumn<QString>("selectedAfter");
    // Yes removes HASE, and the following word, HAUS, becomes current; No leaves both the file and
    // the selection as they were.
    QTest::newRow("yes deletes, next word current")
        << int(MsgAnswer::Yes) << QStringList{"AEPFEL", "BAUM", "HAUS", "ZEBRA"} << "HAUS";
    QTest::newRow("no keeps word and row") << int(MsgAnswer::No) << kGermanSorted << "HASE";
}

void TestEditorScreen::deleteAsks() {
    QFETCH(int, answer);
    QFETCH(QStringList, wordsAfter);
    QFETCH(QString, selectedAfter);
    Fixture f;
    // The prefix HAS selects HASE, the word the question must then name.
    f.type(QStringLiteral("HAS"));
    f.messages.answerNext(MsgAnswer(answer));
    f.click("lbl_loeschen");
    QCOMPARE(f.messages.asked().size(), 1);
    const MsgRequest& box = f.messages.last();
    // The question quotes the word with „ and “; it has no title, offers Yes and No with No as the
    // default, and shows the exclamation icon.
    QCOMPARE(box.text, QStringLiteral("Wollen Sie das Wort „HASE“ wirklich löschen?"));
    QCOMPARE(box.title, QString());
    QCOMPARE(box.buttons, MsgButtons::YesNo);
    QCOMPARE(box.defaultButton, MsgAnswer::No);
    QCOMPARE(box.icon, MsgIcon::Exclamation);
    QCOMPARE(f.fileWords("deutsch"), wordsAfter);
    QCOMPARE(f.gridWords(), wordsAfter);
    QCOMPARE(f.selected(), selectedAfter);
}

void TestEditorScreen::deleteWithoutCurrentRowAsksNothing() {
    Fixture f;
    // XY matches nothing, so no row is current when delete is clicked.
    f.type(QStringLiteral("XY"));
    QCOMPARE(f.selected(), QStringLiteral("<none>"));
    f.click("lbl_loeschen");
    QVERIFY(f.messages.asked().isEmpty());
    QCOMPARE(f.fileWords("deutsch"), kGermanSorted);
}

// Switching languages reopens the rows in word order: a word added before stands in its place.
void TestEditorScreen::languageOptionsReopen() {
    Fixture f;
    f.type(QStringLiteral("Igel"));
    f.click("cmd_eintrag");
    QCOMPARE(f.gridWords().last(), QStringLiteral("IGEL"));
    // Clicking the option switches the language and reloads the grid from the English file.
    f.child<QRadioButton>("Option2")->click();
    QCOMPARE(f.db->db_sprache(), QStringLiteral("english"));
    QCOMPARE(f.gridWords(), (QStringList{"HOUSE", "TREE"}));
    f.type(QStringLiteral("tr"));
    QCOMPARE(f.selected(), QStringLiteral("TREE"));
    f.child<QRadioButton>("Option1")->click();
    QCOMPARE(f.db->db_sprache(), QStringLiteral("deutsch"));
    // IGEL, last in the grid right after adding, now sits in word order between HAUS and ZEBRA.
    QCOMPARE(f.gridWords(), (QStringList{"AEPFEL", "BAUM", "HASE", "HAUS", "IGEL", "ZEBRA"}));
    // Adding to German left the English file untouched.
    QCOMPARE(f.fileWords("english"), (QStringList{"HOUSE", "TREE"}));
}

void TestEditorScreen::missingDictionaryIsReported() {
    // No English dictionary is written, so switching to English must fail.
    Fixture f(false);
    f.child<QRadioButton>("Option2")->click();
    QCOMPARE(f.messages.asked().size(), 1);
    QVERIFY(f.messages.last().text.contains(QStringLiteral("english.mdb")));
    QCOMPARE(f.gridWords(), QStringList());
    // Adding and deleting without an open dictionary change nothing and do not crash.
    f.type(QStringLiteral("tree"));
    f.click("cmd_eintrag");
    // Adding reports with a second message; deleting asks nothing, since the empty grid has no
    // current row.
    QCOMPARE(f.messages.asked().size(), 2);
    f.click("lbl_loeschen");
    QCOMPARE(f.messages.asked().size(), 2);
    // The failed add does not create the missing file.
    QVERIFY(!QFile::exists(f.filePath(QStringLiteral("english.mdb"))));
    f.child<QRadioButton>("Option1")->click();
    // Switching back reloads German as if nothing had happened.
    QCOMPARE(f.gridWords(), kGermanSorted);
}

void TestEditorScreen::navigation() {
    {
        // Each block has its own fixture, destroyed at the block's end before the next is built.
        Fixture f;
        f.click("cmd_anleitung");
        // Going back to the instructions closes the editor and shows frm_anleitung without
        // quitting.
        QVERIFY(!f.screen(ScreenId::frm_db));
        Screen* menu = f.screen(ScreenId::frm_anleitung);
        QVERIFY(menu && menu->isVisible());
        QVERIFY(!f.game().screens().quitRequested());
    }
    {
        Fixture f;
        f.click("lbl_ende");
        // Ending the game asks for quitting at once, with no confirmation.
        QVERIFY(f.game().screens().quitRequested());
        QVERIFY(f.messages.asked().isEmpty());
    }
}

// A word of the blocklist is added only when the teacher says so; "Ja" also records the choice,
// so that a later clean keeps the word.
void TestEditorScreen::blockedWordAsksFirst_data() {
    QTest::addColumn<int>("answer");  // MsgAnswer
    QTest::addColumn<QStringList>("wordsAfter");
    QTest::addColumn<QByteArray>("overlayAfter");
    // ARSCHES matches the stem arsch*; with Yes it is added, and the overlay records it as a
    // "-ARSCHES" line, the same form used for lifted entries.
    QTest::newRow("Ja adds it") << int(MsgAnswer::Yes)
                                << QStringList{"AEPFEL", "ARSCHES", "BAUM", "HASE", "HAUS", "ZEBRA"}
                                << QByteArray("-ARSCHES\n");
    QTest::newRow("Nein adds nothing")
        << int(MsgAnswer::No) << kGermanSorted << QByteArray("<none>");
}

void TestEditorScreen::blockedWordAsksFirst() {
    QFETCH(int, answer);
    QFETCH(QStringList, wordsAfter);
    QFETCH(QByteArray, overlayAfter);
    Fixture f(true, true);
    f.type(QStringLiteral("Arsches"));
    f.messages.answerNext(MsgAnswer(answer));
    f.click("cmd_eintrag");
    // The first message is always the blocklist question; a Yes adds a second message confirming
    // the word was added.
    const MsgRequest question = f.messages.asked().first();
    QVERIFY2(
        question.text.startsWith(QStringLiteral("Das Wort „ARSCHES“ steht auf der Sperrliste")),
        qPrintable(question.text));
    QCOMPARE(question.buttons, MsgButtons::YesNo);
    QCOMPARE(question.defaultButton, MsgAnswer::No);
    const bool yes = MsgAnswer(answer) == MsgAnswer::Yes;
    QCOMPARE(f.messages.asked().size(), yes ? 2 : 1);
    if (yes)
        QCOMPARE(f.messages.last().text, QStringLiteral("Das Wort wurde hinzugefügt"));
    QCOMPARE(f.fileWords("deutsch"), wordsAfter);
    QCOMPARE(f.overlay(), overlayAfter);
    // The box is emptied whichever answer was given.
    QCOMPARE(f.box()->text(), QString());

    // The clean keeps a word the teacher added on purpose.
    f.click("cmd_sperrliste");
    f.messages.answerNext(MsgAnswer::Yes);
    f.click("cmd_bereinigen");
    QCOMPARE(f.fileWords("deutsch"), wordsAfter);
    // A form the teacher did not add is still blocked.
    f.messages.clear();
    // Arsch also matches arsch* but has no exemption of its own, so it is refused with the title
    // "Gesperrtes Wort" and the file keeps the words from before.
    f.type(QStringLiteral("Arsch"));
    f.click("cmd_eintrag");
    QCOMPARE(f.messages.asked().first().title, QStringLiteral("Gesperrtes Wort"));
    QCOMPARE(f.fileWords("deutsch"), wordsAfter);
}

// "Wort löschen" deletes the grid's word: in the blocklist panel, where the grid is hidden and
// an entry of the blocklist is picked, it is disabled and neither deletes the word selected
// before nor the entry; back at the grid it asks about that word by name.
void TestEditorScreen::deleteInBlocklistPanel() {
    Fixture f(true, true);
    f.type(QStringLiteral("ZEB"));
    QCOMPARE(f.selected(), QStringLiteral("ZEBRA"));
    f.click("cmd_sperrliste");
    // setCurrentRow only moves the current row; the mouse click on the item's centre is what makes
    // the editor copy the entry into txt_sperrwort. Row 1 is MIST in the list ARSCH*, MIST.
    f.blocklist()->setCurrentRow(1);
    QTest::mouseClick(f.blocklist()->viewport(), Qt::LeftButton, {},
                      f.blocklist()->visualItemRect(f.blocklist()->item(1)).center());
    QCOMPARE(f.child<QLineEdit>("txt_sperrwort")->text(), QStringLiteral("MIST"));
    // While the panel is shown the delete button is disabled, so the click below does nothing and
    // the queued Yes is never used.
    QVERIFY(!f.child<LabelButton>("lbl_loeschen")->isEnabled());
    f.messages.answerNext(MsgAnswer::Yes);
    f.click("lbl_loeschen");
    QVERIFY(f.messages.asked().isEmpty());
    QCOMPARE(f.fileWords("deutsch"), kGermanSorted);
    QCOMPARE(f.blocklistShown(), (QStringList{"ARSCH*", "MIST"}));

    // A second click on the same button goes back to the grid, where ZEBRA is still selected.
    f.click("cmd_sperrliste");
    QVERIFY(f.child<LabelButton>("lbl_loeschen")->isEnabled());
    // Cleared so that the count below covers only the question asked at the grid.
    f.messages.clear();
    f.messages.answerNext(MsgAnswer::No);
    f.click("lbl_loeschen");
    QCOMPARE(f.messages.asked().size(), 1);
    QCOMPARE(f.messages.last().text,
             QStringLiteral("Wollen Sie das Wort „ZEBRA“ wirklich löschen?"));
    QCOMPARE(f.fileWords("deutsch"), kGermanSorted);
}

// The teacher's blocklist changes cannot be read (a damaged line, or something that is no file
// put in its place): the editor adds no word, blocked or not, asks nothing and says why, as the
// import and the clean refuse.
void TestEditorScreen::unreadableTeacherListRefusesWords_data() {
    QTest::addColumn<QString>("damage");
    // The damage: an overlay with a valid line followed by a line that is no change, a symbolic
    // link pointing into another temporary folder, or a named pipe in place of the file.
    QTest::newRow("a line that is no change") << "line";
    QTest::newRow("a link to a private file") << "link";
    QTest::newRow("a FIFO") << "fifo";
}

void TestEditorScreen::unreadableTeacherListRefusesWords() {
    QFETCH(QString, damage);
    Fixture f(true, true);
    const QString overlay = f.filePath(QStringLiteral("deutsch-blocklist.txt"));
    // Must live until the test ends, because the link made below points into it.
    QTemporaryDir other;
    if (damage == QLatin1String("line")) {
        Fixture::writeText(overlay, "-ARSCHES\n+HAUS?\n");
    } else if (damage == QLatin1String("link")) {
        Fixture::writeText(other.filePath(QStringLiteral("notes")), "-ARSCHES\n");
        QVERIFY(QFile::link(other.filePath(QStringLiteral("notes")), overlay));
    } else {
        // 0 is the success result of mkfifo.
        QCOMPARE(::mkfifo(QFile::encodeName(overlay).constData(), 0666), 0);
    }
    // Closing and reopening makes the editor read the damaged overlay when it opens.
    f.close();
    f.open();
    f.messages.clear();
    // A blocked word and an ordinary one get the same refusal; the queued Yes stays unused because
    // no Yes/No question is asked.
    for (const QString& typed : {QStringLiteral("Arsches"), QStringLiteral("Neuwort")}) {
        f.type(typed);
        f.messages.answerNext(MsgAnswer::Yes);
        f.click("cmd_eintrag");
        QCOMPARE(f.messages.asked().size(), 1);
        const MsgRequest told = f.messages.last();
        QCOMPARE(told.title, QStringLiteral("Sperrliste"));
        QVERIFY2(
            told.text.startsWith(QStringLiteral("Die Sperrliste konnte nicht gelesen werden.")),
            qPrintable(told.text));
        QVERIFY(told.text.endsWith(QStringLiteral("Das Wort wurde nicht eingetragen.")));
        QVERIFY(told.buttons != MsgButtons::YesNo);
        QCOMPARE(f.fileWords("deutsch"), kGermanSorted);
        f.messages.clear();
    }
}

// The panel shows the list of the open language with the teacher's changes marked; blocking and
// lifting change it at once.
void TestEditorScreen::blocklistPanel() {
    Fixture f(true, true);
    // isVisibleTo checks visibility relative to the editor, whether or not its window is on
    // screen.
    QVERIFY(!f.blocklist()->isVisibleTo(f.db));
    f.click("cmd_sperrliste");
    QVERIFY(f.blocklist()->isVisibleTo(f.db));
    QVERIFY(!f.grid()->isVisibleTo(f.db));
    QCOMPARE(f.child<LabelButton>("cmd_sperrliste")->text(),
             QStringLiteral("zurück zum Wörterbuch"));
    QCOMPARE(f.child<QLabel>("lbl_sperrliste")->text(), QStringLiteral("Sperrliste Deutsch"));
    QCOMPARE(f.blocklistShown(), (QStringList{"ARSCH*", "MIST"}));

    auto* box = f.child<QLineEdit>("txt_sperrwort");
    // Blöd* is upper-cased and its umlaut spelled out, giving BLOED*; after blocking, the box is
    // emptied.
    box->setText(QStringLiteral("Blöd*"));
    f.click("cmd_sperren");
    QCOMPARE(f.messages.last().text, QStringLiteral("„BLOED*“ steht jetzt auf der Sperrliste."));
    QCOMPARE(box->text(), QString());
    // Picking an entry puts it into the box for the buttons.
    f.blocklist()->setCurrentRow(2);
    QTest::mouseClick(f.blocklist()->viewport(), Qt::LeftButton, {},
                      f.blocklist()->visualItemRect(f.blocklist()->item(2)).center());
    QCOMPARE(box->text(), QStringLiteral("MIST"));
    f.click("cmd_freigeben");
    // Teacher changes are marked in the list: a word the teacher blocked as "(eigener Eintrag)", a
    // lifted one as "(freigegeben)". In the overlay they appear as "+" and "-" lines.
    QCOMPARE(f.blocklistShown(),
             (QStringList{"ARSCH*", "BLOED*   (eigener Eintrag)", "MIST   (freigegeben)"}));
    QCOMPARE(f.overlay(), QByteArray("+BLOED*\n-MIST\n"));

    // Refused: no word; lifting what is not blocked changes nothing.
    box->setText(QStringLiteral("zwei Wörter"));
    f.click("cmd_sperren");
    QCOMPARE(f.messages.last().icon, MsgIcon::Exclamation);
    QCOMPARE(box->text(), QStringLiteral("zwei Wörter"));
    box->setText(QStringLiteral("Haus"));
    f.click("cmd_freigeben");
    QCOMPARE(f.messages.last().text, QStringLiteral("„HAUS“ steht nicht auf der Sperrliste."));
    QCOMPARE(f.overlay(), QByteArray("+BLOED*\n-MIST\n"));

    // Each language has its own list.
    f.child<QRadioButton>("Option2")->click();
    QCOMPARE(f.child<QLabel>("lbl_sperrliste")->text(), QStringLiteral("Sperrliste Englisch"));
    QCOMPARE(f.blocklistShown(), QStringList{"DAMN"});
    f.click("cmd_sperrliste");
    QVERIFY(f.grid()->isVisibleTo(f.db));
    QVERIFY(!f.blocklist()->isVisibleTo(f.db));
}

// The teacher's changes are kept beside the dictionary: the editor closed and opened again (or
// the program started again) shows them.
void TestEditorScreen::blocklistPanelKeepsChangesAcrossRestart() {
    Fixture f(true, true);
    f.click("cmd_sperrliste");
    // Doof becomes a teacher entry, and lower-case arsch* still finds and lifts ARSCH*.
    f.child<QLineEdit>("txt_sperrwort")->setText(QStringLiteral("Doof"));
    f.click("cmd_sperren");
    f.child<QLineEdit>("txt_sperrwort")->setText(QStringLiteral("arsch*"));
    f.click("cmd_freigeben");
    const QStringList shown = f.blocklistShown();
    QCOMPARE(shown, (QStringList{"ARSCH*   (freigegeben)", "DOOF   (eigener Eintrag)", "MIST"}));
    f.close();
    f.open();
    f.click("cmd_sperrliste");
    QCOMPARE(f.blocklistShown(), shown);
    // A fresh program on the same folder.
    GameDriver again(GameDriverOptions().inFolder(f.folder()).notStarted());
    Screen* db = again.game().screens().show(ScreenId::frm_db);
    auto* list = control<QListWidget>(db, QStringLiteral("lst_sperrliste"));
    QStringList shownAgain;
    for (int r = 0; r < list->count(); ++r) shownAgain << list->item(r)->text();
    QCOMPARE(shownAgain, shown);
}

// Blocking a word takes it (every form of a stem) out of the dictionary, in the grid too.
void TestEditorScreen::blockedWordLeavesTheDictionary() {
    Fixture f(true, true);
    f.click("cmd_sperrliste");
    // The stem Has* matches HASE but not HAUS; the message names each removed word.
    f.child<QLineEdit>("txt_sperrwort")->setText(QStringLiteral("Has*"));
    f.click("cmd_sperren");
    QVERIFY2(f.messages.last().text.contains(QStringLiteral("Aus dem Wörterbuch entfernt: HASE.")),
             qPrintable(f.messages.last().text));
    QCOMPARE(f.fileWords("deutsch"), (QStringList{"AEPFEL", "BAUM", "HAUS", "ZEBRA"}));
    QCOMPARE(f.gridWords(), (QStringList{"AEPFEL", "BAUM", "HAUS", "ZEBRA"}));
}

// The clean names what it would remove and removes it only on "Ja", in one step.
void TestEditorScreen::cleanAsksThenRemoves() {
    Fixture f(true, true);
    // Replaces the German dictionary with six entries, HAUS twice among them; closing and
    // reopening loads them.
    writeDictionary(f.folder(), QStringLiteral("deutsch"),
                    {"HAUS", "MIST", "ARSCH", "HAUS", "BAUM", "ARSCHES"});
    f.close();
    f.open();
    f.click("cmd_sperrliste");
    f.messages.answerNext(MsgAnswer::No);
    // With No the question lists the three blocked words in order and the one duplicate, and all
    // six entries remain.
    f.click("cmd_bereinigen");
    const MsgRequest question = f.messages.last();
    QCOMPARE(question.buttons, MsgButtons::YesNo);
    QCOMPARE(question.defaultButton, MsgAnswer::No);
    QCOMPARE(question.text,
             QStringLiteral("Das Wörterbuch enthält\n\n"
                            "Wörter der Sperrliste (3): ARSCH, ARSCHES, MIST\n\n"
                            "Doppelt gespeicherte Wörter (1), von denen je eines bleibt: HAUS\n\n"
                            "Jetzt entfernen?"));
    QCOMPARE(f.fileWords("deutsch").size(), 6);

    f.messages.answerNext(MsgAnswer::Yes);
    f.click("cmd_bereinigen");
    // Four removals: the three blocked words plus one copy of HAUS, leaving BAUM and HAUS.
    QCOMPARE(f.messages.last().text,
             QStringLiteral("Aus dem Wörterbuch wurden 4 Einträge entfernt."));
    QCOMPARE(f.fileWords("deutsch"), (QStringList{"BAUM", "HAUS"}));
    QCOMPARE(f.gridWords(), (QStringList{"BAUM", "HAUS"}));
    // With nothing left to clean, a third click only reports, with an OK button.
    f.click("cmd_bereinigen");
    QCOMPARE(f.messages.last().buttons, MsgButtons::Ok);
}

// A class list saved by Windows ("ANSI", CRLF) with umlauts and ß: imported with the rules of
// the command-line import, the summary names the encoding and the count of every reason.
void TestEditorScreen::importsAWindowsList() {
    Fixture f(true, true);
    const QString list = f.filePath(QStringLiteral("klasse 4b.txt"));
    // Raw bytes with CRLF line ends make nine lines; the summary's counts add up to that: 3 added,
    // 1 already present (Haus), 5 left out. The five are an empty line, a blocked word, an
    // abbreviation, two words, and a last line that repeats the first in lower case.
    Fixture::writeText(list,
                       "B\xe4r\r\nM\xfc"
                       "cke\r\nStra\xdf"
                       "e\r\nHaus\r\n\r\nArsch\r\n"
                       "ADAC\r\nzwei W\xf6rter\r\nb\xe4r\r\n");
    // Set before the click, so the open dialog hands this path to the import.
    f.fileDialogs.openAnswer = list;
    f.click("cmd_importieren");
    QCOMPARE(f.messages.asked().size(), 1);
    const QString summary = f.messages.last().text;
    QCOMPARE(summary, QStringLiteral("Wortliste „klasse 4b.txt“ (gelesen als Windows-1252)\n\n"
                                     "Hinzugefügt: 3\n"
                                     "Schon vorhanden: 1\n"
                                     "Ausgelassen: 5\n"
                                     "    gesperrt: 1\n"
                                     "    Abkürzung: 1\n"
                                     "    Name oder Marke: 0\n"
                                     "    zu lang für das Brett: 0\n"
                                     "    nicht nur Buchstaben: 1\n"
                                     "    leere Zeile: 1\n"
                                     "    doppelt in der Liste: 1"));
    QCOMPARE(f.messages.last().icon, MsgIcon::None);
    const QStringList after{"AEPFEL", "BAER", "BAUM", "HASE", "HAUS", "MUECKE", "STRASSE", "ZEBRA"};
    QCOMPARE(f.fileWords("deutsch"), after);
    QCOMPARE(f.gridWords(), after);
}

// A file that is no text is refused as a whole.
void TestEditorScreen::importOfNoTextChangesNothing() {
    Fixture f(true, true);
    const QString file = f.filePath(QStringLiteral("bild.jpg"));
    // An 11-byte chunk repeated 50 times, 550 bytes; the explicit length keeps the embedded zero
    // bytes, which would otherwise end the literal at the first one.
    Fixture::writeText(file, QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0", 11).repeated(50));
    f.fileDialogs.openAnswer = file;
    f.click("cmd_importieren");
    QVERIFY2(f.messages.last().text.startsWith(
                 QStringLiteral("Die Wortliste wurde nicht importiert; das Wörterbuch ist "
                                "unverändert.")),
             qPrintable(f.messages.last().text));
    QCOMPARE(f.messages.last().icon, MsgIcon::Exclamation);
    QCOMPARE(f.fileWords("deutsch"), kGermanSorted);
}

// The export writes every word of the file in word order, one a line, UTF-8.
void TestEditorScreen::exportReadsBack() {
    Fixture f;
    // Adding IGEL first makes the export six words long and shows it writes in word order,
    // although the grid lists IGEL last.
    f.type(QStringLiteral("Igel"));
    f.click("cmd_eintrag");
    const QString target = f.filePath(QStringLiteral("export/woerter.txt"));
    // The target folder is made first, because exporting into a missing folder is refused, as
    // tested below.
    QVERIFY(QDir(f.folder()).mkdir(QStringLiteral("export")));
    f.fileDialogs.saveAnswer = target;
    f.click("cmd_exportieren");
    // The dialog is offered the language's name plus -woerter.txt in the home folder.
    QCOMPARE(f.fileDialogs.suggestedNames.last(),
             QDir::home().filePath(QStringLiteral("deutsch-woerter.txt")));
    QCOMPARE(f.messages.last().text,
             QStringLiteral("6 Wörter wurden in die Datei „woerter.txt“ geschrieben (UTF-8, ein "
                            "Wort je Zeile)."));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("AEPFEL\nBAUM\nHASE\nHAUS\nIGEL\nZEBRA\n"));
    // Into a folder that is not there: refused, nothing written.
    f.fileDialogs.saveAnswer = f.filePath(QStringLiteral("fehlt/woerter.txt"));
    f.click("cmd_exportieren");
    QCOMPARE(f.messages.last().icon, MsgIcon::Exclamation);
    QVERIFY(!QFile::exists(f.fileDialogs.saveAnswer));
}

void TestEditorScreen::cancelledFileDialogDoesNothing() {
    Fixture f;
    // No answer is set for either dialog; both are asked, yet neither click shows a message or
    // changes the file.
    f.click("cmd_importieren");
    f.click("cmd_exportieren");
    QCOMPARE(f.fileDialogs.asked.size(), 2);
    QVERIFY(f.messages.asked().isEmpty());
    QCOMPARE(f.fileWords("deutsch"), kGermanSorted);
}

// Creates the application object and runs every test slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEditorScreen)
#include "test_editor_screen.moc"
