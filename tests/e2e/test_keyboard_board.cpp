#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include "game/feedback.h"
#include "game/frm_main.h"
#include "game/letter_cell_widget.h"
#include "state/mdl_variable.h"
#include "support/board_driver.h"

namespace {

// Rows of ten from cell 10; Q fills the rest.
//   10..14 G R U E N      30..34 M A S S E      50..52 T O T      61 O      90..92 O E L
const QString kBoard =
    QStringLiteral("GRUENQQQQQ") + QStringLiteral("QQQQQQQQQQ") + QStringLiteral("MASSEQQQQQ") +
    QStringLiteral("QQQQQQQQQQ") + QStringLiteral("TOTQQQQQQQ") + QStringLiteral("QOQQQQQQQQ") +
    QStringLiteral("QQQQQQQQQQ") + QStringLiteral("QQQQQQQQQQ") + QStringLiteral("OELQQQQQQQ");
const QStringList kWords{"GRUEN", "MASSE", "OEL", "TO", "TOT"};

QStringList foundWords(BoardDriver& d) {
    QStringList words;
    auto* list = d.child<QListWidget>(QStringLiteral("lst_richtigwort"));
    for (int i = 0; list && i < list->count(); ++i) words.append(list->item(i)->text());
    return words;
}

int poolShown(BoardDriver& d) {
    const QString message = d.child<QLabel>(QStringLiteral("lbl_ereignis"))->text();
    for (int art = 1; art <= 3; ++art) {
        if (feedback::pool(art).contains(message))
            return art;
    }
    return message.isEmpty() ? 0 : -1;
}

// Presses keys as a keyboard does: each goes to the widget that has the focus (the board when
// nothing inside it has). Keys: any character types itself; "⏎" Return, "⌫" Backspace, "⇥" Tab,
// "⎋" Escape, "←→↑↓" the arrows, "␣" Space. Returns the number of keys pressed.
int pressKeys(frm_main* board, const QString& keys) {
    int pressed = 0;
    for (QChar c : keys) {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != board)
            target = board;
        static const QHash<QChar, Qt::Key> named{
            {u'⏎', Qt::Key_Return}, {u'⌫', Qt::Key_Backspace}, {u'⇥', Qt::Key_Tab},
            {u'⎋', Qt::Key_Escape}, {u'←', Qt::Key_Left},      {u'→', Qt::Key_Right},
            {u'↑', Qt::Key_Up},     {u'↓', Qt::Key_Down},      {u'␣', Qt::Key_Space}};
        if (named.contains(c)) {
            QTest::keyClick(target, named.value(c));
        } else {
            // What a German keyboard sends for the letter: its key and its text.
            const QChar upper = c.toUpper();
            const Qt::Key key =
                upper.unicode() < 0x100 ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, target, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, key, QString(c), Qt::NoModifier);
        }
        ++pressed;
    }
    return pressed;
}

}  // namespace

// The board played with the keyboard alone: typed words, the chain choice, the cell cursor and
// the word field's look, through real key events.
class KeyboardBoardTest : public QObject {
    Q_OBJECT
  private slots:
    void typedTurn_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<int>("pool");
        QTest::addColumn<QString>("word");  // the word field afterwards
        QTest::addColumn<QString>("path");  // aktuelles_wort afterwards
        QTest::newRow("umlaut typed") << "grün⏎" << QStringList{"GRUEN"} << 1 << ""
                                      << "";
        QTest::newRow("umlaut spelt out") << "gruen⏎" << QStringList{"GRUEN"} << 1 << ""
                                          << "";
        QTest::newRow("ß") << "maße⏎" << QStringList{"MASSE"} << 1 << ""
                           << "";
        QTest::newRow("Ö, corrected by Backspace") << "öx⌫l⏎" << QStringList{"OEL"} << 1 << ""
                                                   << "";
        QTest::newRow("two chains by Tab") << "tot⏎to⇥t⏎" << QStringList{"TOT", "TOT"} << 1 << ""
                                           << "";
        QTest::newRow("same chain again is a repeat") << "tot⏎tot⏎" << QStringList{"TOT"} << 3 << ""
                                                      << "";
        QTest::newRow("not on the board, Return keeps it") << "grx⏎" << QStringList{} << 0 << "GRX"
                                                           << "";
        QTest::newRow("Escape clears") << "gr⎋" << QStringList{} << 0 << ""
                                       << "";
        QTest::newRow("cursor and Space") << "→␣→␣→␣→␣→␣⏎" << QStringList{"GRUEN"} << 1 << ""
                                          << "";
        QTest::newRow("cursor stops at the edge, Space takes back")
            << "↑←␣↓␣␣" << QStringList{} << 0 << "G"
            << "10 ";
        QTest::newRow("cursor then typing extends the chain")
            << "→␣→␣ün⏎" << QStringList{"GRUEN"} << 1 << ""
            << "";
    }
    void typedTurn() {
        QFETCH(QString, keys);
        QFETCH(QStringList, found);
        QFETCH(int, pool);
        QFETCH(QString, word);
        QFETCH(QString, path);
        BoardDriver d(kWords);
        frm_main* board = d.play(kBoard);
        QVERIFY(board);
        pressKeys(board, keys);
        QCOMPARE(foundWords(d), found);
        QCOMPARE(poolShown(d), pool);
        QCOMPARE(d.child<QLineEdit>(QStringLiteral("txt_ausgabe"))->text(), word);
        QCOMPARE(d.state().aktuelles_wort, path);
        QCOMPARE(d.child<QLabel>(QStringLiteral("lbl_punkte"))->text(),
                 QString::number(10 * found.size()));
    }

    // Letters no chain spells: grey in the word field, nothing selected, no sound and no message;
    // back on the board the field is white again.
    void notOnTheBoardIsGentle() {
        BoardDriver d(kWords);
        frm_main* board = d.play(kBoard);
        QVERIFY(board);
        const int sounds = d.sound.played.size();
        auto* field = d.child<QLineEdit>(QStringLiteral("txt_ausgabe"));
        pressKeys(board, QStringLiteral("grx"));
        QCOMPARE(field->palette().color(QPalette::Text), board_colours::kNotOnBoard);
        QCOMPARE(field->accessibleDescription(), QStringLiteral("Nicht auf dem Brett"));
        QCOMPARE(d.state().aktuelles_wort, QString());
        QCOMPARE(poolShown(d), 0);
        QCOMPARE(d.sound.played.size(), sounds);
        pressKeys(board, QStringLiteral("⌫"));
        QCOMPARE(field->text(), QStringLiteral("GR"));
        QCOMPARE(field->palette().color(QPalette::Text), QColor(255, 255, 255));
        QCOMPARE(d.state().aktuelles_wort, QStringLiteral("10 11 "));
    }

    // The cursor is drawn on exactly one cell once the keyboard moved it, on none before.
    void cursorIsVisible() {
        BoardDriver d(kWords);
        frm_main* board = d.play(kBoard);
        QVERIFY(board);
        auto marked = [&] {
            QStringList cells;
            for (int cell = 10; cell <= 99; ++cell) {
                if (d.cell(cell)->cursorMark())
                    cells.append(QString::number(cell));
            }
            return cells.join(u' ');
        };
        QCOMPARE(marked(), QString());
        QCOMPARE(board->cellCursor(), -1);
        pressKeys(board, QStringLiteral("↓"));
        QCOMPARE(marked(), QStringLiteral("10"));
        pressKeys(board, QStringLiteral("↓→→"));
        QCOMPARE(marked(), QStringLiteral("22"));
        QCOMPARE(board->cellCursor(), 22);
    }

    // A screen reader hears the last ten seconds: the countdown's name says the seconds left
    // from ten on (a change of name is announced), and nothing before.
    void countdownAnnouncesTheLastTenSeconds_data() {
        QTest::addColumn<int>("ticks");  // tenths of a second of a 0:30 turn
        QTest::addColumn<QString>("name");
        QTest::newRow("at the start") << 0 << "Restzeit";
        QTest::newRow("11 seconds left") << 190 << "Restzeit";
        QTest::newRow("10 seconds left") << 200 << "Restzeit: noch 10 Sekunden";
        QTest::newRow("2 seconds left") << 280 << "Restzeit: noch 2 Sekunden";
        QTest::newRow("1 second left") << 290 << "Restzeit: noch 1 Sekunde";
        QTest::newRow("time up") << 310 << "Restzeit: die Zeit ist um";
    }
    void countdownAnnouncesTheLastTenSeconds() {
        QFETCH(int, ticks);
        QFETCH(QString, name);
        BoardDriver d(kWords);
        d.setGame({QStringLiteral("Anna")}, 1, 0, 0, 30);
        frm_main* board = d.play(kBoard);
        QVERIFY(board);
        // Qt tells a screen reader of every change of an accessible name; the changes are what it
        // hears (the offscreen test platform has no screen reader to record them).
        auto* countdown = d.widget(QStringLiteral("lbl_restzeit"));
        auto current = [&] {
            return QAccessible::queryAccessibleInterface(countdown)->text(QAccessible::Name);
        };
        QStringList heard;
        QString before = current();
        for (int tick = 0; tick < ticks; ++tick) {
            d.tickClock(1);
            if (current() != before)
                heard.append(before = current());
        }
        QCOMPARE(current(), name);
        // One announcement per second of the last ten, and one at time-up.
        const int announced = qBound(0, ticks / 10 - 19, 11);
        QCOMPARE(heard.size(), announced);
    }

    // A cell is read by row, column and letter; a selected one is checked, a hinted one says so.
    void cellsAsAScreenReaderReadsThem() {
        BoardDriver d(kWords);
        frm_main* board = d.play(kBoard);
        QVERIFY(board);
        pressKeys(board, QStringLiteral("gr"));
        auto read = [&](int cell) { return QAccessible::queryAccessibleInterface(d.cell(cell)); };
        QCOMPARE(read(11)->text(QAccessible::Name), QStringLiteral("Zeile 1, Spalte 2: R"));
        QCOMPARE(read(11)->text(QAccessible::Description), QStringLiteral("ausgewählt"));
        QVERIFY(read(11)->state().checked);
        QCOMPARE(read(22)->text(QAccessible::Description),
                 QStringLiteral("kann als Nächstes gewählt werden"));
        QVERIFY(!read(22)->state().checked);
        QCOMPARE(read(99)->text(QAccessible::Name), QStringLiteral("Zeile 9, Spalte 10: Q"));
        // The press action selects as a click does.
        read(12)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(d.state().aktuelles_wort, QStringLiteral("10 11 12 "));
    }
};

QTEST_MAIN(KeyboardBoardTest)
#include "test_keyboard_board.moc"
