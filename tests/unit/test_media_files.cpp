/*
 * Checks the media that the build renders into the data folder: each picture for its exact size,
 * for a real image rather than a flat fill, and for agreement with its SVG source; the dark areas
 * that text is drawn on; the five companion pictures for distinct colours; the icon's
 * transparency; the two WAVE files, read strictly and measured for length, level and ending; the
 * RTF instructions for their text and formats; the desktop entry; and the two typefaces. Helpers
 * in the anonymous namespace reduce images and sound to numbers (luminance statistics, mean
 * colours, first-channel samples, RMS levels), and the slots compare those numbers with fixed
 * thresholds. initTestCase runs first and fails at once when the folder holds no media.
 */
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtEndian>
#include <QtTest>
#include <cmath>

#include "ui/fonts.h"
#include "ui/media_names.h"
#include "ui/picture.h"
#include "ui/rtf_reader.h"

namespace {

// The data folder the build renders the media into.
QDir runFolder() {
    // The environment variable overrides the default; a relative path such as the default resolves
    // against the current working directory, so the tests must start from the folder that holds
    // build/run.
    const QString dir = qEnvironmentVariable("PELUNAR_RUN_DIR", QStringLiteral("build/run"));
    return QDir(dir);
}

QString mediaFile(const QString& name) {
    return runFolder().filePath(name);
}

// These are the Rec. 709 luma weights on a 0..255 scale, so white gives 255, pure green about 182
// and pure blue about 18.
double luminance(QRgb c) {
    return 0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c);
}

struct AreaStats {
    double mean = 0;
    double spread = 0;       // standard deviation of the luminance
    double brightShare = 0;  // share of pixels brighter than 110 of 255
};

// Both bounds of the area are inclusive, and QRect's right() and bottom() are the last pixel, so
// the whole rectangle is covered. The spread comes from one pass over the sum and the sum of
// squares (mean of squares minus squared mean). For two pixels of 0 and 200 that gives a mean of
// 100, a mean of squares of 20000 and a spread of sqrt(20000 - 10000) = 100.
AreaStats stats(const QImage& image, const QRect& area) {
    AreaStats s;
    double sum = 0;
    double squares = 0;
    int bright = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double l = luminance(image.pixel(x, y));
            sum += l;
            squares += l * l;
            bright += l > 110 ? 1 : 0;
            ++count;
        }
    }
    s.mean = sum / count;
    // Rounding can make mean of squares minus squared mean slightly negative on a flat area, and
    // the clamp keeps sqrt from returning NaN.
    s.spread = std::sqrt(std::max(0.0, squares / count - s.mean * s.mean));
    s.brightShare = static_cast<double>(bright) / count;
    return s;
}

// Averages each channel over every pixel and rounds to whole 0..255 values; alpha is ignored, so
// transparent pixels count with whatever colour they store.
QColor meanColour(const QImage& image) {
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    }
    // The pixel count is taken as a double so that the three divisions give fractions before
    // qRound.
    const double n = static_cast<double>(image.width()) * image.height();
    return QColor(qRound(r / n), qRound(g / n), qRound(b / n));
}

// Only the first channel is kept, so the length of samples is the number of frames. A non-empty
// error means the file was rejected, even though some fields may already be filled in.
struct Wave {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<double> samples;  // first channel, -1..1
    QString error;
};

// Reads a RIFF/WAVE file strictly: every header field must agree with the others.
Wave readWave(const QString& path) {
    // The whole file is read into memory, and u32 and u16 read little-endian values at byte
    // offsets into it.
    Wave wave;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        wave.error = QStringLiteral("cannot open");
        return wave;
    }
    const QByteArray data = file.readAll();
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(data.constData() + at); };
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(data.constData() + at); };
    // 44 bytes is the smallest canonical file: a 12-byte RIFF header, a 24-byte fmt chunk and an
    // 8-byte data chunk header.
    if (data.size() < 44 || data.left(4) != "RIFF" || data.mid(8, 4) != "WAVE") {
        wave.error = QStringLiteral("no RIFF/WAVE header");
        return wave;
    }
    // The RIFF size counts every byte after its own 8-byte header, so a 1000-byte file must
    // declare 992.
    if (u32(4) != static_cast<quint32>(data.size() - 8)) {
        wave.error = QStringLiteral("RIFF size %1 for %2 bytes").arg(u32(4)).arg(data.size());
        return wave;
    }
    // The chunk walk starts after "RIFF", the size and "WAVE". Each chunk is a 4-byte id and a
    // 4-byte size, followed by its body.
    qsizetype at = 12;
    bool haveFormat = false;
    while (at + 8 <= data.size()) {
        const QByteArray id = data.mid(at, 4);
        const quint32 size = u32(at + 4);
        const qsizetype body = at + 8;
        // A chunk whose declared body runs past the end stops the read, so later reads stay inside
        // the data.
        if (body + size > data.size()) {
            wave.error = QStringLiteral("chunk %1 runs past the end").arg(QString::fromLatin1(id));
            return wave;
        }
        // The fmt fields sit at fixed offsets in the body: the format tag at 0 (1 means PCM),
        // channels at 2, rate at 4, byte rate at 8, block align at 12 and bits at 14. A mismatch
        // here is recorded but reading goes on; any recorded error still fails the test.
        if (id == "fmt ") {
            if (u16(body) != 1)
                wave.error = QStringLiteral("not PCM");
            wave.channels = u16(body + 2);
            wave.rate = static_cast<int>(u32(body + 4));
            wave.bits = u16(body + 14);
            // For example, stereo at 16 bits gives a 4-byte frame, so at 44100 Hz the byte rate
            // must be 176400 and the block align 4.
            const int frame = wave.channels * wave.bits / 8;
            if (u16(body + 12) != frame || u32(body + 8) != static_cast<quint32>(wave.rate * frame))
                wave.error = QStringLiteral("block align or byte rate disagree");
            haveFormat = true;
        } else if (id == "data") {
            // Samples can only be decoded once the format is known, and only 16-bit samples are
            // decoded.
            if (!haveFormat || wave.bits != 16) {
                wave.error = QStringLiteral("data before format, or not 16 bits");
                return wave;
            }
            // Steps one whole frame at a time and keeps its first 2 bytes (the first channel),
            // dropping any partial frame at the end. Dividing by 32768 maps -32768..32767 to
            // -1..just under 1.
            const int frame = wave.channels * 2;
            for (qsizetype i = body; i + frame <= body + size; i += frame) {
                wave.samples.push_back(qFromLittleEndian<qint16>(data.constData() + i) / 32768.0);
            }
        }
        // RIFF pads odd-sized chunks with one byte, so a chunk with size 3 is followed by the next
        // chunk at body + 4.
        at = body + size + (size & 1);
    }
    // "no samples" is only reported when no earlier error explains the empty result.
    if (wave.samples.empty() && wave.error.isEmpty())
        wave.error = QStringLiteral("no samples");
    return wave;
}

double rms(const std::vector<double>& s, double from, double to) {
    const auto a = static_cast<std::size_t>(from * s.size());
    const auto b = static_cast<std::size_t>(to * s.size());
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) sum += s[i] * s[i];
    return std::sqrt(sum / std::max<std::size_t>(1, b - a));
}

}  // namespace

// The media the build renders into the data folder: every picture the screens load, the two
// sounds, the instructions, the desktop entry and the two typefaces.
class MediaFilesTest : public QObject {
    Q_OBJECT
  private slots:
    // The board background stands in for the whole set. Without it, every later test would fail on
    // a missing file, so the run stops here with a hint to build the media target.
    void initTestCase() {
        QVERIFY2(QFile::exists(mediaFile(QString::fromLatin1(media::kBackgroundBoard))),
                 qPrintable(QStringLiteral("no media in %1: build the 'media' target")
                                .arg(runFolder().absolutePath())));
    }

    // Guards against a missing picture, a wrong size and a render that came out blank (an SVG
    // feature the renderer ignores leaves a flat picture).
    void pictures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        // Every screen background must be exactly 1023 by 766 pixels, and each companion picture
        // 185 by 305; the rows are named after the file names.
        const QSize screen(1023, 766);
        const QSize companion(185, 305);
        for (const char* name :
             {media::kBackgroundMenu, media::kBackgroundSettings, media::kBackgroundKeys,
              media::kBackgroundCompanions, media::kBackgroundBoard, media::kBackgroundLoading,
              media::kBackgroundCeremony, media::kBackgroundHighscore, media::kBackgroundLogin,
              media::kBackgroundEditor, media::kBackgroundLesson}) {
            QTest::newRow(name) << QString::fromLatin1(name) << screen;
        }
        for (int i = 0; i < 5; ++i) {
            const QString name = QStringLiteral("%1.jpg").arg(i);
            QTest::newRow(qPrintable(name)) << name << companion;
        }
        QTest::newRow("icon") << QString::fromLatin1(media::kIcon) << QSize(256, 256);
    }
    void pictures() {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        // A null image means the file is missing or could not be decoded.
        const QImage image(mediaFile(file));
        QVERIFY2(!image.isNull(), qPrintable(file));
        QCOMPARE(image.size(), size);
        const AreaStats all = stats(image, image.rect());
        // A spread of 4 out of 255 is the least luminance variation that counts as a drawn
        // picture.
        QVERIFY2(all.spread > 4,
                 qPrintable(QStringLiteral("flat picture, spread %1").arg(all.spread)));
        // Beside every JPEG stands its own SVG source, which the game draws at the shown size.
        if (file.endsWith(QLatin1String(".jpg"))) {
            const Picture picture(mediaFile(file));
            QVERIFY2(picture.isVector(), qPrintable(file + QStringLiteral(": no SVG source")));
            // The source is rendered at the stored size and scale 1.0. Each channel of the mean
            // colour may differ from the stored JPEG's by at most 7, which allows for compression.
            const QColor drawn = meanColour(picture.render(size, 1.0).toImage());
            const QColor stored = meanColour(image);
            QVERIFY2(qAbs(drawn.red() - stored.red()) < 8 &&
                         qAbs(drawn.green() - stored.green()) < 8 &&
                         qAbs(drawn.blue() - stored.blue()) < 8,
                     qPrintable(drawn.name() + QStringLiteral(" drawn, stored ") + stored.name()));
        }
    }

    // Guards readability: white and grey text sits on these areas, so they must stay dark and
    // quiet (few bright pixels, little contrast).
    void calmAreas_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QRect>("area");
        const QString board = QString::fromLatin1(media::kBackgroundBoard);
        // Rectangles are x, y, width and height in background pixels, and they match where the
        // screens place their text.
        QTest::newRow("board cells") << board << QRect(200, 56, 474, 426);
        QTest::newRow("board right column") << board << QRect(688, 10, 320, 550);
        QTest::newRow("board top row") << board << QRect(8, 10, 665, 36);
        QTest::newRow("menu instructions")
            << QString::fromLatin1(media::kBackgroundMenu) << QRect(524, 32, 472, 676);
        QTest::newRow("menu entries")
            << QString::fromLatin1(media::kBackgroundMenu) << QRect(56, 196, 300, 270);
        QTest::newRow("settings controls")
            << QString::fromLatin1(media::kBackgroundSettings) << QRect(110, 90, 800, 480);
        QTest::newRow("highscore list")
            << QString::fromLatin1(media::kBackgroundHighscore) << QRect(70, 150, 850, 360);
        QTest::newRow("editor list")
            << QString::fromLatin1(media::kBackgroundEditor) << QRect(400, 60, 560, 660);
    }
    void calmAreas() {
        QFETCH(QString, file);
        QFETCH(QRect, area);
        const QImage image(mediaFile(file));
        QVERIFY(!image.isNull());
        const AreaStats s = stats(image, area);
        // The area must average below 40 of 255, and fewer than 1% of its pixels may be brighter
        // than 110.
        QVERIFY2(s.mean < 40, qPrintable(QStringLiteral("mean luminance %1").arg(s.mean)));
        QVERIFY2(s.brightShare < 0.01,
                 qPrintable(QStringLiteral("%1 % bright pixels").arg(s.brightShare * 100)));
    }

    // Guards against two companions sharing one picture: each has its own colours.
    void companionsDiffer() {
        // The five mean colours are compared pairwise, ten pairs in all, by the sum of the channel
        // differences. For example, (100,80,60) and (110,85,62) are 17 apart, which fails the
        // limit of 20.
        QList<QColor> means;
        for (int i = 0; i < 5; ++i) {
            const QImage image(mediaFile(QStringLiteral("%1.jpg").arg(i)));
            QVERIFY(!image.isNull());
            means << meanColour(image);
        }
        for (int a = 0; a < 5; ++a) {
            for (int b = a + 1; b < 5; ++b) {
                const int distance = std::abs(means[a].red() - means[b].red()) +
                                     std::abs(means[a].green() - means[b].green()) +
                                     std::abs(means[a].blue() - means[b].blue());
                QVERIFY2(distance > 20,
                         qPrintable(QStringLiteral("%1.jpg and %2.jpg look alike").arg(a).arg(b)));
            }
        }
    }

    // Guards the icon's shape: a rounded tile on a transparent ground.
    void iconIsTransparentAtTheCorners() {
        // The icon is 256 by 256: two opposite corner pixels must be fully transparent and the
        // centre fully opaque.
        const QImage icon(mediaFile(QString::fromLatin1(media::kIcon)));
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(255, 255)), 0);
        QCOMPARE(qAlpha(icon.pixel(128, 128)), 255);
    }

    // Guards the sound files: valid 16-bit PCM headers, the intended length, a level that
    // neither clips nor whispers, and an ending without a click.
    void sounds_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("minSeconds");
        QTest::addColumn<double>("maxSeconds");
        // The two numbers are the shortest and longest accepted playing time in seconds.
        QTest::newRow("gong") << QString::fromLatin1(media::kSoundLoading) << 1.2 << 2.0;
        QTest::newRow("fanfare") << QString::fromLatin1(media::kSoundFanfare) << 3.0 << 6.0;
    }
    void sounds() {
        QFETCH(QString, file);
        QFETCH(double, minSeconds);
        QFETCH(double, maxSeconds);
        const Wave wave = readWave(mediaFile(file));
        QVERIFY2(wave.error.isEmpty(), qPrintable(wave.error));
        QCOMPARE(wave.bits, 16);
        QCOMPARE(wave.rate, 44100);
        QVERIFY(wave.channels == 1 || wave.channels == 2);
        // samples holds one value per frame, so dividing by the rate gives seconds: 66150 frames
        // at 44100 Hz is 1.5 s.
        const double seconds = static_cast<double>(wave.samples.size()) / wave.rate;
        QVERIFY2(seconds >= minSeconds && seconds <= maxSeconds,
                 qPrintable(QString::number(seconds)));
        double peak = 0;
        for (double s : wave.samples) peak = std::max(peak, std::abs(s));
        // The peak must reach half of full scale and stay below 0.99, so the sound neither
        // whispers nor clips.
        QVERIFY2(peak > 0.5 && peak < 0.99, qPrintable(QStringLiteral("peak %1").arg(peak)));
        // A last sample near zero means playback ends without a step, which would be heard as a
        // click.
        QVERIFY(std::abs(wave.samples.back()) < 0.01);
        QVERIFY2(rms(wave.samples, 0.0, 0.5) > 0.05, "the first half is nearly silent");
    }

    // Guards the gong's character: loud at the strike, dying away towards the end.
    void gongDecays() {
        const Wave wave = readWave(mediaFile(QString::fromLatin1(media::kSoundLoading)));
        QVERIFY(wave.error.isEmpty());
        // The loudness of the first 15% must be more than four times the loudness between 80% and
        // 95%, the window that skips the very end.
        QVERIFY(rms(wave.samples, 0.0, 0.15) > 4 * rms(wave.samples, 0.8, 0.95));
    }

    // Guards the instructions: the file is RTF the reader understands, with umlauts decoded,
    // formatted headings, no control words leaking into the text, and every topic covered.
    void instructions() {
        QFile file(mediaFile(QString::fromLatin1(media::kInstructions)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextDocument document;
        // readRtf fills the document and returns false when it cannot parse the data.
        QVERIFY(readRtf(file.readAll(), document));
        const QString text = document.toPlainText();
        // A backslash or a brace in the plain text means RTF syntax was taken as text.
        QVERIFY2(!text.contains(QLatin1Char('\\')) && !text.contains(QLatin1Char('{')) &&
                     !text.contains(QLatin1Char('}')),
                 "a control word shows as text");
        for (const char* topic :
             {"Wörter", "acht Richtungen", "nur einmal", "zurückgenommen", "Zurücksetzen",
              "Wort überprüfen", "change", "10 Punkte", "Runde", "Freeplay!", "Freeplay beenden",
              "Lösungen", "Highscore-Liste", "Creator-Mode", "Ritter Olbrecht", "Kiro-Lu"}) {
            QVERIFY2(text.contains(QString::fromUtf8(topic)), topic);
        }
        // P and L are named as the two keys, in red.
        QTextCursor cursor = document.find(QStringLiteral("P prüft"));
        QVERIFY(!cursor.isNull());
        QTextCursor key(&document);
        key.setPosition(cursor.selectionStart() + 1);
        QCOMPARE(key.charFormat().foreground().color(), QColor(255, 58, 16));
        QVERIFY(key.charFormat().fontWeight() >= QFont::Bold);
        // The first line is the title: large, bold, orange, centred.
        const QTextBlock title = document.firstBlock();
        QCOMPARE(title.text(), QStringLiteral("Pelunar"));
        QCOMPARE(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QTextCursor start(title);
        // The same one-past-the-start trick reads the format of the title's first character.
        start.setPosition(title.position() + 1);
        QVERIFY(start.charFormat().fontPointSize() >= 20);
        QCOMPARE(start.charFormat().foreground().color(), QColor(255, 128, 0));
    }

    // Guards the desktop entry: the keys a desktop needs, pointing into the data folder.
    void desktopEntry() {
        QFile file(mediaFile(QStringLiteral("pelunar.desktop")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The first line must be the group header, so the file must not start with a blank line or
        // a comment.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
        QMap<QString, QString> keys;
        for (const QString& line : lines) {
            // Lines without "=", or starting with it, are skipped. Keys and values are not
            // trimmed, and a repeated key replaces the earlier value in the map.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                keys.insert(line.left(eq), line.mid(eq + 1));
        }
        const QString folder = runFolder().absolutePath();
        QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(keys.value(QStringLiteral("Name")), QStringLiteral("Pelunar"));
        // Exec, Path and Icon must be absolute paths into the run folder itself, so the entry
        // works from any working directory.
        QCOMPARE(keys.value(QStringLiteral("Exec")), folder + QStringLiteral("/pelunar"));
        QCOMPARE(keys.value(QStringLiteral("Path")), folder);
        QCOMPARE(keys.value(QStringLiteral("Icon")), folder + QLatin1Char('/') + media::kIcon);
        QVERIFY(QFile::exists(keys.value(QStringLiteral("Icon"))));
        // Categories is a semicolon list, so "Game;Education;" passes.
        QVERIFY(keys.value(QStringLiteral("Categories")).split(QLatin1Char(';')).contains("Game"));
        QVERIFY(keys.value(QStringLiteral("Comment")).contains(QString::fromUtf8("Wörter")));
    }

    // Guards the typefaces: both free faces are installed and chosen, not a fallback.
    void typefaces_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::newRow("condensed heavy") << impactFont(20.25) << "Roboto Condensed" << true;
        QTest::newRow("Arial metrics") << arialFont(12) << "Liberation Sans" << false;
    }
    void typefaces() {
        QFETCH(QFont, font);
        QFETCH(QString, family);
        QFETCH(bool, bold);
        // The family must be known to the font database before matching is checked.
        QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family + " missing"));
        // QFontInfo reports the font that was actually matched, so a fallback shows up as a
        // different family or weight.
        const QFontInfo info(font);
        QCOMPARE(info.family(), family);
        QCOMPARE(info.bold(), bold);
        QVERIFY(!QFontDatabase::styles(family).isEmpty());
    }
};

// QTEST_MAIN sets up a GUI application, which the font queries and picture rendering here need,
// unlike the GUI-less main used for the wait tests.
QTEST_MAIN(MediaFilesTest)
#include "test_media_files.moc"
