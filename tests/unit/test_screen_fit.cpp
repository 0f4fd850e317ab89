#include <QtTest>

#include "ui/screen_fit.h"

// The arithmetic that sizes a screen for a monitor: the largest window that fits with its frame,
// the design centred in a full-screen window, and design rectangles mapped edge by edge.
class ScreenFitTest : public QObject {
    Q_OBJECT

    static constexpr QSize kDesign{1023, 766};

  private slots:
    void fit_data() {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("client");
        // Work areas of common classroom machines (panel taken off), with a usual window frame.
        QTest::newRow("netbook 1024x600") << QSize(1024, 600) << QSize(8, 36) << QSize(753, 564);
        QTest::newRow("laptop 1366x728") << QSize(1366, 728) << QSize(8, 36) << QSize(924, 692);
        QTest::newRow("full HD 1920x1040")
            << QSize(1920, 1040) << QSize(8, 36) << QSize(1340, 1004);
        QTest::newRow("4K 3840x2120, frame at double size")
            << QSize(3840, 2120) << QSize(16, 72) << QSize(2735, 2048);
        QTest::newRow("exactly the design") << kDesign << QSize(0, 0) << kDesign;
        // Full screen: no frame; the width or the height decides.
        QTest::newRow("full screen 1920x1080")
            << QSize(1920, 1080) << QSize(0, 0) << QSize(1442, 1080);
        QTest::newRow("full screen 1280x1024, width decides")
            << QSize(1280, 1024) << QSize(0, 0) << QSize(1280, 958);
    }
    // The client area fits with its frame, and is the largest that does: one more pixel in the
    // deciding direction would not fit.
    void fit() {
        QFETCH(QSize, area);
        QFETCH(QSize, frame);
        QFETCH(QSize, client);
        const double scale = screen_fit::scaleFor(kDesign, area, frame);
        QCOMPARE(screen_fit::scaledSize(kDesign, scale), client);
        QVERIFY(client.width() + frame.width() <= area.width());
        QVERIFY(client.height() + frame.height() <= area.height());
        QVERIFY(client.width() + 1 + frame.width() > area.width() ||
                client.height() + 1 + frame.height() > area.height());
    }

    // A monitor smaller than the frame still gives a window that can be used.
    void nothingFits() {
        const double scale = screen_fit::scaleFor(kDesign, QSize(20, 20), QSize(40, 40));
        QCOMPARE(scale, screen_fit::kMinimumScale);
        QCOMPARE(screen_fit::scaledSize(kDesign, scale), QSize(255, 191));
    }

    void placement_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QSize>("size");
        QTest::newRow("bars left and right")
            << QSize(1920, 1080) << QPoint(239, 0) << QSize(1442, 1080);
        QTest::newRow("bars above and below")
            << QSize(1280, 1024) << QPoint(0, 33) << QSize(1280, 958);
        QTest::newRow("no bars") << kDesign << QPoint(0, 0) << kDesign;
    }
    // In a full-screen window the design is centred: the two bars differ by a pixel at most.
    void placement() {
        QFETCH(QSize, window);
        QFETCH(QPoint, origin);
        QFETCH(QSize, size);
        const screen_fit::Placement p = screen_fit::placeIn(kDesign, window);
        QCOMPARE(p.origin, origin);
        QCOMPARE(p.size, size);
        const int right = window.width() - p.origin.x() - p.size.width();
        const int bottom = window.height() - p.origin.y() - p.size.height();
        QVERIFY(qAbs(right - p.origin.x()) <= 1);
        QVERIFY(qAbs(bottom - p.origin.y()) <= 1);
    }

    void edges_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("netbook") << 564 / 766.0;
        QTest::newRow("laptop") << 692 / 766.0;
        QTest::newRow("full HD full screen") << 1080 / 766.0;
        QTest::newRow("4K") << 2048 / 766.0;
    }
    // Board cells (41 wide at a pitch of 48) stay evenly spaced to a pixel, neighbouring
    // rectangles keep their shared edge, and a thin bar stays visible.
    void edges() {
        QFETCH(double, scale);
        const QPoint origin(7, 3);
        int smallestGap = 1 << 20;
        int largestGap = -1;
        for (int column = 0; column < 9; ++column) {
            const QRect cell =
                screen_fit::mapRect(QRect(200 + 48 * column, 56, 41, 41), scale, origin);
            const QRect next =
                screen_fit::mapRect(QRect(200 + 48 * (column + 1), 56, 41, 41), scale, origin);
            const int gap = next.left() - cell.right() - 1;
            smallestGap = std::min(smallestGap, gap);
            largestGap = std::max(largestGap, gap);
        }
        QVERIFY(largestGap - smallestGap <= 1);
        const QRect left = screen_fit::mapRect(QRect(100, 10, 33, 20), scale, origin);
        const QRect right = screen_fit::mapRect(QRect(133, 10, 50, 20), scale, origin);
        QCOMPARE(left.right() + 1, right.left());
        QCOMPARE(screen_fit::mapRect(QRect(200, 488, 475, 1), 0.3).height(), 1);
    }
};

QTEST_GUILESS_MAIN(ScreenFitTest)
#include "test_screen_fit.moc"
