#include <QApplication>
#include <QKeyEvent>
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

    // The keyboard: Return, Enter or Space act once, on the release of a key pressed on the
    // button; a release of a key pressed elsewhere (the key that opened the screen) and the
    // presses of a held key do not act again; other keys go on to the screen.
    void keys_data() {
        QTest::addColumn<QString>("script");  // "p" press, "r" release, "a" auto-repeat press
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Return") << "pr" << int(Qt::Key_Return) << 1;
        QTest::newRow("Enter") << "pr" << int(Qt::Key_Enter) << 1;
        QTest::newRow("Space") << "pr" << int(Qt::Key_Space) << 1;
        QTest::newRow("press alone") << "p" << int(Qt::Key_Return) << 0;
        QTest::newRow("release alone") << "r" << int(Qt::Key_Return) << 0;
        QTest::newRow("held key acts once") << "paar" << int(Qt::Key_Space) << 1;
        QTest::newRow("other key") << "pr" << int(Qt::Key_P) << 0;
    }
    void keys() {
        QFETCH(QString, script);
        QFETCH(int, key);
        QFETCH(int, clicks);
        LabelButton button(QStringLiteral("Wort überprüfen"));
        QSignalSpy spy(&button, &LabelButton::clicked);
        bool accepted = false;
        for (QChar step : script) {
            const QEvent::Type type = step == u'r' ? QEvent::KeyRelease : QEvent::KeyPress;
            QKeyEvent event(type, key, Qt::NoModifier, QString(), step == u'a');
            QApplication::sendEvent(&button, &event);
            accepted = accepted || event.isAccepted();
        }
        QCOMPARE(spy.count(), clicks);
        // A key the button does not use reaches the screen behind it.
        if (key == Qt::Key_P)
            QVERIFY(!accepted);
    }

    // The focus frame shows when Tab brought the focus, not when a window handed it over.
    void focusFrame_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("frame");
        QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
        QTest::newRow("window activated") << int(Qt::ActiveWindowFocusReason) << false;
    }
    void focusFrame() {
        QFETCH(int, reason);
        QFETCH(bool, frame);
        QWidget window;
        window.resize(240, 100);
        // The window hands its focus to this one first.
        auto* first = new LabelButton(QStringLiteral("Wort überprüfen"), &window);
        first->setGeometry(10, 50, 200, 30);
        auto* button = new LabelButton(QStringLiteral("Zurücksetzen"), &window);
        button->setGeometry(10, 10, 200, 30);
        window.show();
        QApplication::setActiveWindow(&window);
        button->setFocus(Qt::FocusReason(reason));
        QVERIFY(button->hasFocus());
        const QImage shot = button->grab().toImage();
        QCOMPARE(shot.pixelColor(1, shot.height() / 2) == LabelButton::kFocusFrame, frame);
    }
};

QTEST_MAIN(LabelButtonTest)
#include "test_label_button.moc"
