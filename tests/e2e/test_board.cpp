#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "game/feedback.h"
#include "game/frm_main.h"
#include "game/letter_cell_widget.h"
#include "game/solutions_widget.h"
#include "state/mdl_variable.h"
#include "support/board_driver.h"
#include "support/pdf_text.h"
#include "ui/label_button.h"

namespace {

QString text(BoardDriver& d, const QString& name) {
    if (auto* label = d.child<QLabel>(name))
        return label->text();
    if (auto* edit = d.child<QLineEdit>(name))
        return edit->text();
    return QStringLiteral("<no %1>").arg(name);
}

bool visible(BoardDriver& d, const QString& name) {
    QWidget* w = d.widget(name);
    return w && w->isVisible();
}

bool timerActive(BoardDriver& d, const QString& name) {
    auto* t = d.child<QTimer>(name);
    return t && t->isActive();
}

// Which pool the message shown in lbl_ereignis comes from: 0 none, 1 right, 2 wrong,
// 3 already submitted.
int poolShown(BoardDriver& d) {
    const QString message = text(d, QStringLiteral("lbl_ereignis"));
    if (message.isEmpty())
        return 0;
    for (int art = 1; art <= 3; ++art) {
        if (feedback::pool(art).contains(message))
            return art;
    }
    return -1;
}

QStringList foundWords(BoardDriver& d) {
    QStringList words;
    auto* list = d.child<QListWidget>(QStringLiteral("lst_richtigwort"));
    for (int i = 0; list && i < list->count(); ++i) words.append(list->item(i)->text());
    return words;
}

SolutionsView* solutionsView(BoardDriver& d) {
    return d.child<SolutionsView>(QStringLiteral("ListView1"));
}

// The words of the solutions list as shown.
QStringList solutionWords(BoardDriver& d) {
    QStringList words;
    SolutionsModel& model = solutionsView(d)->solutions();
    for (int row = 0; row < model.rowCount(); ++row) words.append(model.word(row));
    return words;
}

// The words the list marks as found (drawn in red: unit.screen_looks checks the paint), as
// "ROT TO".
QString foundInList(BoardDriver& d) {
    QStringList words;
    SolutionsModel& model = solutionsView(d)->solutions();
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.isFound(row))
            words.append(model.word(row));
    }
    return words.join(QLatin1Char(' '));
}

// Cells with a given look, ascending, as "10 11".
QString cellsWith(BoardDriver& d, CellLook look) {
    QStringList cells;
    for (int index = 10; index <= 99; ++index) {
        LetterCell* c = d.cell(index);
        if (c && c->look() == look)
            cells.append(QString::number(index));
    }
    return cells.join(QLatin1Char(' '));
}

QString boardLetters(BoardDriver& d) {
    QString letters;
    for (int index = 10; index <= 99; ++index) letters += d.cell(index)->text();
    return letters;
}

// Presses a mouse button over the row showing word in the solutions list.
void pressSolution(BoardDriver& d, const QString& word, Qt::MouseButton button = Qt::LeftButton) {
    SolutionsView* view = solutionsView(d);
    const int row = view->solutions().rowOf(word);
    QVERIFY2(row >= 0, qPrintable(word));
    const QRect rect = view->visualRect(view->solutions().index(row));
    QTest::mousePress(view->viewport(), button, Qt::NoModifier, rect.center());
    QTest::mouseRelease(view->viewport(), button, Qt::NoModifier, rect.center());
}

// A pointer move without buttons, delivered as the window system would.
void moveOver(QWidget* widget, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Runs a little script on the board: "c10" clicks cell 10, "B" the check button, "R" the reset
// button, "P"/"L"/"Q" press that key, "SL" presses Shift+L, "F5" presses F5.
void runScript(BoardDriver& d, const QString& script) {
    for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step.startsWith(u'c')) {
            d.clickCell(step.mid(1).toInt());
        } else if (step == u"B") {
            d.click(QStringLiteral("cmd_pruefe"));
        } else if (step == u"R") {
            d.click(QStringLiteral("txt_reset"));
        } else if (step == u"SL") {
            d.key(Qt::Key_L, Qt::ShiftModifier);
        } else if (step == u"F5") {
            d.key(Qt::Key_F5);
        } else if (step.size() == 1) {
            d.key(Qt::Key_A + (step.at(0).unicode() - u'A'));
        } else {
            QFAIL(qPrintable(QStringLiteral("bad step ") + step));
        }
    }
}

}  // namespace

class BoardTest : public QObject {
    Q_OBJECT
  private slots:
    // Every control of the board at its place, and which are shown in timed and free play.
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");  // empty: position not checked
        QTest::addColumn<bool>("timed");
        QTest::addColumn<bool>("freeplay");
        QTest::newRow("cmd_1_10") << "cmd_1_10" << QRect(3000, 840, 615, 615) << true << true;
        QTest::newRow("cmd_1_99") << "cmd_1_99" << QRect(9480, 6600, 615, 615) << true << true;
        QTest::newRow("cmd_1_45") << "cmd_1_45" << QRect(6600, 3000, 615, 615) << true << true;
        QTest::newRow("txt_ausgabe")
            << "txt_ausgabe" << QRect(10320, 4320, 4575, 570) << true << true;
        QTest::newRow("cmd_pruefe") << "cmd_pruefe" << QRect(10320, 5040, 0, 0) << true << true;
        QTest::newRow("txt_reset") << "txt_reset" << QRect(10320, 5520, 0, 0) << true << true;
        QTest::newRow("cmd_nextPlayer")
            << "cmd_nextPlayer" << QRect(10320, 6120, 0, 0) << false << false;
        QTest::newRow("cmd_sende") << "cmd_sende" << QRect(10320, 9360, 0, 0) << false << true;
        QTest::newRow("lbl_beenden") << "lbl_beenden" << QRect(10320, 7800, 0, 0) << true << true;
        QTest::newRow("lst_richtigwort")
            << "lst_richtigwort" << QRect(10320, 840, 4575, 2550) << true << true;
        QTest::newRow("ListView1")
            << "ListView1" << QRect(10320, 1950, 4575, 7200) << false << false;
        QTest::newRow("lbl_gefunden")
            << "lbl_gefunden" << QRect(10320, 840, 4575, 450) << false << false;
        QTest::newRow("txt_suche")
            << "txt_suche" << QRect(10320, 1350, 2400, 480) << false << false;
        QTest::newRow("cmd_sortierung") << "cmd_sortierung" << QRect() << false << false;
        QTest::newRow("cmd_arbeitsblatt") << "cmd_arbeitsblatt" << QRect() << false << false;
        QTest::newRow("lbl_brettnr") << "lbl_brettnr" << QRect() << false << false;
        QTest::newRow("lbl_restzeit") << "lbl_restzeit" << QRect() << true << false;
        QTest::newRow("cmd_aufloesen") << "cmd_aufloesen" << QRect() << false << false;
        QTest::newRow("lbl_ereignis")
            << "lbl_ereignis" << QRect(120, 840, 2775, 1575) << true << true;
        QTest::newRow("Label1") << "Label1" << QRect() << false << false;
        QTest::newRow("lbl_progressbar")
            << "lbl_progressbar" << QRect(3000, 7320, 7125, 75) << true << false;
        QTest::newRow("lbl_rundenzahl") << "lbl_rundenzahl" << QRect() << true << true;
        QTest::newRow("lbl_runden_0") << "lbl_runden_0" << QRect() << true << true;
        QTest::newRow("lbl_runden_1") << "lbl_runden_1" << QRect() << false << false;
        QTest::newRow("lbl_spieler") << "lbl_spieler" << QRect() << true << true;
        QTest::newRow("lbl_name") << "lbl_name" << QRect() << true << true;
        QTest::newRow("lbl_punktez") << "lbl_punktez" << QRect() << true << true;
        QTest::newRow("lbl_punkte") << "lbl_punkte" << QRect() << true << true;
        QTest::newRow("pct_spielfiguren")
            << "pct_spielfiguren" << QRect(120, 2640, 2775, 4575) << true << true;
        QTest::newRow("lbl_minuten") << "lbl_minuten" << QRect() << false << false;
        QTest::newRow("lbl_sekunden") << "lbl_sekunden" << QRect() << false << false;
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(bool, timed);
        QFETCH(bool, freeplay);
        for (int zeitwahl : {0, 6}) {
            BoardDriver d;
            d.setGame({QStringLiteral("Anna")}, 1, zeitwahl);
            QVERIFY(d.play());
            QWidget* w = d.widget(name);
            QVERIFY2(w, qPrintable(name));
            QCOMPARE(w->isVisible(), zeitwahl == 6 ? freeplay : timed);
            if (!twips.isNull()) {
                QCOMPARE(w->pos(), QPoint(tw(twips.x()), tw(twips.y())));
                if (twips.width() > 0)
                    QCOMPARE(w->size(), QSize(tw(twips.width()), tw(twips.height())));
            }
        }
    }

    void captions() {
        BoardDriver d;
        QVERIFY(d.play());
        QCOMPARE(d.board()->windowTitle(), QStringLiteral("Pelunar - Spielbrett"));
        QCOMPARE(d.board()->size(), QSize(1023, 766));
        QCOMPARE(text(d, "cmd_pruefe"), QStringLiteral("Wort überprüfen"));
        QCOMPARE(text(d, "txt_reset"), QStringLiteral("Zurücksetzen"));
        QCOMPARE(text(d, "cmd_sende"), QStringLiteral("Freeplay beenden"));
        QCOMPARE(text(d, "lbl_beenden"), QStringLiteral("Spiel beenden"));
        QCOMPARE(text(d, "lbl_runden_0"), QStringLiteral(". Runde"));
        QCOMPARE(text(d, "lbl_spieler"), QStringLiteral("Aktueller Spieler:"));
        QCOMPARE(text(d, "lbl_punktez"), QStringLiteral("Aktuelle Punktzahl:"));
        const QStringList header{
            solutionsView(d)->model()->headerData(0, Qt::Horizontal).toString()};
        QCOMPARE(header, QStringList{QStringLiteral("Die Lösungen")});
        QCOMPARE(solutionsView(d)->columnWidth(0), tw(4200));
        auto* cell = d.cell(10);
        QCOMPARE(cell->backgroundColour(), board_colours::kRestBackground);
        QCOMPARE(cell->letterColour(), board_colours::kRestLetter);
        QCOMPARE(cell->cursor().shape(), Qt::CrossCursor);
    }

    // The load shows the loading screen with its sound; the start-up hands over to the board.
    void loadAndStartUp() {
        BoardDriver d;
        frm_main* board = d.load();
        QVERIFY(board);
        ScreenOwner& screens = d.game().screens();
        QVERIFY(screens.find(ScreenId::frm_lade));
        QVERIFY(screens.find(ScreenId::frm_lade)->isVisible());
        QCOMPARE(screens.find(ScreenId::frm_lade)->windowTitle(), QStringLiteral("Laden..."));
        QCOMPARE(d.sound.played, QStringList{d.folder() + QStringLiteral("/kung.wav")});
        QVERIFY(!board->isVisible());
        QVERIFY(timerActive(d, "Timer1"));
        QVERIFY(!timerActive(d, "tmr_fakemischen"));

        board->tick_Timer1();
        QVERIFY(!screens.find(ScreenId::frm_lade));
        QVERIFY(board->isVisible());
        QVERIFY(!timerActive(d, "Timer1"));
        QVERIFY(timerActive(d, "tmr_fakemischen"));
        QVERIFY(timerActive(d, "tmr_fakemischstop"));
        QVERIFY(!timerActive(d, "tmr_spielzeit"));
        // The generated board is in brett and every solution of it is listed.
        const mdl_variable& s = d.state();
        for (int index = 10; index <= 99; ++index) {
            QCOMPARE(s.brett[index % 10][index / 10], d.cell(index)->text());
            QVERIFY(d.cell(index)->text().at(0).isUpper());
        }
        QCOMPARE(s.loesungen_anzahl(), solutionsView(d)->solutions().rowCount());
        QCOMPARE(s.loesungen.at(0), QString());

        // A second tick does not prepare the board again.
        const QStringList paths = s.loesungen;
        board->tick_Timer1();
        QCOMPARE(s.loesungen, paths);
    }

    // Solutions in solver order, entry k with item k; the shuffle show ends on brett's letters.
    void solutionsAndShuffle_data() {
        QTest::addColumn<int>("zeitwahl");
        QTest::addColumn<bool>("clockRuns");
        QTest::newRow("timed") << 0 << true;
        QTest::newRow("Freeplay") << 6 << false;
    }
    void solutionsAndShuffle() {
        QFETCH(int, zeitwahl);
        QFETCH(bool, clockRuns);
        BoardDriver d;
        d.setGame({QStringLiteral("Anna")}, 1, zeitwahl);
        frm_main* board = d.load();
        d.dealNext(BoardDriver::kBoard);
        board->tick_Timer1();
        const mdl_variable& s = d.state();
        QCOMPARE(s.loesungen,
                 (QStringList{"", "10 11 ", "10 11 12 ", "10 20 ", "12 11 10 ", "12 11 10 20 "}));
        QCOMPARE(s.loesungen_anzahl(), 5);
        // Each word once, alphabetically; loesungen keeps every chain.
        QCOMPARE(solutionWords(d), (QStringList{"ROT", "ROTO", "TO", "TOR"}));
        for (int i = 0; i < 5; ++i) board->tick_fakemischen();
        QVERIFY(boardLetters(d) != BoardDriver::kBoard);
        // A chain clicked while the letters flicker spells the board's real letters.
        d.clickCells(QStringLiteral("10 11 12"));
        QCOMPARE(text(d, "txt_ausgabe"), QStringLiteral("TOR"));
        d.click(QStringLiteral("txt_reset"));
        board->tick_fakemischstop();
        QCOMPARE(boardLetters(d), BoardDriver::kBoard);
        QVERIFY(!timerActive(d, "tmr_fakemischen"));
        QVERIFY(!timerActive(d, "tmr_fakemischstop"));
        QCOMPARE(timerActive(d, "tmr_spielzeit"), clockRuns);
    }

    // The player whose turn it is: name, round, points and picture.
    void currentPlayerShown() {
        BoardDriver d;
        d.setGame({QStringLiteral("Anna"), QStringLiteral("Ben"), QStringLiteral("Cem")}, 3);
        mdl_variable& s = d.state();
        s.aktueller_spieler = 3;
        s.aktuelle_runde = 2;
        s.spieler[3].punkte = QStringLiteral("120");
        QImage picture(185, 305, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(d.folder() + QStringLiteral("/2.jpg")));
        QVERIFY(d.play());
        QCOMPARE(text(d, "lbl_name"), QStringLiteral("Cem"));
        QCOMPARE(text(d, "lbl_rundenzahl"), QStringLiteral("2"));
        QCOMPARE(text(d, "lbl_punkte"), QStringLiteral("120"));
        QVERIFY(!d.child<QLabel>("pct_spielfiguren")->pixmap().isNull());
    }

    // A missing companion picture: the board shows without it and nothing is asked.
    void missingPictureShowsBoard() {
        BoardDriver d;
        QVERIFY(d.play());
        QVERIFY(d.board()->isVisible());
        QVERIFY(d.child<QLabel>("pct_spielfiguren")->pixmap().isNull());
        QVERIFY(d.messages.asked().isEmpty());
    }

    // What a turn's clicks, checks and keys show on the board: the found words, the score, the
    // red solutions, the word field, the cells and the message. The rules behind them are the
    // turn's (unit.turn has every case); these rows cover each control that shows a result.
    void turn_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("pool");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("red");   // the words marked found in the solutions list
        QTest::addColumn<QString>("word");  // txt_ausgabe afterwards
        QTest::addColumn<QString>("path");  // aktuelles_wort afterwards
        QTest::newRow("right word by button") << "c10 c11 c12 B" << 1 << QStringList{"TOR"} << "50"
                                              << "TOR"
                                              << ""
                                              << "";
        QTest::newRow("right word by key P") << "c12 c11 c10 P" << 1 << QStringList{"ROT"} << "50"
                                             << "ROT"
                                             << ""
                                             << "";
        QTest::newRow("same word along two chains")
            << "c10 c11 B c10 c20 B" << 1 << QStringList{"TO", "TO"} << "60"
            << "TO"
            << ""
            << "";
        QTest::newRow("wrong word") << "c10 c21 B" << 2 << QStringList{} << "40"
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("clear key with Shift") << "c10 c11 SL" << 0 << QStringList{} << "40"
                                              << ""
                                              << ""
                                              << "";
        QTest::newRow("other key") << "c10 c11 F5" << 0 << QStringList{} << "40"
                                   << ""
                                   << "TO"
                                   << "10 11 ";
        QTest::newRow("a letter after clicks extends the chain")
            << "c10 c11 Q" << 0 << QStringList{} << "40"
            << ""
            << "TOQ"
            << "10 11 21 ";
        QTest::newRow("reset button") << "c10 c11 R" << 0 << QStringList{} << "40"
                                      << ""
                                      << ""
                                      << "";
        QTest::newRow("take back, refused, earlier cell")
            << "c10 c11 c12 c12 c30 c10" << 0 << QStringList{} << "40"
            << ""
            << "TO"
            << "10 11 ";
    }
    void turn() {
        QFETCH(QString, script);
        QFETCH(int, pool);
        QFETCH(QStringList, found);
        QFETCH(QString, points);
        QFETCH(QString, red);
        QFETCH(QString, word);
        QFETCH(QString, path);
        BoardDriver d;
        d.state().spieler[1].punkte = QStringLiteral("40");
        QVERIFY(d.play());
        runScript(d, script);
        QCOMPARE(poolShown(d), pool);
        QCOMPARE(foundWords(d), found);
        QCOMPARE(text(d, "lbl_punkte"), points);
        QCOMPARE(foundInList(d), red);
        QCOMPARE(text(d, "txt_ausgabe"), word);
        QCOMPARE(d.state().aktuelles_wort, path);
        QCOMPARE(cellsWith(d, CellLook::Selected), path.trimmed());
        // The stored points change only at the end of the turn.
        QCOMPARE(d.state().spieler[1].punkte, QStringLiteral("40"));
        if (pool != 0) {
            QCOMPARE(text(d, "Label1"), QStringLiteral("0"));
            QVERIFY(timerActive(d, "tmr_ereignis"));
        }
    }

    // The board judges words by its solver index alone and holds no rows of the dictionary: with
    // the file gone once the board is loaded, right words, wrong words and the prefix of a word
    // are judged as before.
    void checksWithoutRows_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("pool");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("right word") << "c10 c11 c12 B" << 1 << QStringList{"TOR"};
        QTest::newRow("longer right word") << "c12 c11 c10 c20 B" << 1 << QStringList{"ROTO"};
        QTest::newRow("prefix of a word") << "c12 c11 B" << 2 << QStringList{};
        QTest::newRow("wrong word") << "c10 c21 B" << 2 << QStringList{};
    }
    void checksWithoutRows() {
        QFETCH(QString, script);
        QFETCH(int, pool);
        QFETCH(QStringList, found);
        BoardDriver d;
        QVERIFY(d.play());
        QVERIFY(QFile::remove(d.folder() + QStringLiteral("/deutsch.mdb")));
        runScript(d, script);
        QCOMPARE(poolShown(d), pool);
        QCOMPARE(foundWords(d), found);
    }

    // Shortcuts captured on the settings screen act on the board by their key code alone.
    void capturedShortcuts_data() {
        QTest::addColumn<int>("pruefen");
        QTest::addColumn<int>("loeschen");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("path");  // aktuelles_wort afterwards
        QTest::addColumn<int>("pool");
        QTest::newRow("F1 checks") << 112 << 76 << int(Qt::Key_F1) << 0 << "" << 1;
        QTest::newRow("Ctrl+P checks")
            << 80 << 76 << int(Qt::Key_P) << int(Qt::ControlModifier) << "" << 1;
        QTest::newRow("Shift+1 is the key 1")
            << 80 << 49 << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << "" << 0;
        // P is then a letter like any other, typed after T O; no chain spells TOP.
        QTest::newRow("P after reassignment is typed")
            << 112 << 76 << int(Qt::Key_P) << 0 << "" << 0;
    }
    void capturedShortcuts() {
        QFETCH(int, pruefen);
        QFETCH(int, loeschen);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, path);
        QFETCH(int, pool);
        BoardDriver d;
        d.state().taste_pruefen = pruefen;
        d.state().taste_loeschen = loeschen;
        QVERIFY(d.play());
        d.clickCells(QStringLiteral("10 11"));
        d.key(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(d.state().aktuelles_wort, path);
        QCOMPARE(poolShown(d), pool);
    }

    // Hints around a corner cell, and a refused click across the board's edge.
    void hintsAtTheEdge() {
        BoardDriver d;
        QVERIFY(d.play());
        d.clickCell(19);
        QCOMPARE(cellsWith(d, CellLook::Hint), QStringLiteral("18 28 29"));
        d.clickCell(20);
        QCOMPARE(d.state().aktuelles_wort, QStringLiteral("19 "));
        QCOMPARE(cellsWith(d, CellLook::Hint), QStringLiteral("18 28 29"));
        QCOMPARE(d.cell(28)->letterColour(), QColor(255, 128, 0));
        QCOMPARE(d.cell(19)->letterColour(), QColor(255, 0, 0));
        QCOMPARE(d.cell(19)->backgroundColour(), QColor(64, 64, 64));
        d.clickCell(28);
        QCOMPARE(text(d, "txt_ausgabe"), QStringLiteral("QQ"));
        d.click(QStringLiteral("cmd_pruefe"));
        QCOMPARE(cellsWith(d, CellLook::Hint), QString());
        QCOMPARE(cellsWith(d, CellLook::Selected), QString());
    }

    // A message stays five ticks after its last start.
    void feedbackPeriod() {
        BoardDriver d;
        frm_main* board = d.play();
        QVERIFY(board);
        runScript(d, "c10 c21 B");
        for (int i = 0; i < 3; ++i) board->tick_ereignis();
        QCOMPARE(text(d, "Label1"), QStringLiteral("3"));
        runScript(d, "c10 c11 B");
        QCOMPARE(text(d, "Label1"), QStringLiteral("0"));
        for (int i = 0; i < 4; ++i) board->tick_ereignis();
        QCOMPARE(poolShown(d), 1);
        QCOMPARE(text(d, "Label1"), QStringLiteral("4"));
        board->tick_ereignis();
        QCOMPARE(poolShown(d), 0);
        QCOMPARE(text(d, "Label1"), QStringLiteral("0"));
        QVERIFY(!timerActive(d, "tmr_ereignis"));
    }

    // Time-up on the exact tick: points stored for the player who played, then the advance, the
    // locked board with the solutions, and the next-player caption.
    void timeUp_data() {
        QTest::addColumn<int>("zeitwahl");
        QTest::addColumn<int>("minuten");
        QTest::addColumn<int>("sekunden");
        QTest::addColumn<int>("lastTick");
        QTest::newRow("0:30") << 0 << 0 << 30 << 310;
        QTest::newRow("1:00") << 1 << 0 << 59 << 600;
    }
    void timeUp() {
        QFETCH(int, zeitwahl);
        QFETCH(int, minuten);
        QFETCH(int, sekunden);
        QFETCH(int, lastTick);
        BoardDriver d;
        d.setGame({QStringLiteral("Anna"), QStringLiteral("Ben")}, 2, zeitwahl, minuten, sekunden);
        frm_main* board = d.play();
        QVERIFY(board);
        QVERIFY(
            qFuzzyCompare(d.state().balkenschritt, 7125.0 / (minuten * 60 + sekunden + 1) / 10.0));
        runScript(d, "c10 c11 c12 B c10 c11");
        d.tickClock(10);
        QCOMPARE(text(d, "lbl_sekunden"), QString::number(sekunden - 1));
        const int barWidth = d.widget("lbl_progressbar")->width();
        QCOMPARE(barWidth, qRound((7125.0 - 10 * d.state().balkenschritt) / 15.0));
        d.tickClock(lastTick - 11);
        QVERIFY(!board->zug_beendet());
        QVERIFY(timerActive(d, "tmr_spielzeit"));
        QCOMPARE(text(d, "lbl_minuten"), QStringLiteral("0"));
        QCOMPARE(text(d, "lbl_sekunden"), QStringLiteral("0"));
        d.tickClock(1);
        QVERIFY(board->zug_beendet());
        QVERIFY(!timerActive(d, "tmr_spielzeit"));
        QCOMPARE(d.state().spieler[1].punkte, QStringLiteral("10"));
        QCOMPARE(d.state().aktueller_spieler, 2);
        QCOMPARE(d.state().aktuelle_runde, 1);
        QVERIFY(visible(d, "cmd_nextPlayer"));
        QCOMPARE(text(d, "cmd_nextPlayer"), QStringLiteral("Nächster Spieler: Ben"));
        QVERIFY(visible(d, "ListView1"));
        QVERIFY(!visible(d, "lst_richtigwort"));
        QVERIFY(!visible(d, "cmd_pruefe"));
        QVERIFY(!visible(d, "txt_reset"));
        QVERIFY(!visible(d, "lbl_progressbar"));
        // Resting colours, the word being built kept.
        QCOMPARE(cellsWith(d, CellLook::Free).count(u' ') + 1, 90);
        QCOMPARE(text(d, "txt_ausgabe"), QStringLiteral("TO"));
        QCOMPARE(d.state().aktuelles_wort, QStringLiteral("10 11 "));
        // The locked board ignores cells and keys; further clock ticks change nothing.
        d.clickCell(12);
        runScript(d, "P L");
        QCOMPARE(d.state().aktuelles_wort, QStringLiteral("10 11 "));
        QCOMPARE(d.state().gepruefte_woerter.size(), 2);
        QCOMPARE(text(d, "lbl_punkte"), QStringLiteral("10"));
        d.tickClock(20);
        QCOMPARE(d.state().aktueller_spieler, 2);
    }

    // Two players, two rounds, every turn through the next-player button; the next board is
    // made at the click, or made ahead while the turn is played and taken then.
    void twoPlayersTwoRounds_data() {
        QTest::addColumn<bool>("madeAhead");
        QTest::newRow("board made at the click") << false;
        QTest::newRow("board made ahead") << true;
    }
    void twoPlayersTwoRounds() {
        QFETCH(bool, madeAhead);
        BoardDriver d;
        d.setGame({QStringLiteral("Anna"), QStringLiteral("Ben")}, 2);
        const QStringList scripts{"c10 c11 c12 B", "c10 c11 B c10 c20 B",
                                  "c12 c11 c10 c20 B c10 c11 B c10 c11 c12 B", ""};
        const QStringList names{"Anna", "Ben", "Anna", "Ben"};
        const QStringList captions{"Nächster Spieler: Ben", "Nächster Spieler: Anna",
                                   "Nächster Spieler: Ben", "Zur Siegerehrung"};
        for (int turn = 0; turn < 4; ++turn) {
            frm_main* board = d.play();
            QVERIFY(board);
            if (madeAhead)
                d.game().screens().prepareSpareBoard();
            const QPointer<Screen> spare = d.game().screens().spareBoard();
            if (madeAhead)
                QVERIFY(spare);
            QCOMPARE(text(d, "lbl_name"), names.at(turn));
            QCOMPARE(text(d, "lbl_rundenzahl"), QString::number(turn / 2 + 1));
            QVERIFY(foundWords(d).isEmpty());
            runScript(d, scripts.at(turn));
            d.tickClock(310);
            QVERIFY(board->zug_beendet());
            QCOMPARE(text(d, "cmd_nextPlayer"), captions.at(turn));
            d.click(QStringLiteral("cmd_nextPlayer"));
            QVERIFY(d.board() != board);
            if (madeAhead && turn < 3)
                QCOMPARE(d.board(), spare.data());
            d.flush();
            // The lists of the turn are empty again.
            QCOMPARE(d.state().gepruefte_woerter, QStringList{QString()});
            QCOMPARE(d.state().aktuelles_wort, QString());
        }
        QCOMPARE(d.state().spieler[1].punkte, QStringLiteral("40"));
        QCOMPARE(d.state().spieler[2].punkte, QStringLiteral("20"));
        QCOMPARE(d.state().aktuelle_runde, 3);
        QVERIFY(!d.board());
        QVERIFY(d.game().screens().find(ScreenId::frm_sieger));
        QVERIFY(d.state().spiel_beendet);
    }

    // Freeplay: the first click shows the solutions without storing points; the second asks;
    // No leaves everything as it was, Yes returns to the menu with empty turn lists.
    void freeplayEnd() {
        BoardDriver d;
        d.setGame({QStringLiteral("Anna")}, 1, 6);
        d.state().spieler[1].punkte = QStringLiteral("70");
        frm_main* board = d.play();
        QVERIFY(board);
        QVERIFY(!timerActive(d, "tmr_spielzeit"));
        runScript(d, "c10 c11 c12 B");
        QCOMPARE(text(d, "lbl_punkte"), QStringLiteral("80"));

        const QRect clicked = d.widget("cmd_sende")->geometry();
        d.click(QStringLiteral("cmd_sende"));
        QVERIFY(d.messages.asked().isEmpty());
        QVERIFY(board->zug_beendet());
        QVERIFY(visible(d, "ListView1"));
        QVERIFY(!visible(d, "cmd_nextPlayer"));
        QVERIFY(visible(d, "cmd_sende"));
        // The solutions panel takes the column; "Freeplay beenden" stands below it where it
        // was clicked, so the second click lands on it too.
        QVERIFY(d.widget("cmd_sende")->y() > d.widget("ListView1")->geometry().bottom());
        QCOMPARE(d.widget("cmd_sende")->geometry(), clicked);
        QCOMPARE(d.state().freeplay_klicks, 1);
        QCOMPARE(d.state().spieler[1].punkte, QStringLiteral("70"));
        QCOMPARE(d.state().aktueller_spieler, 1);
        QCOMPARE(d.state().aktuelle_runde, 1);

        for (int no = 1; no <= 2; ++no) {
            d.messages.answerNext(MsgAnswer::No);
            d.click(QStringLiteral("cmd_sende"));
            QCOMPARE(d.messages.asked().size(), no);
            QCOMPARE(d.board(), board);
            QCOMPARE(d.state().loesungen_anzahl(), 5);
        }
        const MsgRequest& asked = d.messages.last();
        QCOMPARE(asked.title, QStringLiteral("Freeplay beenden"));
        QCOMPARE(asked.text, QStringLiteral("Wollen Sie das Freeplay-Spiel wirklich beenden und "
                                            "zum Hauptmenü zurückkehren?"));
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        QCOMPARE(asked.icon, MsgIcon::None);

        d.messages.answerNext(MsgAnswer::Yes);
        d.click(QStringLiteral("cmd_sende"));
        QVERIFY(!d.board());
        QVERIFY(d.game().screens().find(ScreenId::frm_anleitung)->isVisible());
        QCOMPARE(d.state().loesungen, QStringList{QString()});
        QCOMPARE(d.state().gepruefte_woerter, QStringList{QString()});
        QCOMPARE(d.state().loesungen_anzahl(), 0);
        QCOMPARE(d.state().aktuelles_wort, QString());
        QCOMPARE(d.state().spieler[1].punkte, QStringLiteral("70"));
    }

    // A solution is drawn cell by cell; a new press restarts on a cleared board.
    void reveal() {
        BoardDriver d;
        frm_main* board = d.play();
        QVERIFY(board);
        d.tickClock(310);
        QVERIFY(visible(d, "ListView1"));
        pressSolution(d, QStringLiteral("ROTO"));  // 12 11 10 20
        QCOMPARE(solutionsView(d)->currentIndex().row(), 1);
        QVERIFY(timerActive(d, "tmr_anzeigen"));
        QCOMPARE(cellsWith(d, CellLook::Selected), QString());
        const QStringList expected{"12", "11 12", "10 11 12", "10 11 12 20"};
        for (const QString& cells : expected) {
            board->tick_anzeigen();
            QCOMPARE(cellsWith(d, CellLook::Selected), cells);
        }
        QCOMPARE(d.cell(20)->letterColour(), QColor(255, 0, 0));
        QCOMPARE(d.cell(20)->backgroundColour(), QColor(64, 64, 64));
        board->tick_anzeigen();
        QVERIFY(!timerActive(d, "tmr_anzeigen"));
        QCOMPARE(cellsWith(d, CellLook::Selected), QStringLiteral("10 11 12 20"));

        pressSolution(d, QStringLiteral("ROT"));  // 12 11 10
        board->tick_anzeigen();
        pressSolution(d, QStringLiteral("TO"), Qt::RightButton);  // first chain 10 11, any button
        QCOMPARE(cellsWith(d, CellLook::Selected), QString());
        board->tick_anzeigen();
        board->tick_anzeigen();
        QCOMPARE(cellsWith(d, CellLook::Selected), QStringLiteral("10 11"));
        // The same word again: its next chain, then the first again.
        for (const char* cells : {"10 20", "10 11"}) {
            pressSolution(d, QStringLiteral("TO"));
            QCOMPARE(cellsWith(d, CellLook::Selected), QString());
            board->tick_anzeigen();
            board->tick_anzeigen();
            QCOMPARE(cellsWith(d, CellLook::Selected), QLatin1String(cells));
        }

        // A press below the last item changes nothing.
        SolutionsView* view = solutionsView(d);
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(10, view->viewport()->height() - 3));
        QCOMPARE(view->currentIndex().row(), 2);
        QCOMPARE(cellsWith(d, CellLook::Selected), QStringLiteral("10 11"));
    }

    // The remaining time beside the bar as the turn reports it: white, red from 0:05, gone with
    // the bar at time-up; never in "Freeplay!" mode.
    void countdown() {
        BoardDriver d;
        QVERIFY(d.play());
        auto* label = d.child<QLabel>("lbl_restzeit");
        auto colour = [label] { return label->palette().color(QPalette::WindowText); };
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("0:30"));
        QCOMPARE(colour(), QColor(255, 255, 255));
        d.tickClock(240);
        QCOMPARE(label->text(), QStringLiteral("0:06"));
        QCOMPARE(colour(), QColor(255, 255, 255));
        d.tickClock(10);
        QCOMPARE(label->text(), QStringLiteral("0:05"));
        QCOMPARE(colour(), QColor(255, 0, 0));
        d.tickClock(60);
        QVERIFY(d.board()->zug_beendet());
        QVERIFY(!label->isVisible());

        BoardDriver freeplay;
        freeplay.setGame({QStringLiteral("Anna")}, 1, 6);
        QVERIFY(freeplay.play());
        QVERIFY(!freeplay.widget("lbl_restzeit")->isVisible());
    }

    // After the turn the right column is the solutions panel: the count of the player's words,
    // the search box (typed keys reach it), the order button, the list, and the buttons below
    // it; the board's number stands under the board.
    void solutionsPanel() {
        BoardDriver d;
        QVERIFY(d.play());
        runScript(d, "c12 c11 c10 B c10 c11 B c10 c20 B");  // ROT, TO twice
        d.tickClock(310);
        QVERIFY(visible(d, "lbl_gefunden"));
        QCOMPARE(text(d, "lbl_gefunden"), QStringLiteral("Gefunden: 2 von 4 Wörtern"));
        QCOMPARE(foundInList(d), QStringLiteral("ROT TO"));
        QVERIFY(!visible(d, "txt_ausgabe"));
        QVERIFY(visible(d, "lbl_brettnr"));
        QCOMPARE(text(d, "lbl_brettnr"), QStringLiteral("Brett-Nr. %1").arg(d.state().boardNumber));
        QWidget* list = d.widget("ListView1");
        for (const char* below : {"cmd_nextPlayer", "cmd_arbeitsblatt", "lbl_beenden"}) {
            QVERIFY2(visible(d, below), below);
            QVERIFY2(d.widget(below)->y() > list->geometry().bottom(), below);
        }

        auto* search = d.child<QLineEdit>("txt_suche");
        QVERIFY(search->isVisible());
        QTest::keyClicks(search, QStringLiteral("tO"));
        QCOMPARE(search->text(), QStringLiteral("tO"));
        QCOMPARE(solutionWords(d), (QStringList{"ROTO", "TO", "TOR"}));
        search->clear();
        QCOMPARE(solutionWords(d).size(), 4);

        QCOMPARE(text(d, "cmd_sortierung"), QStringLiteral("Längste zuerst"));
        d.click(QStringLiteral("cmd_sortierung"));
        QCOMPARE(solutionWords(d), (QStringList{"ROTO", "ROT", "TOR", "TO"}));
        QCOMPARE(text(d, "cmd_sortierung"), QStringLiteral("Alphabetisch"));
        QCOMPARE(foundInList(d), QStringLiteral("ROT TO"));
        d.click(QStringLiteral("cmd_sortierung"));
        QCOMPARE(solutionWords(d), (QStringList{"ROT", "ROTO", "TO", "TOR"}));
    }

    // "Arbeitsblatt drucken" prints the board's worksheet where the print dialog says: the PDF
    // holds the letters and every word; a cancelled dialog prints nothing; a printer that fails
    // is reported.
    void printWorksheet() {
        QTemporaryDir dir;
        BoardDriver d;
        QVERIFY(d.play());
        QVERIFY(!visible(d, "cmd_arbeitsblatt"));
        d.tickClock(310);
        QVERIFY(visible(d, "cmd_arbeitsblatt"));

        const QString file = dir.filePath(QStringLiteral("blatt.pdf"));
        d.printing.pdfFile = file;
        d.click(QStringLiteral("cmd_arbeitsblatt"));
        QCOMPARE(
            d.printing.asked,
            QStringList{
                QStringLiteral("Pelunar Arbeitsblatt Brett-Nr. %1").arg(d.state().boardNumber)});
        QVERIFY(d.messages.asked().isEmpty());
        const PdfText read = readPdf(file);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        const QStringList tokens = wordsOf(read.text);
        for (const QString& word : BoardDriver::kWords()) {
            if (word != QLatin1String("ZEBRA"))
                QVERIFY2(tokens.contains(word), qPrintable(word));
        }
        QVERIFY(!tokens.contains(QStringLiteral("ZEBRA")));
        QString error;
        QCOMPARE(worksheetLetters(file, error), BoardDriver::kBoard);

        d.printing.pdfFile.clear();
        d.click(QStringLiteral("cmd_arbeitsblatt"));
        QCOMPARE(d.printing.asked.size(), 2);
        QVERIFY(d.messages.asked().isEmpty());

        d.printing.pdfFile = dir.filePath(QStringLiteral("missing/folder/blatt.pdf"));
        d.click(QStringLiteral("cmd_arbeitsblatt"));
        QCOMPARE(d.messages.asked().size(), 1);
        QCOMPARE(d.messages.last().title, QStringLiteral("Arbeitsblatt drucken"));
    }

    // A take-back click that follows the last click on the same cell within the double-click
    // interval counts: the pupil scores the shorter word, as the hint promises.
    void quickTakeBack() {
        BoardDriver d;
        QVERIFY(d.play());
        d.clickCells(QStringLiteral("10 11 12"));
        QCOMPARE(d.state().aktuelles_wort, QStringLiteral("10 11 12 "));
        // What a quick second click delivers: a double-click event and its release.
        QTest::mouseDClick(d.cell(12), Qt::LeftButton);
        QTest::mouseRelease(d.cell(12), Qt::LeftButton);
        QCOMPARE(d.state().aktuelles_wort, QStringLiteral("10 11 "));
        d.click(QStringLiteral("cmd_pruefe"));
        QCOMPARE(d.child<QListWidget>(QStringLiteral("lst_richtigwort"))->count(), 1);
        QCOMPARE(d.child<QListWidget>(QStringLiteral("lst_richtigwort"))->item(0)->text(),
                 QStringLiteral("TO"));
    }

    // "Arbeitsblatt drucken" offers the whole sheet (the teacher's, preselected) and the board
    // alone (the pupils'); either goes to a printer or whole into a PDF file, and a PDF file
    // that cannot be written is reported and left as it was.
    void printWorksheetChoices_data() {
        QTest::addColumn<int>("content");
        QTest::addColumn<bool>("viaPrinter");
        QTest::addColumn<int>("pages");
        QTest::newRow("whole sheet into a file") << 0 << false << 2;
        QTest::newRow("board only into a file") << 1 << false << 1;
        QTest::newRow("whole sheet on a printer") << 0 << true << 2;
        QTest::newRow("board only on a printer") << 1 << true << 1;
    }
    void printWorksheetChoices() {
        QFETCH(int, content);
        QFETCH(bool, viaPrinter);
        QFETCH(int, pages);
        QTemporaryDir dir;
        BoardDriver d;
        QVERIFY(d.play());
        d.tickClock(310);
        const QString file = dir.filePath(QStringLiteral("blatt.pdf"));
        d.printing.pdfFile = file;
        d.printing.content = content;
        d.printing.viaPrinter = viaPrinter;
        d.click(QStringLiteral("cmd_arbeitsblatt"));
        QCOMPARE(d.printing.offered.size(), 1);
        QCOMPARE(d.printing.offered.first(),
                 (QStringList{QStringLiteral("Ganzes Arbeitsblatt (für die Lehrkraft)"),
                              QStringLiteral("Nur das Brett (für die Schüler)")}));
        QVERIFY(d.messages.asked().isEmpty());
        const PdfText read = readPdf(file);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.text.count(u'\f'), pages);
        QCOMPARE(read.text.contains(QStringLiteral("Lösungen")), pages > 1);
        QVERIFY(read.text.contains(QStringLiteral("Ä = AE, Ö = OE, Ü = UE, ß = SS")));
        QString error;
        QCOMPARE(worksheetLetters(file, error), BoardDriver::kBoard);

        // Into the device that is always full: told, and nothing is written.
        d.printing.pdfFile = QStringLiteral("/dev/full");
        d.printing.viaPrinter = false;
        d.click(QStringLiteral("cmd_arbeitsblatt"));
        QCOMPARE(d.messages.asked().size(), 1);
        QCOMPARE(d.messages.last().title, QStringLiteral("Arbeitsblatt drucken"));
        QVERIFY2(d.messages.last().text.contains(QStringLiteral("/dev/full")),
                 qPrintable(d.messages.last().text));
        QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
    }

    // Quitting from the board: No keeps everything (the clock runs on), Yes ends the program.
    void quit() {
        BoardDriver d;
        frm_main* board = d.play();
        QVERIFY(board);
        runScript(d, "c10 c11");
        d.tickClock(5);
        d.messages.answerNext(MsgAnswer::No);
        d.click(QStringLiteral("lbl_beenden"));
        const MsgRequest& asked = d.messages.last();
        QCOMPARE(asked.title, QStringLiteral("Spiel beenden"));
#ifdef Q_OS_WIN
        QCOMPARE(asked.text, QStringLiteral("Wollen Sie das Spiel komplett beenden und zu Windows "
                                            "zurückkehren?"));
#else
        QCOMPARE(asked.text, QStringLiteral("Wollen Sie das Spiel komplett beenden und zum Desktop "
                                            "zurückkehren?"));
#endif
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        QCOMPARE(asked.icon, MsgIcon::None);
        QCOMPARE(asked.defaultButton, MsgAnswer::No);
        QCOMPARE(d.board(), board);
        QCOMPARE(d.state().aktuelles_wort, QStringLiteral("10 11 "));
        QVERIFY(timerActive(d, "tmr_spielzeit"));
        QVERIFY(!d.game().screens().quitRequested());

        // The window's close button asks the same question.
        d.messages.answerNext(MsgAnswer::No);
        board->close();
        QCOMPARE(d.messages.asked().size(), 2);
        QCOMPARE(d.messages.last().title, QStringLiteral("Spiel beenden"));
        QCOMPARE(d.board(), board);
        QVERIFY(!d.game().screens().quitRequested());

        // Return out of habit takes the default answer: the game goes on.
        d.click(QStringLiteral("lbl_beenden"));
        QCOMPARE(d.messages.asked().size(), 3);
        QCOMPARE(d.board(), board);
        QVERIFY(!d.game().screens().quitRequested());

        d.messages.answerNext(MsgAnswer::Yes);
        d.click(QStringLiteral("lbl_beenden"));
        QVERIFY(d.game().screens().quitRequested());
        QVERIFY(!d.board());
    }

    // The label-buttons turn red under the pointer and white over the background.
    void hover() {
        BoardDriver d;
        QVERIFY(d.play());
        auto* check = d.child<LabelButton>("cmd_pruefe");
        auto* reset = d.child<LabelButton>("txt_reset");
        QCOMPARE(check->textColour(), QColor(212, 208, 200));
        moveOver(check, check->rect().center());
        moveOver(reset, reset->rect().center());
        QCOMPARE(check->textColour(), QColor(255, 0, 0));
        QCOMPARE(reset->textColour(), QColor(255, 0, 0));
        // Crossing the letter cells is not crossing the background.
        moveOver(d.cell(45), QPoint(5, 5));
        QCOMPARE(check->textColour(), QColor(255, 0, 0));
        moveOver(d.board(), QPoint(5, 700));
        QCOMPARE(check->textColour(), QColor(255, 255, 255));
        QCOMPARE(reset->textColour(), QColor(255, 255, 255));
    }

    // A dictionary that cannot be opened: a message, back to the menu, the game left as it was.
    void dictionaryMissing_data() {
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QByteArray>("content");  // empty: no file
        QTest::newRow("no deutsch.mdb") << "deutsch" << QByteArray();
        QTest::newRow("no english.mdb") << "english" << QByteArray();
        QTest::newRow("not a database") << "deutsch" << QByteArray("this is not a database file");
    }
    void dictionaryMissing() {
        QFETCH(QString, sprache);
        QFETCH(QByteArray, content);
        BoardDriver d({}, sprache, false);
        if (!content.isEmpty()) {
            QFile file(d.folder() + QLatin1Char('/') + sprache + QStringLiteral(".mdb"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        d.setGame({QStringLiteral("Anna"), QStringLiteral("Ben")}, 2);
        d.state().aktueller_spieler = 2;
        d.state().spieler[2].punkte = QStringLiteral("30");
        ScreenOwner& screens = d.game().screens();
        screens.hide(ScreenId::frm_anleitung);
        d.load();
        QVERIFY(!d.board());
        QVERIFY(!screens.find(ScreenId::frm_lade));
        QCOMPARE(d.messages.asked().size(), 1);
        QVERIFY(d.messages.last().text.contains(sprache + QStringLiteral(".mdb")));
        QCOMPARE(d.messages.last().buttons, MsgButtons::Ok);
        QVERIFY(screens.find(ScreenId::frm_anleitung)->isVisible());
        QCOMPARE(d.state().aktueller_spieler, 2);
        QCOMPARE(d.state().spieler[2].punkte, QStringLiteral("30"));
        d.flush();
    }
};

QTEST_MAIN(BoardTest)
#include "test_board.moc"
