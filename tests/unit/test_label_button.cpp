#include <QSignalSpy>
#include <QtTest>

#include "game/letter_cell_widget.h"
#include "ui/label_button.h"

// A double-click on a label-button acts once, as a single click: a child's double-click must
// not check a word twice. A letter cell takes both clicks: the second one takes the cell back,
// as the board's hint tells the pupil to do.
class LabelButtonTest : public QObject {
    Q_OBJECT
  private slots:
    void clicks_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("cellExpected");
        QTest::newRow("single click") << false << 1 << 1;
        QTest::newRow("double-click") << true << 1 << 2;
    }
    void clicks() {
        QFETCH(bool, doubleClick);
        QFETCH(int, expected);
        QFETCH(int, cellExpected);
        LabelButton button(QStringLiteral("Wort überprüfen"));
        button.resize(200, 30);
        LetterCell cell(45);
        cell.resize(41, 41);
        QSignalSpy buttonClicks(&button, &LabelButton::clicked);
        QSignalSpy cellClicks(&cell, &LetterCell::clicked);
        for (QWidget* widget : {static_cast<QWidget*>(&button), static_cast<QWidget*>(&cell)}) {
            if (doubleClick) {
                // What a real double-click delivers: press, release, double-click, release.
                QTest::mouseClick(widget, Qt::LeftButton);
                QTest::mouseDClick(widget, Qt::LeftButton);
                QTest::mouseRelease(widget, Qt::LeftButton);
            } else {
                QTest::mouseClick(widget, Qt::LeftButton);
            }
        }
        QCOMPARE(buttonClicks.count(), expected);
        QCOMPARE(cellClicks.count(), cellExpected);
    }
};

QTEST_MAIN(LabelButtonTest)
#include "test_label_button.moc"
