#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QtTest>

#include "support/board_driver.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A background black on the left and white from x = 400.5 on: on a monitor of pixel ratio 2 the
// edge falls exactly between two device pixels.
const QByteArray kEdgeSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='1023' height='766' viewBox='0 0 1023 766'>"
    "<rect width='1023' height='766' fill='#000000'/>"
    "<rect x='400.5' width='622.5' height='766' fill='#ffffff'/></svg>";

// Device pixels in a row of image between pure black and pure white around x.
int greysAround(const QImage& image, int x, int y) {
    int greys = 0;
    for (int i = x - 6; i <= x + 6; ++i) {
        const int v = qGray(image.pixel(i, y));
        if (v > 20 && v < 235)
            ++greys;
    }
    return greys;
}

}  // namespace

// On a monitor of device pixel ratio 2 pictures are drawn in device pixels: sharp, not a
// picture of half the size blown up.
class HiDpiTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void background_data() {
        QTest::addColumn<bool>("withSvg");
        QTest::addColumn<bool>("sharp");
        QTest::newRow("drawn from the SVG") << true << true;
        // The raster picture alone is scaled up: the edge blurs over device pixels. This shows
        // the measure tells the two apart.
        QTest::newRow("raster picture alone") << false << false;
    }
    void background() {
        QFETCH(bool, withSvg);
        QFETCH(bool, sharp);
        BoardDriver d;
        // The stored picture, as the media build renders it at 1023 x 766 (lossless here).
        QImage raster(1023, 766, QImage::Format_RGB32);
        raster.fill(Qt::black);
        for (int y = 0; y < 766; ++y) {
            for (int x = 400; x < 1023; ++x)
                raster.setPixel(x, y, x == 400 ? qRgb(128, 128, 128) : qRgb(255, 255, 255));
        }
        QVERIFY(raster.save(d.filePath(QStringLiteral("hintergrund_brett.jpg")), "PNG"));
        if (withSvg)
            writeFile(d.filePath(QStringLiteral("hintergrund_brett.svg")), kEdgeSvg);
        frm_main* board = d.play();
        QVERIFY(board);
        const QImage shot = board->grab().toImage();
        QCOMPARE(shot.size(), board->size() * 2);
        // y = 700: below every control of the board.
        const int greys = greysAround(shot, 801, 1400);
        QVERIFY2(sharp ? greys == 0 : greys >= 2, qPrintable(QString::number(greys)));
    }

    // The companion picture carries the pixel ratio and has twice the label's size in pixels.
    void companionPicture() {
        BoardDriver d;
        writeFile(d.filePath(QStringLiteral("0.svg")),
                  "<svg xmlns='http://www.w3.org/2000/svg' width='185' height='305'>"
                  "<rect width='185' height='305' fill='#3050ff'/></svg>");
        QVERIFY(d.play());
        auto* label = d.child<QLabel>(QStringLiteral("pct_spielfiguren"));
        const QPixmap picture = label->pixmap();
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        QCOMPARE(picture.size(), label->size() * 2);
    }
};

int main(int argc, char** argv) {
    // Every window at twice the pixels, as on a high-density monitor.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    HiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hidpi.moc"
