#include <QAbstractItemView>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include "game/frm_main.h"
#include "game/solutions_widget.h"
#include "support/board_driver.h"
#include "support/game_driver.h"

// What the children see on the dark screens, checked on the painted pixels: lists and grids
// are dark with light text and red found solutions, the chosen option is the one with the
// orange dot, and a companion already taken is dimmed but still visible.
class ScreenLooksTest : public QObject {
    Q_OBJECT

    static int lightness(const QColor& c) { return qGray(c.rgb()); }
    static bool isRed(const QColor& c) { return c.red() > 200 && c.green() < 70 && c.blue() < 70; }
    static bool isOrange(const QColor& c) {
        return c.red() > 200 && c.green() > 80 && c.green() < 170 && c.blue() < 60;
    }

    // Counts the pixels of a rectangle of image that meet test.
    template <class Test>
    static int count(const QImage& image, const QRect& rect, Test test) {
        int n = 0;
        const QRect area = rect.intersected(image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) n += test(image.pixelColor(x, y));
        }
        return n;
    }

    static double meanLightness(const QImage& image) {
        double sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) sum += lightness(image.pixelColor(x, y));
        }
        return sum / (double(image.width()) * image.height());
    }

    static double meanColourfulness(const QImage& image) {
        double sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                sum += std::max({c.red(), c.green(), c.blue()}) -
                       std::min({c.red(), c.green(), c.blue()});
            }
        }
        return sum / (double(image.width()) * image.height());
    }

    // The rows of an item view as painted, and the part of it below the last row.
    struct PaintedView {
        QImage image;
        QRect viewport;  // in image coordinates
        QAbstractItemView* view = nullptr;

        explicit PaintedView(QAbstractItemView* v) : view(v) {
            image = v->grab().toImage();
            viewport = QRect(v->viewport()->mapTo(v, QPoint(0, 0)), v->viewport()->size());
        }
        QRect row(int r) const {
            const QRect at = view->visualRect(view->model()->index(r, 0));
            return at.translated(viewport.topLeft()).intersected(viewport);
        }
        QRect belowRows() const {
            const QRect last = row(view->model()->rowCount() - 1);
            return QRect(viewport.left(), last.bottom() + 1, viewport.width(),
                         viewport.bottom() - last.bottom());
        }
    };

    static void checkDark(const PaintedView& painted) {
        const QRect empty = painted.belowRows();
        QVERIFY2(empty.height() > 10, "no empty part below the rows");
        const int pixels = empty.width() * empty.height();
        QVERIFY2(count(painted.image, empty, [](const QColor& c) { return lightness(c) < 50; }) ==
                     pixels,
                 "the ground of the list is not dark");
        QVERIFY2(count(painted.image, painted.row(0),
                       [](const QColor& c) { return lightness(c) > 150; }) > 20,
                 "no light text in the first row");
    }

  private slots:
    // Guards against white boxes on the dark screens: the board's found-words list, the
    // editor's word grid and the highscore grid paint a dark ground with light text.
    void listsAreDark_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("found words on the board") << "board";
        QTest::newRow("dictionary editor grid") << "editor";
        QTest::newRow("highscore grid") << "highscore";
    }
    void listsAreDark() {
        QFETCH(QString, where);
        if (where == QLatin1String("board")) {
            BoardDriver d;
            d.setGame({QStringLiteral("Anna")}, 1);
            d.play();
            d.clickCells(QStringLiteral("10 11 12"));
            d.click(QStringLiteral("cmd_pruefe"));
            checkDark(PaintedView(d.child<QAbstractItemView>(QStringLiteral("lst_richtigwort"))));
        } else if (where == QLatin1String("editor")) {
            GameDriver d(GameDriverOptions()
                             .withDictionary(QStringLiteral("deutsch"), {"HAUS", "BAUM", "HASE"})
                             .notStarted());
            Screen* db = d.game().screens().show(ScreenId::frm_db);
            checkDark(PaintedView(control<QAbstractItemView>(db, QStringLiteral("DataGrid1"))));
        } else {
            GameDriver d(
                GameDriverOptions()
                    .withHighscore({{QStringLiteral("Anna"), 120, QDate(2026, 1, 2), QTime(9, 0)}})
                    .notStarted());
            Screen* list = d.game().screens().show(ScreenId::frm_highscore);
            checkDark(PaintedView(control<QAbstractItemView>(list, QStringLiteral("DataGrid1"))));
        }
    }

    // Guards the point of the solutions list: on its dark ground the found solutions show pure
    // red and the others light grey, also once a solution was pressed.
    void foundSolutionsStandOut() {
        BoardDriver d;
        d.setGame({QStringLiteral("Anna")}, 1);
        frm_main* board = d.play();
        // TOR, the fourth of the words ROT, ROTO, TO, TOR.
        d.clickCells(QStringLiteral("10 11 12"));
        d.click(QStringLiteral("cmd_pruefe"));
        d.tickClock(400);
        QVERIFY(board->zug_beendet());
        auto* view = d.child<SolutionsView>(QStringLiteral("ListView1"));
        QVERIFY(view->isVisible());
        // A player's press on the second solution selects it.
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(view->model()->index(1, 0)).center());
        QCOMPARE(view->currentIndex().row(), 1);

        const PaintedView painted(view);
        checkDark(painted);
        for (int row = 0; row < 5; ++row) {
            const int red = count(painted.image, painted.row(row), isRed);
            if (row == 3) {
                QVERIFY2(red > 20, "the found solution is not red");
            } else {
                QVERIFY2(red == 0, qPrintable(QStringLiteral("row %1 has red").arg(row + 1)));
            }
        }
    }

    // Guards the option buttons reading the wrong way round: the chosen one shows an orange dot
    // in its indicator, the other an empty indicator; both indicators are large.
    void chosenOptionHasTheDot_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("other");
        QTest::newRow("settings, language") << int(ScreenId::frm_einstellungen) << "op_deutsch"
                                            << "op_english";
        QTest::newRow("editor, dictionary") << int(ScreenId::frm_db) << "Option1"
                                            << "Option2";
    }
    void chosenOptionHasTheDot() {
        QFETCH(int, screen);
        QFETCH(QString, chosen);
        QFETCH(QString, other);
        GameDriver d(GameDriverOptions()
                         .withDictionary(QStringLiteral("deutsch"), {"HAUS"})
                         .withDictionary(QStringLiteral("english"), {"HOUSE"}));
        Screen* s = d.game().screens().show(ScreenId(screen));
        for (const QString& name : {chosen, other}) {
            auto* option = control<QRadioButton>(s, name);
            QCOMPARE(option->isChecked(), name == chosen);
            QStyleOptionButton opt;
            opt.initFrom(option);
            const QRect indicator =
                option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, option);
            QVERIFY2(indicator.width() >= 20 && indicator.height() >= 20,
                     "indicator too small for children");
            const QImage image = option->grab().toImage();
            const QRect middle(indicator.center() - QPoint(2, 2), QSize(5, 5));
            const int orange = count(image, middle, isOrange);
            if (name == chosen) {
                QVERIFY2(orange == 25, qPrintable(name + QStringLiteral(" shows no dot")));
            } else {
                QVERIFY2(orange == 0, qPrintable(name + QStringLiteral(" shows a dot")));
                QVERIFY(count(image, middle, [](const QColor& c) { return lightness(c) < 60; }) ==
                        25);
            }
        }
    }

    // Guards the look of a taken companion: darker and greyer than a free one, yet still
    // visible; the picture itself stays as it was loaded.
    void takenCompanionIsDimmed() {
        GameDriver d(GameDriverOptions()
                         .withDictionary(QStringLiteral("deutsch"), {"HAUS"})
                         .preparing([](const QString& folder) {
                             for (int i = 0; i < 5; ++i) {
                                 QImage picture(185, 305, QImage::Format_RGB32);
                                 picture.fill(QColor(240, 160, 40));
                                 picture.save(folder + QStringLiteral("/%1.jpg").arg(i));
                             }
                         }));
        d.state().spieleranzahl = 2;
        d.state().spieler[1].name = QStringLiteral("Anna");
        d.state().spieler[2].name = QStringLiteral("Ben");
        Screen* s = d.game().screens().show(ScreenId::frm_spielerauswahl);
        auto* taken = control<QLabel>(s, QStringLiteral("pct_spieler_1"));
        auto* free = control<QLabel>(s, QStringLiteral("pct_spieler_0"));
        QTest::mouseClick(taken, Qt::LeftButton);
        QVERIFY(!taken->isEnabled());
        QVERIFY(free->isEnabled());

        const QImage takenImage = taken->grab().toImage();
        const QImage freeImage = free->grab().toImage();
        const double takenLight = meanLightness(takenImage);
        const double freeLight = meanLightness(freeImage);
        QVERIFY2(takenLight < freeLight * 0.6, "the taken picture is not darker");
        QVERIFY2(takenLight > freeLight * 0.2, "the taken picture is no longer visible");
        QVERIFY2(meanColourfulness(takenImage) < meanColourfulness(freeImage) * 0.3,
                 "the taken picture keeps its colours");
        QCOMPARE(taken->pixmap().toImage().pixelColor(90, 150).red(),
                 free->pixmap().toImage().pixelColor(90, 150).red());
    }

    // A hidden screen lets go of its drawings (background, pictures, backing store) and makes
    // them again when it is shown: the main menu after a game and the companion choice look as
    // they did before they were hidden.
    void hiddenScreenLooksTheSameWhenShownAgain_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("background");
        QTest::newRow("main menu") << int(ScreenId::frm_anleitung)
                                   << QStringLiteral("hintergrund_menu.jpg");
        QTest::newRow("companion choice") << int(ScreenId::frm_spielerauswahl)
                                          << QStringLiteral("hintergrund_auswahl.jpg");
    }
    void hiddenScreenLooksTheSameWhenShownAgain() {
        QFETCH(int, screen);
        QFETCH(QString, background);
        GameDriver d(GameDriverOptions()
                         .withDictionary(QStringLiteral("deutsch"), {"HAUS"})
                         .preparing([&](const QString& folder) {
                             // Left half blue, right half yellow; companions in shades of green.
                             QImage ground(1023, 766, QImage::Format_RGB32);
                             ground.fill(QColor(30, 60, 200));
                             for (int y = 0; y < ground.height(); ++y) {
                                 for (int x = 512; x < ground.width(); ++x)
                                     ground.setPixel(x, y, qRgb(230, 210, 40));
                             }
                             QVERIFY(ground.save(folder + QLatin1Char('/') + background, "PNG"));
                             for (int i = 0; i < 5; ++i) {
                                 QImage picture(185, 305, QImage::Format_RGB32);
                                 picture.fill(QColor(20, 100 + 30 * i, 20));
                                 QVERIFY(picture.save(folder + QStringLiteral("/%1.jpg").arg(i),
                                                      "PNG"));
                             }
                         }));
        d.state().spieleranzahl = 2;
        d.state().spieler[1].name = QStringLiteral("Anna");
        d.state().spieler[2].name = QStringLiteral("Ben");
        const auto id = static_cast<ScreenId>(screen);
        Screen* s = d.game().screens().show(id);
        QVERIFY(s);
        // The menu's intro moves on with the clock: it is ended, so that only the drawings count.
        if (id == ScreenId::frm_anleitung)
            QTest::keyClick(s, Qt::Key_Escape);
        QCoreApplication::processEvents();
        // What a screen holds back for after its first frame (the menu's instructions) is there.
        QTRY_VERIFY(s->isSettled());
        const QImage before = s->grab().toImage();
        // The background is there: blue on the left, yellow on the right, below any control.
        QCOMPARE(before.pixelColor(5, before.height() - 5).blue(), 200);
        QCOMPARE(before.pixelColor(before.width() - 5, before.height() - 5).red(), 230);

        d.game().screens().hide(id);
        QCoreApplication::processEvents();
        d.game().screens().show(id);
        QCoreApplication::processEvents();
        QVERIFY(s->grab().toImage() == before);
    }
};

QTEST_MAIN(ScreenLooksTest)
#include "test_screen_looks.moc"
