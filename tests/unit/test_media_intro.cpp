#include <QImage>
#include <QTimer>
#include <QtTest>

#include "ui/intro_widget.h"

namespace {

// How much of the rectangle is covered by pixels of the colour (within a tolerance).
double share(const QImage& image, const QRect& rect, const QColor& colour, int tolerance = 40) {
    int hits = 0;
    int all = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ++all;
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance) {
                ++hits;
            }
        }
    }
    return all ? static_cast<double>(hits) / all : 0.0;
}

void advanceTo(IntroWidget& intro, int frame) {
    while (intro.frame() != frame) intro.tick();
}

}  // namespace

// The intro of the main menu: its timer, where the letters land, and what a frame shows.
class MediaIntroTest : public QObject {
    Q_OBJECT
  private slots:
    // Guards the play state: the timer runs only between start() and stop().
    void startAndStop() {
        IntroWidget intro;
        auto* timer = intro.findChild<QTimer*>(QStringLiteral("tmr_intro"));
        QVERIFY(timer);
        QVERIFY(!intro.isPlaying());
        QVERIFY(!timer->isActive());
        intro.start();
        QVERIFY(intro.isPlaying());
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), IntroWidget::kFrameMs);
        intro.stop();
        QVERIFY(!intro.isPlaying());
        QVERIFY(!timer->isActive());
        intro.start();
        QVERIFY(timer->isActive());
    }

    // Guards the loop: the frame count wraps instead of running past the end of the animation.
    void framesWrap() {
        IntroWidget intro;
        for (int i = 0; i < IntroWidget::kCycleFrames - 1; ++i) intro.tick();
        QCOMPARE(intro.frame(), IntroWidget::kCycleFrames - 1);
        intro.tick();
        QCOMPARE(intro.frame(), 0);
    }

    // Guards the drop: each letter starts above the widget, lands in its own cell of the middle
    // row in word order, and leaves again at the end of the loop.
    void lettersLandInTheirCells_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("menu area") << QSize(1023, 728);
        QTest::newRow("small and wide") << QSize(400, 120);
        QTest::newRow("tall") << QSize(300, 700);
    }
    void lettersLandInTheirCells() {
        QFETCH(QSize, size);
        IntroWidget intro;
        intro.resize(size);
        for (int i = 0; i < IntroWidget::kLetterCount; ++i) {
            QVERIFY2(intro.letterRect(i).bottom() <= 0, "a letter is visible before it drops");
        }
        advanceTo(intro, IntroWidget::kLandedFrame);
        for (int i = 0; i < IntroWidget::kLetterCount; ++i) {
            const QRectF cell = intro.targetCell(i);
            QVERIFY(QRectF(QPointF(0, 0), QSizeF(size)).contains(cell));
            QCOMPARE(intro.letterRect(i), cell);
            if (i > 0) {
                QVERIFY(cell.left() > intro.targetCell(i - 1).right());
                QCOMPARE(cell.top(), intro.targetCell(i - 1).top());
            }
        }
        advanceTo(intro, IntroWidget::kCycleFrames - 1);
        for (int i = 0; i < IntroWidget::kLetterCount; ++i) {
            QVERIFY2(intro.letterRect(i).top() > size.height(), "a letter stays after the loop");
        }
    }

    // Guards the drawing: resting letters show grey tiles, traced letters red on dark grey,
    // and a frame is not a blank picture.
    void framesShowTheWord() {
        IntroWidget intro;
        intro.resize(1023, 728);
        advanceTo(intro, IntroWidget::kLandedFrame);
        QImage resting = intro.grab().toImage();
        const QRect p = intro.targetCell(0).toAlignedRect().adjusted(4, 4, -4, -4);
        QVERIFY2(share(resting, p, QColor(200, 200, 200)) > 0.05, "no grey letter on the P tile");
        QCOMPARE(share(resting, p, QColor(255, 0, 0), 30), 0.0);

        advanceTo(intro, IntroWidget::kTraceStart +
                             IntroWidget::kLetterCount * IntroWidget::kTraceStep + 30);
        for (int i = 0; i < IntroWidget::kLetterCount; ++i) QVERIFY(intro.isTraced(i));
        QImage traced = intro.grab().toImage();
        const QRect r = intro.targetCell(6).toAlignedRect().adjusted(4, 4, -4, -4);
        QVERIFY2(share(traced, r, QColor(255, 0, 0), 30) > 0.05, "traced R is not red");
        QVERIFY2(share(traced, r, QColor(64, 64, 64), 12) > 0.3, "traced R has no grey ground");
    }

    // Guards the trace order: the letters light up one after another from P to R.
    void traceRunsInWordOrder() {
        IntroWidget intro;
        intro.resize(800, 500);
        advanceTo(intro, IntroWidget::kTraceStart + 2 * IntroWidget::kTraceStep);
        QVERIFY(intro.isTraced(0));
        QVERIFY(intro.isTraced(2));
        QVERIFY(!intro.isTraced(3));
        advanceTo(intro, IntroWidget::kFallOutStart);
        QVERIFY(!intro.isTraced(0));
    }
};

QTEST_MAIN(MediaIntroTest)
#include "test_media_intro.moc"
