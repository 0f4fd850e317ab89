#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include "app/frm_anleitung.h"
#include "game/letter_cell_widget.h"
#include "state/mdl_variable.h"
#include "support/board_driver.h"
#include "support/game_driver.h"
#include "ui/display_area.h"
#include "ui/fonts.h"
#include "ui/screen_scaler.h"

namespace {

const QRect kDesignMonitor(QPoint(0, 0), kScreenDesignSize);
const QRect kNetbook(0, 0, 1024, 600);
const QRect kProjector(0, 0, 1920, 1080);
const QMargins kFrame(4, 32, 4, 4);

GameDriverOptions onMonitor(const QRect& work, const QRect& monitor, const QMargins& frame) {
    return GameDriverOptions()
        .withDictionary(QStringLiteral("deutsch"), {"HAUS"})
        .withHighscore({})
        .onMonitor(work, monitor, frame);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A picture of one colour in the companions' size.
QByteArray svgOf(const char* colour) {
    return QByteArray(
               "<svg xmlns='http://www.w3.org/2000/svg' width='185' height='305' "
               "viewBox='0 0 185 305'><rect width='185' height='305' fill='") +
           colour + "'/></svg>";
}

void writeJpeg(const QString& path, const QColor& colour) {
    QImage image(185, 305, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path, "JPG"))
        qFatal("cannot write %s", qPrintable(path));
}

// What a screen shows of its widgets: geometry, font and style sheet of each, in a fixed order.
QStringList looks(const QWidget* screen) {
    QStringList out;
    for (const QWidget* w : screen->findChildren<QWidget*>()) {
        const QRect g = w->geometry();
        out << QStringLiteral("%1 %2,%3 %4x%5 %6 %7")
                   .arg(w->objectName())
                   .arg(g.x())
                   .arg(g.y())
                   .arg(g.width())
                   .arg(g.height())
                   .arg(w->font().toString(), w->styleSheet());
    }
    return out;
}

int pixelsOf(const QString& sheet, const QString& property) {
    const QRegularExpression re(property + QStringLiteral(":\\s*(\\d+)px"));
    const QRegularExpressionMatch m = re.match(sheet);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

// Every screen is shown scaled as a whole to its monitor: the window's size and place, the
// controls' geometry and fonts, measures the screens change while shown, pictures drawn at the
// shown size, and clicks that still reach the control under the pointer.
class ScreenScalingTest : public QObject {
    Q_OBJECT
  private slots:
    void windows_data() {
        QTest::addColumn<QRect>("work");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("window");  // the client area on the desktop
        QTest::newRow("netbook 1024x600") << kNetbook << kFrame << QRect(135, 32, 753, 564);
        QTest::newRow("laptop 1366x768, panel on top")
            << QRect(0, 40, 1366, 728) << kFrame << QRect(221, 72, 924, 692);
        QTest::newRow("full HD") << QRect(0, 0, 1920, 1040) << kFrame << QRect(290, 32, 1340, 1004);
        QTest::newRow("4K, frame at double size")
            << QRect(0, 0, 3840, 2120) << QMargins(8, 64, 8, 8) << QRect(552, 64, 2735, 2048);
    }
    // Every screen takes the largest size whose window fits the work area with its frame, and
    // stands in its middle.
    void windows() {
        QFETCH(QRect, work);
        QFETCH(QMargins, frame);
        QFETCH(QRect, window);
        GameDriver d(
            onMonitor(work, QRect(QPoint(0, 0), work.bottomRight() + QPoint(1, 1)), frame));
        mdl_variable& st = d.state();
        st.spieleranzahl = 1;
        st.spieler[1] = {QStringLiteral("Anna"), QStringLiteral("10"), QStringLiteral("0.jpg")};
        for (ScreenId id :
             {ScreenId::frm_anleitung, ScreenId::frm_einstellungen, ScreenId::frm_tasten,
              ScreenId::frm_spielerauswahl, ScreenId::frm_lade, ScreenId::frm_sieger,
              ScreenId::frm_highscore, ScreenId::frm_login, ScreenId::frm_db}) {
            Screen* screen = d.game().screens().show(id);
            QVERIFY(screen);
            QCOMPARE(screen->geometry(), window);
            QVERIFY(work.contains(screen->geometry().marginsAdded(frame)));
        }
    }

    void boardClick_data() {
        QTest::addColumn<QRect>("monitor");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<int>("cellWidth");
        QTest::newRow("netbook window") << kNetbook << kFrame << false << 30;
        QTest::newRow("design size") << kDesignMonitor << QMargins() << false << 41;
        QTest::newRow("projector full screen") << kProjector << QMargins() << true << 58;
    }
    // A click on the middle of cell 45, wherever the scale put it, reaches cell 45.
    void boardClick() {
        QFETCH(QRect, monitor);
        QFETCH(QMargins, frame);
        QFETCH(bool, fullScreen);
        QFETCH(int, cellWidth);
        BoardDriver d(monitor, monitor, frame);
        d.game().screens().setFullScreen(fullScreen);
        frm_main* board = d.play();
        QVERIFY(board);
        LetterCell* target = d.cell(45);
        QCOMPARE(target->width(), cellWidth);
        // Cell 45 at design size: row 4, column 5; 41 pixels at (440, 200).
        const QPoint middle = board->toScreen(QPoint(460, 220));
        QWidget* hit = board->childAt(middle);
        QCOMPARE(hit, static_cast<QWidget*>(target));
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(board, middle));
        QCOMPARE(d.state().aktuelles_wort, QStringLiteral("45 "));
        QCOMPARE(target->look(), CellLook::Selected);
    }

    // On a full HD projector in full screen the letters are at least 60 pixels high (font size).
    void lettersOnProjector() {
        BoardDriver d(kProjector, kProjector);
        d.game().screens().setFullScreen(true);
        QVERIFY(d.play());
        QVERIFY(QFontInfo(d.cell(45)->font()).pixelSize() >= 60);
    }

    // What a screen states while shown, in design pixels, is shown scaled: the time bar, the
    // intro's fuse, and a control added later.
    void designChangesWhileShown() {
        BoardDriver d(kNetbook, kNetbook, kFrame);
        frm_main* board = d.play();
        QVERIFY(board);
        const double scale = board->scale();
        QVERIFY(scale < 0.8);
        auto* bar = d.widget(QStringLiteral("lbl_progressbar"));
        d.tickClock(40);
        const double design = (7125.0 - 40 * d.state().balkenschritt) / 15.0;
        QVERIFY2(qAbs(bar->width() - design * scale) <= 1.0,
                 qPrintable(QString::number(bar->width())));
        QCOMPARE(bar->height(), 4);  // 5 design pixels

        auto* menu = d.game().screens().screen<frm_anleitung>(ScreenId::frm_anleitung);
        QVERIFY(menu);
        for (int i = 0; i < 200; ++i) menu->tick_Timer1();
        const double fuse = std::lround(menu->lunteWidth()) / 15.0;
        QVERIFY(qAbs(menu->findChild<QLabel*>(QStringLiteral("pct_lunte"))->width() -
                     fuse * scale) <= 1.0);

        auto* later = new QLabel(QStringLiteral("Neu"), board);
        design::setFont(later, impactFont(12));
        design::place(later, QRect(60, 500, 200, 30));
        later->show();
        QCOMPARE(later->geometry(), board->toScreen(QRect(60, 500, 200, 30)));
        QVERIFY(qAbs(later->font().pointSizeF() - 12 * scale) < 0.01);
    }

    // Switching full screen on and off brings back exactly what was shown before: geometry,
    // fonts and style sheets of every control, and the sizes inside the instructions.
    void noDrift() {
        GameDriver d(onMonitor(QRect(0, 40, 1366, 728), QRect(0, 0, 1366, 768), kFrame)
                         .preparing([](const QString& folder) {
                             writeFile(folder + QStringLiteral("/anleitung.rtf"),
                                       "{\\rtf1\\ansi{\\fonttbl\\f0 Arial;}\\f0\\li720\\fs40 "
                                       "Willkommen {\\b Pelunar}\\par}");
                         }));
        Screen* menu = d.screen(ScreenId::frm_anleitung);
        Screen* settings = d.game().screens().show(ScreenId::frm_einstellungen);
        QVERIFY(menu && settings);
        auto* instructions = menu->findChild<QTextBrowser*>(QStringLiteral("rtbAnleitung"));
        QTRY_VERIFY(menu->isSettled());
        const QTextBlock block = instructions->document()->begin();
        const double scale = menu->scale();
        QVERIFY(qAbs(block.begin().fragment().charFormat().fontPointSize() - 20 * scale) < 0.01);
        QVERIFY(qAbs(block.blockFormat().leftMargin() - 48 * scale) < 0.01);

        const QStringList menuBefore = looks(menu);
        const QStringList settingsBefore = looks(settings);
        d.game().screens().setFullScreen(true);
        QCOMPARE(menu->size(), QSize(1366, 768));
        QVERIFY(looks(menu) != menuBefore);
        d.game().screens().setFullScreen(false);
        QCOMPARE(looks(menu), menuBefore);
        QCOMPARE(looks(settings), settingsBefore);
        const QTextBlock again = instructions->document()->begin();
        QVERIFY(qAbs(again.begin().fragment().charFormat().fontPointSize() - 20 * scale) < 1e-9);
        QVERIFY(qAbs(again.blockFormat().leftMargin() - 48 * scale) < 1e-9);
    }

    // Style sheets are scaled so that round stays round: the option buttons' ring on a netbook.
    void styleSheets() {
        GameDriver d(onMonitor(kNetbook, kNetbook, kFrame));
        Screen* settings = d.game().screens().show(ScreenId::frm_einstellungen);
        auto* option = settings->findChild<QRadioButton*>(QStringLiteral("op_deutsch"));
        const QString sheet = option->styleSheet();
        const QString indicator = sheet.mid(sheet.indexOf(QStringLiteral("::indicator {")));
        const int width = pixelsOf(indicator, QStringLiteral("width"));
        const int border = pixelsOf(indicator, QStringLiteral("border"));
        const int radius = pixelsOf(indicator, QStringLiteral("border-radius"));
        QVERIFY(width > 0 && width < 18);
        QVERIFY2(2 * radius <= width + 2 * border, qPrintable(indicator));
        auto* list = d.screen(ScreenId::frm_anleitung)
                         ->findChild<QTextBrowser*>(QStringLiteral("rtbAnleitung"));
        QCOMPARE(pixelsOf(list->verticalScrollBar()->styleSheet(), QStringLiteral("width")), 9);
    }

    // A grid of many rows gets rows of the scaled height, and its scroll range follows them; its
    // header's font follows the scale too.
    void gridRows() {
        QStringList words;
        for (int i = 0; i < 500; ++i)
            words << QStringLiteral("WORT%1").arg(i, 3, 10, QLatin1Char('0'));
        GameDriver d(GameDriverOptions()
                         .withDictionary(QStringLiteral("deutsch"), words)
                         .onMonitor(kNetbook, kNetbook, kFrame));
        Screen* editor = d.game().screens().show(ScreenId::frm_db);
        auto* grid = editor->findChild<QTableView*>(QStringLiteral("DataGrid1"));
        QVERIFY(grid && grid->model()->rowCount() == 500);
        auto rowsFollow = [grid, editor] {
            // The column header (styled by a sheet) has the grid's font at the scale.
            QVERIFY(qAbs(grid->horizontalHeader()->font().pointSizeF() - 12 * editor->scale()) <
                    0.01);
            const int row = grid->verticalHeader()->sectionSize(0);
            QCOMPARE(row, grid->verticalHeader()->defaultSectionSize());
            QCOMPARE(grid->verticalHeader()->sectionSize(499), row);
            const int visible = grid->viewport()->height() / row;
            QVERIFY2(qAbs(grid->verticalScrollBar()->maximum() - (500 - visible)) <= 1,
                     qPrintable(QStringLiteral("maximum %1, %2 rows visible")
                                    .arg(grid->verticalScrollBar()->maximum())
                                    .arg(visible)));
        };
        rowsFollow();
        const int windowed = grid->verticalHeader()->sectionSize(0);
        // Full screen on the same monitor is a little larger, and so are the rows.
        d.game().screens().setFullScreen(true);
        QVERIFY(grid->verticalHeader()->sectionSize(0) > windowed);
        rowsFollow();
    }

    void pictures_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("colour");  // invalid: no picture
        QTest::newRow("SVG beside the JPEG: drawn from the SVG") << "sieger_1" << QColor(Qt::green);
        QTest::newRow("JPEG alone") << "sieger_2" << QColor(Qt::red);
        QTest::newRow("unreadable SVG: the JPEG") << "sieger_3" << QColor(Qt::red);
        QTest::newRow("neither") << "sieger_4" << QColor();
    }
    // Companion pictures are drawn at the size shown, in device pixels, from the SVG where one
    // stands beside the stored picture.
    void pictures() {
        QFETCH(QString, label);
        QFETCH(QColor, colour);
        GameDriver d(onMonitor(QRect(0, 0, 1920, 1040), QRect(0, 0, 1920, 1080), kFrame)
                         .preparing([](const QString& folder) {
                             writeFile(folder + QStringLiteral("/0.svg"), svgOf("#00ff00"));
                             writeJpeg(folder + QStringLiteral("/0.jpg"), Qt::red);
                             writeJpeg(folder + QStringLiteral("/1.jpg"), Qt::red);
                             writeFile(folder + QStringLiteral("/2.svg"), "<svg this is not");
                             writeJpeg(folder + QStringLiteral("/2.jpg"), Qt::red);
                         }));
        mdl_variable& st = d.state();
        st.spieleranzahl = 4;
        for (int i = 1; i <= 4; ++i) {
            st.spieler[i] = {QStringLiteral("P%1").arg(i), QString::number(50 - 10 * i),
                             QStringLiteral("%1.jpg").arg(i - 1)};
        }
        Screen* ceremony = d.game().screens().show(ScreenId::frm_sieger);
        QVERIFY(ceremony && ceremony->scale() > 1.3);
        auto* shown = ceremony->findChild<QLabel*>(label);
        const QPixmap pixmap = shown->pixmap();
        if (!colour.isValid()) {
            QVERIFY(pixmap.isNull());
            return;
        }
        QCOMPARE(pixmap.size(), shown->size() * ceremony->devicePixelRatioF());
        const QColor middle = pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2);
        QVERIFY2(
            qAbs(middle.red() - colour.red()) < 40 && qAbs(middle.green() - colour.green()) < 40,
            qPrintable(middle.name()));
    }

    // The desktop's frame is kept for the next start, so that its first window is sized right at
    // once; a kept file that is not four plausible widths leaves the guess.
    void frameKeptForNextStart_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QMargins>("frame");
        const QMargins guess = DesktopDisplay().frame();
        QTest::newRow("kept") << QByteArray("1 20 1 1\n") << QMargins(1, 20, 1, 1);
        QTest::newRow("no frame") << QByteArray("0 0 0 0") << QMargins();
        QTest::newRow("missing") << QByteArray() << guess;
        QTest::newRow("three widths") << QByteArray("1 20 1") << guess;
        QTest::newRow("not numbers") << QByteArray("a b c d") << guess;
        QTest::newRow("negative") << QByteArray("-1 20 1 1") << guess;
        QTest::newRow("too wide") << QByteArray("1 20 1 999") << guess;
    }
    void frameKeptForNextStart() {
        QFETCH(QByteArray, file);
        QFETCH(QMargins, frame);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cache/window-frame"));
        if (!file.isNull()) {
            QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("cache"))));
            writeFile(path, file);
        }
        DesktopDisplay start;
        start.rememberFrameIn(path);
        QCOMPARE(start.frame(), frame);

        start.noteFrame(QMargins(2, 24, 2, 3));
        DesktopDisplay next;
        next.rememberFrameIn(path);
        QCOMPARE(next.frame(), QMargins(2, 24, 2, 3));
    }
};

QTEST_MAIN(ScreenScalingTest)
#include "test_screen_scaling.moc"
