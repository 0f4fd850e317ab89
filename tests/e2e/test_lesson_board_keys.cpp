// The pupil's screen in a class lesson, mostly played by the keyboard, over the in-memory broker.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>

#include "classgame/frm_schueler.h"
#include "game/letter_cell_widget.h"
#include "lesson/lesson_client.h"
#include "lesson/lesson_network.h"
#include "support/lesson_driver.h"

namespace {

// Presses keys on the pupil's screen as a keyboard does: each goes to the control that has the
// focus (the screen when none has). "{N}" types the letter of cell N; "⏎" Return, "⌫" Backspace,
// "⇥" Tab, "⎋" Escape, "←→↑↓" the arrows, "␣" Space; any other character types itself.
void pressKeys(frm_schueler* screen, QString keys) {
    const board::Letters letters = LessonDriver::letters();
    static const QRegularExpression cell(QStringLiteral("\\{(\\d\\d)\\}"));
    for (QRegularExpressionMatch m = cell.match(keys); m.hasMatch(); m = cell.match(keys))
        keys.replace(m.capturedStart(), m.capturedLength(),
                     QString(QLatin1Char(letters[std::size_t(m.captured(1).toInt())])));
    static const QHash<QChar, Qt::Key> named{
        {u'⏎', Qt::Key_Return}, {u'⌫', Qt::Key_Backspace}, {u'⇥', Qt::Key_Tab},
        {u'⎋', Qt::Key_Escape}, {u'←', Qt::Key_Left},      {u'→', Qt::Key_Right},
        {u'↑', Qt::Key_Up},     {u'↓', Qt::Key_Down},      {u'␣', Qt::Key_Space}};
    for (QChar c : keys) {
        QWidget* target = screen->focusWidget();
        if (!target || !target->isVisible())
            target = screen;
        if (named.contains(c)) {
            QTest::keyClick(target, named.value(c));
            continue;
        }
        const QChar upper = c.toUpper();
        const Qt::Key key = upper.unicode() < 0x100 ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, target, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, key, QString(c), Qt::NoModifier);
    }
}

// A letter the lesson's board does not hold.
QChar letterNotOnBoard() {
    const board::Letters letters = LessonDriver::letters();
    for (char c = 'Z'; c >= 'A'; --c) {
        if (std::find(letters.begin() + board::kFirstCell, letters.end(), c) == letters.end())
            return QLatin1Char(c);
    }
    return QChar();
}

// True when path is a chain of neighbouring cells, none twice, that spells word on the board.
bool spells(const QString& path, const QString& word) {
    const board::Letters letters = LessonDriver::letters();
    const std::vector<int> cells = board::splitPath(path);
    QString spelt;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0 && !board::areNeighbours(cells[i - 1], cells[i]))
            return false;
        if (std::count(cells.begin(), cells.end(), cells[i]) > 1)
            return false;
        spelt += QLatin1Char(letters[std::size_t(cells[i])]);
    }
    return spelt == word;
}

}  // namespace

class LessonBoardKeysTest : public QObject {
    Q_OBJECT
  private slots:
    // Guards against the pupil's board losing the keys the hot-seat board has: typed words,
    // Backspace, Escape, the shortcut keys and the cell cursor reach the teacher's computer as
    // the chain they select.
    void keysOnThePupilsBoard_data();
    void keysOnThePupilsBoard();
    // Tab chooses another chain that spells the typed letters; a typed text no chain spells is
    // shown grey and sends nothing.
    void typedChainsAndOffBoardText();
    // Guards against the pupil's own words drowning among the board's solutions after a turn.
    void ownWordsFirst();
    // Each turn's board comes with the board's sound once: not again while it is played, nor
    // on the results.
    void soundWithEachBoard();
    // Guards against Return in the join's fields doing nothing, and against a refused join
    // leaving the cursor away from the field at fault.
    void returnInTheJoin_data();
    void returnInTheJoin();
};

void LessonBoardKeysTest::keysOnThePupilsBoard_data() {
    QTest::addColumn<QString>("keys");
    // The words judged, in order ("{N}": the letter of cell N), and patterns of their paths
    // where the keys fix them.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("typed word, Return")
        << "{10}{11}{12}⏎" << QStringList{"{10}{11}{12}"} << QStringList{};
    QTest::newRow("Backspace takes back a typed letter")
        << "{10}{11}{12}{13}⌫⏎" << QStringList{"{10}{11}{12}"} << QStringList{};
    QTest::newRow("digits are not typed")
        << "{10}1{11}⏎" << QStringList{"{10}{11}"} << QStringList{};
    QTest::newRow("Escape clears") << "{10}{11}⎋⏎" << QStringList{} << QStringList{};
    QTest::newRow("two words") << "{10}{11}⏎{30}{31}{32}⏎"
                               << QStringList{"{10}{11}", "{30}{31}{32}"} << QStringList{};
    QTest::newRow("cell cursor and Space")
        << "→→␣→␣⏎" << QStringList{"{11}{12}"} << QStringList{"11 12 "};
    QTest::newRow("cursor stops at the edge")
        << "←←␣↑↓␣⏎" << QStringList{"{10}{20}"} << QStringList{"10 20 "};
    QTest::newRow("Backspace takes back a cursor cell")
        << "→␣→␣⌫⏎" << QStringList{"{10}"} << QStringList{"10 "};
    QTest::newRow("check key P on a chosen chain")
        << "→␣→␣p" << QStringList{"{10}{11}"} << QStringList{"10 11 "};
    QTest::newRow("clear key L on a chosen chain") << "→␣→␣l⏎" << QStringList{} << QStringList{};
    QTest::newRow("a letter typed after the cursor's cell extends its chain")
        << "→␣{11}⏎" << QStringList{"{10}{11}"} << QStringList{"10 \\d\\d "};
    QTest::newRow("Return with nothing chosen sends nothing")
        << "⏎⏎" << QStringList{} << QStringList{};
}

void LessonBoardKeysTest::keysOnThePupilsBoard() {
    QFETCH(QString, keys);
    QFETCH(QStringList, words);
    QFETCH(QStringList, paths);
    LessonDriver s;
    s.toBoard();
    frm_schueler* board = s.schueler();
    QVERIFY(board);
    QVERIFY(s.pupil.child<LetterCell>(ScreenId::frm_schueler, "cmd_1_10")->isVisible());
    pressKeys(board, keys);
    s.tick();
    const QStringList judged = s.judgedPaths();
    const board::Letters letters = LessonDriver::letters();
    QCOMPARE(judged.size(), words.size());
    for (int i = 0; i < words.size(); ++i) {
        QString word = words[i];
        for (int cell = 10; cell <= 99; ++cell)
            word.replace(QStringLiteral("{%1}").arg(cell), QString(QLatin1Char(letters[cell])));
        QVERIFY2(spells(judged[i], word), qPrintable(judged[i] + QStringLiteral(" for ") + word));
        if (i < paths.size()) {
            const QRegularExpression pattern(QRegularExpression::anchoredPattern(paths[i]));
            QVERIFY2(pattern.match(judged[i]).hasMatch(), qPrintable(judged[i]));
        }
    }
}

void LessonBoardKeysTest::typedChainsAndOffBoardText() {
    LessonDriver s;
    s.toBoard();
    frm_schueler* board = s.schueler();
    QVERIFY(board);
    const ScreenId P = ScreenId::frm_schueler;
    const board::Letters letters = LessonDriver::letters();
    const auto selectedCells = [&] {
        QList<int> cells;
        for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell) {
            if (s.pupil.child<LetterCell>(P, QStringLiteral("cmd_1_%1").arg(cell))->look() ==
                CellLook::Selected)
                cells << cell;
        }
        return cells;
    };
    // The board's most frequent letter stands in several cells: Tab moves to another of them.
    char common = 'A';
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (std::count(letters.begin() + 10, letters.end(), c) >
            std::count(letters.begin() + 10, letters.end(), common))
            common = c;
    }
    QVERIFY(std::count(letters.begin() + 10, letters.end(), common) >= 2);
    pressKeys(board, QString(QLatin1Char(common)));
    const QList<int> first = selectedCells();
    QCOMPARE(first.size(), 1);
    pressKeys(board, QStringLiteral("⇥"));
    const QList<int> second = selectedCells();
    QCOMPARE(second.size(), 1);
    QVERIFY(second != first);
    QCOMPARE(letters[std::size_t(second.first())], common);
    pressKeys(board, QStringLiteral("⏎"));
    s.tick();
    QCOMPARE(s.judgedPaths(), QStringList{QStringLiteral("%1 ").arg(second.first())});

    // Letters no chain spells: shown as typed, in the board's grey, nothing selected or sent.
    const QChar absent = letterNotOnBoard();
    if (absent.isNull())
        QSKIP("the board holds every letter");
    pressKeys(board, QStringLiteral("{10}{11}") + absent);
    const auto* word = s.pupil.child<QLabel>(P, "txt_ausgabe");
    QCOMPARE(word->text(), QString(QLatin1Char(letters[10])) + QLatin1Char(letters[11]) + absent);
    QCOMPARE(word->palette().color(QPalette::WindowText), board_colours::kNotOnBoard);
    QVERIFY(selectedCells().isEmpty());
    pressKeys(board, QStringLiteral("⏎"));
    s.tick();
    QCOMPARE(s.judgedPaths().size(), 1);
    // Backspace brings the chain back, in white.
    pressKeys(board, QStringLiteral("⌫"));
    QCOMPARE(word->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    QCOMPARE(selectedCells().size(), 2);
}

void LessonBoardKeysTest::ownWordsFirst() {
    QStringList words;
    for (int row = 1; row <= 9; row += 2) words << LessonDriver::wordAt(row * 10, 3);
    LessonDriver s(words);
    s.toBoard();
    // The pupil finds the word in the last row only.
    pressKeys(s.schueler(), QStringLiteral("{90}{91}{92}⏎"));
    s.tick();
    s.endTurn();
    const auto* list = s.pupil.child<QListWidget>(ScreenId::frm_schueler, "ListView1");
    QVERIFY(list->isVisible());
    QVERIFY(list->count() >= words.size());
    QVERIFY2(list->item(0)->text().startsWith(QStringLiteral("✔ ") + words.last()),
             qPrintable(list->item(0)->text()));
    for (int i = 1; i < list->count(); ++i)
        QVERIFY(!list->item(i)->text().startsWith(QStringLiteral("✔")));
}

void LessonBoardKeysTest::soundWithEachBoard() {
    LessonDriver s;
    s.toBoard(2);
    const QStringList once{s.pupil.game().context().programFile(QStringLiteral("kung.wav"))};
    QCOMPARE(s.pupil.sound.played, once);
    pressKeys(s.schueler(), QStringLiteral("{20}{21}⏎"));
    s.tick();
    s.endTurn();
    QCOMPARE(s.pupil.sound.played, once);
    s.startTurn();
    QCOMPARE(s.pupil.sound.played, once + once);
}

void LessonBoardKeysTest::returnInTheJoin_data() {
    QTest::addColumn<QString>("code");  // "*": the lesson's code
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("field");       // where Return is pressed
    QTest::addColumn<QString>("focusAfter");  // empty: joined
    QTest::newRow("Return in the code") << "*"
                                        << "Anna"
                                        << "txt_code"
                                        << "";
    QTest::newRow("Return in the computer") << "*"
                                            << "Anna"
                                            << "txt_rechner"
                                            << "";
    QTest::newRow("Return in the name") << "*"
                                        << "Anna"
                                        << "txt_name"
                                        << "";
    QTest::newRow("no name") << "*"
                             << "  "
                             << "txt_code"
                             << "txt_name";
    QTest::newRow("code too short") << "12"
                                    << "Anna"
                                    << "txt_name"
                                    << "txt_code";
}

void LessonBoardKeysTest::returnInTheJoin() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, field);
    QFETCH(QString, focusAfter);
    LessonDriver s;
    s.openLesson(1);
    s.openJoin();
    const ScreenId P = ScreenId::frm_schueler;
    QTest::keyClicks(s.pupil.child<QLineEdit>(P, "txt_code"), code == u"*" ? s.net.code : code);
    QTest::keyClicks(s.pupil.child<QLineEdit>(P, "txt_rechner"), "lehrerpc:1883");
    QTest::keyClicks(s.pupil.child<QLineEdit>(P, "txt_name"), name);
    QTest::keyClick(s.pupil.child<QLineEdit>(P, field), Qt::Key_Return);
    s.tick();
    frm_schueler* pupil = s.schueler();
    QCOMPARE(pupil->lesson() != nullptr, focusAfter.isEmpty());
    if (focusAfter.isEmpty()) {
        QVERIFY(s.pupil.child<QListWidget>(P, "lst_klasse")->isVisible());
        return;
    }
    QVERIFY(!s.pupil.child<QLabel>(P, "lbl_meldung")->text().isEmpty());
    QVERIFY(pupil->focusWidget());
    QCOMPARE(pupil->focusWidget()->objectName(), focusAfter);
}

QTEST_MAIN(LessonBoardKeysTest)
#include "test_lesson_board_keys.moc"
