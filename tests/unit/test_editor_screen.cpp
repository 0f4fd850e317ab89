#include <sqlite3.h>

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include "editor/frm_db.h"
#include "support/game_driver.h"
#include "ui/label_button.h"

// The dictionary editor screen: the grid follows the typed prefix and the current row, words
// are added and deleted with their messages, the language options reopen the lists.
class TestEditorScreen : public QObject {
    Q_OBJECT

    struct Fixture : GameDriver {
        frm_db* db = nullptr;

        explicit Fixture(bool withEnglish = true) : GameDriver(options(withEnglish)) {
            db = qobject_cast<frm_db*>(game().screens().show(ScreenId::frm_db));
            if (!db)
                qFatal("no editor");
        }
        static GameDriverOptions options(bool withEnglish) {
            GameDriverOptions o = GameDriverOptions()
                                      .at(QDate(2026, 5, 4), QTime(9, 30))
                                      .withDictionary(QStringLiteral("deutsch"),
                                                      {"HAUS", "BAUM", "HASE", "ZEBRA", "AEPFEL"})
                                      .notStarted();
            if (withEnglish)
                o.withDictionary(QStringLiteral("english"), {"TREE", "HOUSE"});
            return o;
        }
        template <class T>
        T* child(const char* name) {
            return control<T>(db, QLatin1String(name));
        }
        QTableView* grid() { return child<QTableView>("DataGrid1"); }
        QLineEdit* box() { return child<QLineEdit>("txt_neueswort"); }
        void click(const char* name) { QTest::mouseClick(child<QWidget>(name), Qt::LeftButton); }
        // Rows the grid itself lays out and paints (not what its model would answer now).
        int shownRows() { return grid()->verticalHeader()->count(); }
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
            box()->clear();
            for (QChar c : text) {
                if (c.unicode() < 128) {
                    QTest::keyClick(box(), c.toLatin1());
                } else {
                    QTest::sendKeyEvent(QTest::Click, box(), Qt::Key_unknown, QString(c),
                                        Qt::NoModifier);
                }
            }
        }
        QStringList fileWords(const QString& base) {
            QStringList result;
            sqlite3* handle = nullptr;
            const QByteArray path = QFile::encodeName(filePath(base + ".mdb"));
            if (sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READONLY, nullptr) !=
                SQLITE_OK) {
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
};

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
    QCOMPARE(f.grid()->model()->headerData(0, Qt::Horizontal).toString().toLower(),
             QStringLiteral("woerter"));
    QCOMPARE(f.selected(), QStringLiteral("AEPFEL"));
    // No editing in place.
    QCOMPARE(f.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(f.messages.asked().isEmpty());
}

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
    f.type(typed);
    QCOMPARE(f.selected(), selected);
    // Emptying the box leaves the selection where it is.
    f.box()->clear();
    QCOMPARE(f.selected(), selected);
}

// The grid's selected row is the word the editor acts on.
void TestEditorScreen::clickingARowMakesItCurrent() {
    Fixture f;
    f.grid()->selectionModel()->setCurrentIndex(
        f.grid()->model()->index(1, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(f.selected(), QStringLiteral("BAUM"));
    f.messages.answerNext(MsgAnswer::Yes);
    f.click("lbl_loeschen");
    QCOMPARE(f.fileWords("deutsch"), (QStringList{"AEPFEL", "HASE", "HAUS", "ZEBRA"}));
    QCOMPARE(f.selected(), QStringLiteral("HASE"));
}

void TestEditorScreen::add_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("boxDuringMessage");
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
    QTest::newRow("umlauts spelled out")
        << "Bär"
        << "BAER"
        << "Das Wort wurde hinzugefügt"
        << "Wort hinzugefügt"
        << "" << QStringList{"AEPFEL", "BAER", "BAUM", "HASE", "HAUS", "ZEBRA"};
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
    f.messages.onAsk = [&](const MsgRequest&) { seenInBox = f.box()->text(); };
    f.click("cmd_eintrag");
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
    QCOMPARE(f.grid()->currentIndex().row(), 5);
    QCOMPARE(f.shownRows(), 6);

    f.messages.answerNext(MsgAnswer::Yes);
    f.click("lbl_loeschen");
    QCOMPARE(f.gridWords(), kGermanSorted);
    QCOMPARE(f.shownRows(), 5);
    QCOMPARE(f.fileWords("deutsch"), kGermanSorted);
    QCOMPARE(f.selected(), QStringLiteral("<none>"));
}

void TestEditorScreen::deleteAsks_data() {
    QTest::addColumn<int>("answer");  // MsgAnswer
    QTest::addColumn<QStringList>("wordsAfter");
    QTest::addColumn<QString>("selectedAfter");
    QTest::newRow("yes deletes, next word current")
        << int(MsgAnswer::Yes) << QStringList{"AEPFEL", "BAUM", "HAUS", "ZEBRA"} << "HAUS";
    QTest::newRow("no keeps word and row") << int(MsgAnswer::No) << kGermanSorted << "HASE";
}

void TestEditorScreen::deleteAsks() {
    QFETCH(int, answer);
    QFETCH(QStringList, wordsAfter);
    QFETCH(QString, selectedAfter);
    Fixture f;
    f.type(QStringLiteral("HAS"));
    f.messages.answerNext(MsgAnswer(answer));
    f.click("lbl_loeschen");
    QCOMPARE(f.messages.asked().size(), 1);
    const MsgRequest& box = f.messages.last();
    QCOMPARE(box.text, QStringLiteral("Wollen Sie das Wort wirklich löschen?"));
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
    f.child<QRadioButton>("Option2")->click();
    QCOMPARE(f.db->db_sprache(), QStringLiteral("english"));
    QCOMPARE(f.gridWords(), (QStringList{"HOUSE", "TREE"}));
    f.type(QStringLiteral("tr"));
    QCOMPARE(f.selected(), QStringLiteral("TREE"));
    f.child<QRadioButton>("Option1")->click();
    QCOMPARE(f.db->db_sprache(), QStringLiteral("deutsch"));
    QCOMPARE(f.gridWords(), (QStringList{"AEPFEL", "BAUM", "HASE", "HAUS", "IGEL", "ZEBRA"}));
    QCOMPARE(f.fileWords("english"), (QStringList{"HOUSE", "TREE"}));
}

void TestEditorScreen::missingDictionaryIsReported() {
    Fixture f(false);
    f.child<QRadioButton>("Option2")->click();
    QCOMPARE(f.messages.asked().size(), 1);
    QVERIFY(f.messages.last().text.contains(QStringLiteral("english.mdb")));
    QCOMPARE(f.gridWords(), QStringList());
    // Adding and deleting without an open dictionary change nothing and do not crash.
    f.type(QStringLiteral("tree"));
    f.click("cmd_eintrag");
    QCOMPARE(f.messages.asked().size(), 2);
    f.click("lbl_loeschen");
    QCOMPARE(f.messages.asked().size(), 2);
    QVERIFY(!QFile::exists(f.filePath(QStringLiteral("english.mdb"))));
    f.child<QRadioButton>("Option1")->click();
    QCOMPARE(f.gridWords(), kGermanSorted);
}

void TestEditorScreen::navigation() {
    {
        Fixture f;
        f.click("cmd_anleitung");
        QVERIFY(!f.screen(ScreenId::frm_db));
        Screen* menu = f.screen(ScreenId::frm_anleitung);
        QVERIFY(menu && menu->isVisible());
        QVERIFY(!f.game().screens().quitRequested());
    }
    {
        Fixture f;
        f.click("lbl_ende");
        QVERIFY(f.game().screens().quitRequested());
        QVERIFY(f.messages.asked().isEmpty());
    }
}

QTEST_MAIN(TestEditorScreen)
#include "test_editor_screen.moc"
