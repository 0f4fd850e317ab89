/*
 * Tests Picture's disk store of rendered drawings. The helpers write a single-colour SVG beside
 * the .jpg name that a Picture is given, and find the one .drawing file in the store. They then
 * repaint its pixels blue, so a later render shows whether the stored file was taken (blue) or
 * drawn anew (the SVG's colour). Other tests cover drawings made by paint callbacks through
 * Picture::drawing, and check that nothing is written when no folder is set. They also cover how
 * forgetDiskCache removes an old folder. cleanup turns the store off after every row so no folder
 * carries over.
 */
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "ui/picture.h"

namespace {

// Aborts the whole run through qFatal when the file cannot be opened or is written short, because
// every later check depends on it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A 40×30 picture filled with one colour, so any pixel of a render at that size, the middle
// included, has that colour.
QByteArray svgOf(const char* colour) {
    return QByteArray(
               "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30' "
               "viewBox='0 0 40 30'><rect width='40' height='30' fill='") +
           colour + "'/></svg>";
}

// Samples the centre pixel, e.g. 20,15 for a 40×30 render.
QColor middleOf(const QPixmap& pixmap) {
    return pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2);
}

// The one stored drawing in folder.
QString storedFile(const QString& folder) {
    // Empty when there are zero or several drawings, which callers treat as a failure.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.drawing")}, QDir::Files);
    return files.size() == 1 ? folder + QLatin1Char('/') + files.first() : QString();
}

// Paints the stored drawing's pixels blue, keeping its header: a later render that shows blue
// took the stored drawing.
void paintStoredBlue(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    // Treats the last 40×30×4 = 4800 bytes as pixels and everything before as header, e.g. a
    // 4832-byte file keeps its first 32 bytes.
    const qsizetype header = bytes.size() - 40 * 30 * 4;
    QByteArray changed = bytes.left(header);
    for (int i = 0; i < 40 * 30; ++i) changed.append("\xff\x00\x00\xff", 4);  // BGRA blue
    // Rewrites from the start with the same length, so nothing past the end needs truncating.
    file.seek(0);
    file.write(changed);
}

}  // namespace

// Drawings of SVG pictures kept in the cache folder between starts: a later start takes a stored
// drawing only for the same source and size and only when the file is exactly what was written.
class PictureStoreTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs after every test function and row, setting an empty folder so that a store set in one
    // row, like the in-use row of forgetDiskCache, does not reach the next.
    void cleanup() { Picture::setDiskCache(QString()); }

    void stored_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("taken");
        QTest::newRow("intact: taken") << "" << true;
        QTest::newRow("source changed since: drawn anew") << "source" << false;
        QTest::newRow("file cut short: drawn anew") << "truncate" << false;
        QTest::newRow("header damaged: drawn anew") << "header" << false;
        QTest::newRow("a link in its place: drawn anew") << "link" << false;
    }
    void stored() {
        QFETCH(QString, change);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("drawings"));
        writeFile(dir.filePath(QStringLiteral("p.svg")), svgOf("#00ff00"));
        Picture::setDiskCache(store);
        // Only p.svg exists, yet the green render shows that the Picture for p.jpg draws that SVG.
        const Picture picture(dir.filePath(QStringLiteral("p.jpg")));
        QCOMPARE(middleOf(picture.render(QSize(40, 30), 1.0, false)), QColor(Qt::green));
        const QString file = storedFile(store);
        QVERIFY(!file.isEmpty());
        paintStoredBlue(file);

        if (change == QLatin1String("source")) {
            // A red source with two blanks appended, so its bytes and its length both differ from
            // the green one.
            writeFile(dir.filePath(QStringLiteral("p.svg")), svgOf("#ff0000") + "  ");
        } else if (change == QLatin1String("truncate")) {
            QFile f(file);
            // Cutting the last four bytes leaves the file one pixel short.
            QVERIFY(f.resize(f.size() - 4));
        } else if (change == QLatin1String("header")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Overwrites bytes 8 and 9; the row expects the store to reject a drawing whose header
            // no longer matches.
            f.seek(8);
            f.write("\x01\x02", 2);
        } else if (change == QLatin1String("link")) {
            const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
            QVERIFY(QFile::rename(file, elsewhere));
            // The stored name becomes a symbolic link to the moved file, which still holds the
            // blue pixels, so a blue render would mean the link was followed.
            QVERIFY(QFile::link(elsewhere, file));
        }
        // Only the intact row expects blue; a changed source is drawn red from the new SVG, and
        // damaged files green from the unchanged one.
        const QColor expected = taken                               ? QColor(Qt::blue)
                                : change == QLatin1String("source") ? QColor(Qt::red)
                                                                    : QColor(Qt::green);
        // A fresh Picture for the same name and size, rendered exactly as the first one was.
        const Picture again(dir.filePath(QStringLiteral("p.jpg")));
        QCOMPARE(middleOf(again.render(QSize(40, 30), 1.0, false)), expected);
    }

    // A drawing made by code is taken from the store only for the same name, version and size;
    // otherwise it is drawn again (and without a store, every time).
    void drawnByCode_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("version");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("taken");
        const QString name = QStringLiteral("backdrop");
        QTest::newRow("same: taken") << name << 1 << QSize(40, 30) << true << true;
        QTest::newRow("new version: drawn anew") << name << 2 << QSize(40, 30) << true << false;
        QTest::newRow("other size: drawn anew") << name << 1 << QSize(30, 40) << true << false;
        QTest::newRow("other name: drawn anew")
            << QStringLiteral("other") << 1 << QSize(40, 30) << true << false;
        QTest::newRow("no store: drawn anew") << name << 1 << QSize(40, 30) << false << false;
    }
    void drawnByCode() {
        QFETCH(QString, name);
        QFETCH(int, version);
        QFETCH(QSize, size);
        QFETCH(bool, store);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        // An empty path turns the store off, as cleanup does.
        Picture::setDiskCache(store ? dir.filePath(QStringLiteral("drawings")) : QString());
        int drawn = 0;
        // paint(colour) makes a callback that counts its calls in drawn and fills 100×100, larger
        // than any size used, so the whole image takes the colour.
        const auto paint = [&drawn](const QColor& colour) {
            return [&drawn, colour](QPainter& painter) {
                ++drawn;
                painter.fillRect(QRect(0, 0, 100, 100), colour);
            };
        };
        // The first drawing is always backdrop, version 1, 40×30 in green, the key each row's
        // second call is compared against.
        const QImage first =
            Picture::drawing(QStringLiteral("backdrop"), 1, QSize(40, 30), 1.0, paint(Qt::green));
        QCOMPARE(first.pixelColor(20, 15), QColor(Qt::green));
        const QImage again = Picture::drawing(name, version, size, 1.0, paint(Qt::blue));
        QCOMPARE(again.size(), size);
        // drawn stays at 1 when the second call is answered from the store, and reaches 2 when the
        // callback ran again.
        QCOMPARE(drawn, taken ? 1 : 2);
        // The centre, e.g. 15,20 for the 30×40 row, is green only when the stored first drawing
        // came back.
        QCOMPARE(again.pixelColor(size.width() / 2, size.height() / 2),
                 taken ? QColor(Qt::green) : QColor(Qt::blue));
    }

    // Without a cache folder nothing is written anywhere.
    void offByDefault() {
        // No setDiskCache call here, so the store is off, as cleanup left it after the previous
        // test.
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("p.svg")), svgOf("#00ff00"));
        const Picture picture(dir.filePath(QStringLiteral("p.jpg")));
        QVERIFY(!picture.render(QSize(40, 30), 1.0, false).isNull());
        // Only the SVG may remain in the temporary folder: no drawing file and no folder beside
        // it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("p.svg")});
    }

    // The drawings of a cache folder no longer used are removed, and the folder with them when
    // nothing else is left; other files stay, and the folder in use is never emptied.
    void forgetDiskCache_data() {
        QTest::addColumn<bool>("otherFile");
        QTest::addColumn<bool>("inUse");
        QTest::newRow("only drawings") << false << false;
        QTest::newRow("another file beside them") << true << false;
        QTest::newRow("the folder in use") << false << true;
    }
    void forgetDiskCache() {
        QFETCH(bool, otherFile);
        QFETCH(bool, inUse);
        QTemporaryDir dir;
        const QString parent = dir.filePath(QStringLiteral("Pelunar"));
        const QString old = parent + QStringLiteral("/drawings");
        // The old store sits inside a Pelunar folder so the test can check that an emptied parent
        // is removed too.
        QVERIFY(QDir().mkpath(old));
        writeFile(old + QStringLiteral("/a.drawing"), "a");
        writeFile(old + QStringLiteral("/b.drawing"), "b");
        if (otherFile)
            writeFile(old + QStringLiteral("/notes.txt"), "mine");
        if (inUse)
            Picture::setDiskCache(dir.filePath(QStringLiteral("Pelunar/../Pelunar/drawings")));

        Picture::forgetDiskCache(old);

        // Drawings survive only when their folder is the one in use.
        QCOMPARE(QFile::exists(old + QStringLiteral("/a.drawing")), inUse);
        QCOMPARE(QFile::exists(old + QStringLiteral("/b.drawing")), inUse);
        QCOMPARE(QFile::exists(old + QStringLiteral("/notes.txt")), otherFile);
        // The folder and its parent remain when another file or the in-use store keeps them.
        QCOMPARE(QDir(old).exists(), otherFile || inUse);
        QCOMPARE(QDir(parent).exists(), otherFile || inUse);
        // Removal stops at the Pelunar parent; the temporary folder around it always stays.
        QVERIFY(QDir(dir.path()).exists());
    }
};

QTEST_MAIN(PictureStoreTest)
#include "test_picture_store.moc"
