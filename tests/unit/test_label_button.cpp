#include <QSignalSpy>
#include <QtTest>

#include "game/letter_cell_widget.h"
#include "ui/label_button.h"

// A double-click on a label-button or a letter cell acts once, as a single click: a child's
// double-click must not check a word twice or select a cell and take it back at once.
class LabelButtonTest : public QObject {
    Q_OBJECT
  private slots:
    void clicks_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<int>("expected");
        QTest::newRow("single click") << false << 1;
        QTest::newRow("double-click") << true << 1;
    }
    void clicks() {
        QFETCH(bool, doubleClick);
        QFETCH(int, expected);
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
        QCOMPARE(cellClicks.count(), expected);
    }
};

QTEST_MAIN(LabelButtonTest)
#include "test_label_button.moc"
