#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include "game/frm_main.h"
#include "support/fixture_data.h"
#include "support/game_driver.h"
#include "ui/label_button.h"

// The teacher's round trip in one run: log in from the menu, add a word, find it by prefix,
// play a board on which the new word lies (the board's solver and word check know it at once),
// then log in again and delete it, after which a board no longer finds it.
class TestEditorFlow : public QObject, public GameDriver {
    Q_OBJECT

    // Z E L T in cells 10..13, the rest Q.
    const QString kBoard = QStringLiteral("ZELT") + QString(86, QLatin1Char('Q'));
    const QString kPath = QStringLiteral("10 11 12 13 ");

    void login() {
        click(ScreenId::frm_anleitung, "cmd_db");
        QVERIFY(screen(ScreenId::frm_login) && screen(ScreenId::frm_login)->isVisible());
        auto* box = child<QLineEdit>(ScreenId::frm_login, "Text2");
        QTest::keyClicks(box, QStringLiteral("mirv"));
        QTest::keyClick(box, Qt::Key_Return);
        flush();
        QVERIFY(!screen(ScreenId::frm_login));
        QVERIFY(screen(ScreenId::frm_db) && screen(ScreenId::frm_db)->isVisible());
    }
    QString selectedWord() {
        const auto rows =
            child<QTableView>(ScreenId::frm_db, "DataGrid1")->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().data().toString() : QStringLiteral("<none>");
    }
    void type(const QString& text) {
        auto* box = child<QLineEdit>(ScreenId::frm_db, "txt_neueswort");
        box->clear();
        QTest::keyClicks(box, text);
    }
    // One player, one round of 00:30, from the menu to a board in play on kBoard.
    frm_main* boardFromTheMenu() {
        click(ScreenId::frm_anleitung, "txt_start");
        const ScreenId id = ScreenId::frm_einstellungen;
        child<QComboBox>(id, "combo_spielerzahl")->setCurrentIndex(0);
        child<QComboBox>(id, "combo_spielzeit")->setCurrentIndex(0);
        auto* name = child<QLineEdit>(id, "txt_spieler1");
        name->clear();
        QTest::keyClicks(name, QStringLiteral("Frau Roth"));
        click(id, "cmd_start");
        click(ScreenId::frm_spielerauswahl, "pct_spieler_1");
        auto* board = game().screens().screen<frm_main>(ScreenId::frm_main);
        if (!board)
            return nullptr;
        dealNext(kBoard);
        board->tick_Timer1();
        board->tick_fakemischstop();
        return board;
    }
    // Ends the one-turn game and goes from the highscore list back to the menu.
    void finishGame(frm_main* board) {
        for (int tick = 0; tick < 310; ++tick) board->tick_spielzeit();
        click(ScreenId::frm_main, "cmd_nextPlayer");
        click(ScreenId::frm_sieger, "cmd_zurhigh");
        click(ScreenId::frm_highscore, "txt_anleitung");
        QVERIFY(screen(ScreenId::frm_anleitung)->isVisible());
    }

  public:
    TestEditorFlow()
        : GameDriver(
              GameDriverOptions()
                  .withSeed(14)
                  .at(QDate(2026, 9, 14), QTime(8, 5, 0))
                  .withDictionary(QStringLiteral("deutsch"), {"ELF", "ZEBRA", "ZEH", "ZIEL"})
                  .withDictionary(QStringLiteral("english"), {"TREE"})
                  .withHighscore({})
                  .withPassword(QStringLiteral("mirv"))
                  .preparing([](const QString& folder) { writeShippedBlocklists(folder); })) {}

  private slots:
    void initTestCase() { click(ScreenId::frm_anleitung, "RichTextBox1"); }

    void addAndFind() {
        login();
        type(QStringLiteral("zelt"));
        QCOMPARE(selectedWord(), QStringLiteral("<none>"));
        click(ScreenId::frm_db, "cmd_eintrag");
        QCOMPARE(messages.last().title, QStringLiteral("Wort hinzugefügt"));
        QCOMPARE(selectedWord(), QStringLiteral("ZELT"));
        type(QStringLiteral("ZE"));
        QCOMPARE(selectedWord(), QStringLiteral("ZEBRA"));
        type(QStringLiteral("ZEL"));
        QCOMPARE(selectedWord(), QStringLiteral("ZELT"));
        click(ScreenId::frm_db, "cmd_anleitung");
        QVERIFY(!screen(ScreenId::frm_db));
    }

    // The board read after the change knows the new word: it is among the solutions and it
    // scores when traced.
    void boardFindsTheNewWord() {
        frm_main* board = boardFromTheMenu();
        QVERIFY(board);
        QVERIFY2(state().loesungen.contains(kPath),
                 qPrintable(state().loesungen.join(QLatin1Char('|'))));
        for (int cell : {10, 11, 12, 13})
            click(ScreenId::frm_main, QStringLiteral("cmd_1_%1").arg(cell));
        click(ScreenId::frm_main, "cmd_pruefe");
        QCOMPARE(child<QLabel>(ScreenId::frm_main, "lbl_punkte")->text(), QStringLiteral("10"));
        finishGame(board);
    }

    void deleteIt() {
        login();
        type(QStringLiteral("ZELT"));
        QCOMPARE(selectedWord(), QStringLiteral("ZELT"));
        messages.answerNext(MsgAnswer::Yes);
        click(ScreenId::frm_db, "lbl_loeschen");
        QCOMPARE(messages.last().text,
                 QStringLiteral("Wollen Sie das Wort „ZELT“ wirklich löschen?"));
        type(QStringLiteral("ZEL"));
        QCOMPARE(selectedWord(), QStringLiteral("<none>"));
        click(ScreenId::frm_db, "cmd_anleitung");
    }

    void boardNoLongerFindsIt() {
        frm_main* board = boardFromTheMenu();
        QVERIFY(board);
        QVERIFY(!state().loesungen.contains(kPath));
        for (int cell : {10, 11, 12, 13})
            click(ScreenId::frm_main, QStringLiteral("cmd_1_%1").arg(cell));
        click(ScreenId::frm_main, "cmd_pruefe");
        QCOMPARE(child<QLabel>(ScreenId::frm_main, "lbl_punkte")->text(), QStringLiteral("0"));
        finishGame(board);
    }
};

QTEST_MAIN(TestEditorFlow)
#include "test_editor_flow.moc"
