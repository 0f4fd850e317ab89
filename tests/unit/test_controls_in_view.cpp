/*
 * Builds every screen in a range of states, then resizes it full screen across many monitor sizes
 * and checks its layout at each size. Each data row holds a Setup closure that returns a Shown, so
 * the screen and the driver that owns its game live together for the whole test. The drivers put a
 * screen into the wanted state: GameDriver for single screens, BoardDriver for the board,
 * LessonDriver for both sides of a class lesson. faults() gathers the layout problems of the
 * current size. allSizes fails with the screen's name, size, scale and its first six faults.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/frm_anleitung.h"
#include "game/frm_main.h"
#include "game/letter_cell_widget.h"
#include "lesson/lesson_readiness.h"
#include "state/mdl_variable.h"
#include "support/board_driver.h"
#include "support/game_driver.h"
#include "support/lesson_driver.h"
#include "ui/label_button.h"
#include "ui/screen.h"

namespace {

// A screen in one of its states, with the driver that keeps its game alive.
struct Shown {
    // Shared rather than unique so that a lesson screen's driver can keep the whole LessonDriver
    // alive (see lessonIn); screen points into the game this driver owns.
    std::shared_ptr<GameDriver> driver;
    Screen* screen = nullptr;
};
using Setup = std::function<Shown()>;
}  // namespace
// Lets QTest::addColumn<Setup> and QFETCH carry the std::function; the macro has to stand at
// global scope, hence the closed namespace around it.
Q_DECLARE_METATYPE(Setup)
namespace {

// The screen is shown before the driver is moved into the result, because after the move the local
// unique_ptr is null.
Shown onScreen(std::unique_ptr<GameDriver> driver, ScreenId id) {
    Shown shown;
    shown.screen = driver->game().screens().show(id);
    shown.driver = std::move(driver);
    return shown;
}

// Adds a German dictionary holding HAUS and MAUS to whatever options the caller passes, then
// builds the driver from them.
std::unique_ptr<GameDriver> gameWith(GameDriverOptions options = {}) {
    return std::make_unique<GameDriver>(
        std::move(options.withDictionary(QStringLiteral("deutsch"), {"HAUS", "MAUS"})));
}

// Fills player slots 1 to 4 with names of mixed lengths, points as strings and pictures counted
// from 0: slot 1 is "Maximilian", "90", "0.jpg"; slot 4 is "Friederike", "60", "3.jpg".
void fourPlayers(mdl_variable& st) {
    st.spieleranzahl = 4;
    const char* names[] = {"Maximilian", "Anna-Lena", "Jo", "Friederike"};
    for (int i = 1; i <= 4; ++i) {
        st.spieler[i] = {QString::fromLatin1(names[i - 1]), QString::number(100 - 10 * i),
                         QStringLiteral("%1.jpg").arg(i - 1)};
    }
}

// The board of a timed game or a "Freeplay!" game, in play or after its end. Players: one for
// the last turn of the game ("Zur Siegerehrung"), two for a turn with a next player.
Shown boardIn(int players, bool freeplay, bool ended) {
    // The BoardDriver ends up in the GameDriver pointer of Shown, together with the frm_main it
    // plays.
    auto driver = std::make_unique<BoardDriver>();
    QStringList names{QStringLiteral("Anna")};
    if (players > 1)
        names << QStringLiteral("Bert");
    driver->setGame(names, 1, freeplay ? 6 : 0, 0, 30);
    frm_main* b = driver->play();
    // The timed board's end comes from moving the clock on by 400; the freeplay board's comes from
    // a single click on cmd_sende, matching the "after first click" row.
    if (ended) {
        if (freeplay)
            driver->click(QStringLiteral("cmd_sende"));
        else
            driver->tickClock(400);
    }
    Shown shown;
    shown.screen = b;
    shown.driver = std::move(driver);
    return shown;
}

// A screen of the class lesson, on the teacher's game or the pupil's: drive brings the lesson
// into the state wanted; the whole lesson stays alive with the screen.
enum class Side { Teacher, Pupil };
// Unless told otherwise, the lesson uses the readiness {true, true, false, {}}; the "school
// broker" row passes true in its third place.
Shown lessonIn(Side side, ScreenId id, const std::function<void(LessonDriver&)>& drive,
               const lesson::LessonReadiness& ready = {true, true, false, {}}) {
    auto lesson = std::make_shared<LessonDriver>(
        QStringList{LessonDriver::wordAt(10, 3), LessonDriver::wordAt(20, 3)});
    // Readiness and addresses are set before drive runs, so the screens that drive opens already
    // see them.
    lesson->net.ready = ready;
    // A computer with an address of each kind, as long as they come.
    lesson->net.numericAddresses = {
        QStringLiteral("192.168.100.200:54321"),
        QStringLiteral("[2001:db8:1234:5678:9abc:def0:1234:5678]:54321"),
        QStringLiteral("127.0.0.1:54321")};
    // drive may work both games; only the chosen side's screen is returned.
    drive(*lesson);
    GameDriver* game = side == Side::Teacher ? &lesson->teacher : &lesson->pupil;
    Shown shown;
    // screen(id) can return null if drive never opened that screen; allSizes then fails at
    // QVERIFY(s.screen).
    shown.screen = game->screen(id);
    // The aliasing constructor shares ownership of the whole LessonDriver while pointing at one of
    // its games. The other side and the network stay alive as long as the Shown does.
    shown.driver = std::shared_ptr<GameDriver>(lesson, game);
    return shown;
}

// A class of 30 with names as long as the join allows.
QStringList longNames(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("Maximilian-Alexa %1").arg(i, 2, 10, QLatin1Char('0')).left(20);
    return names;
}

// The lesson's turn with the class playing: the pupils without a screen find words, some of
// them the same.
void classPlays(LessonDriver& l) {
    // others() counts the pupils without a screen. Every third of them (i = 0, 3, 6, …) submits
    // the path at 20 and the rest the path at 10, so several pupils report the same word. The tick
    // then brings their words in.
    l.startTurn();
    for (int i = 0; i < l.others(); ++i)
        l.submitFor(i, LessonDriver::pathAt(i % 3 == 0 ? 20 : 10, 3));
    l.tick();
}

bool isClickable(const QWidget* w) {
    // These are the widgets treated as controls for the area and overlap checks; a plain QLabel is
    // none of them.
    return qobject_cast<const LabelButton*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const LetterCell*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

// The text a label shows does not fit its box.
bool textCut(const QLabel* label) {
    // An empty label has nothing to cut, and a label showing a pixmap shows no text, so neither is
    // checked.
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return false;
    const QSize hint = label->sizeHint();
    // A wrapped label may grow downwards, so it is judged by the height it needs at its present
    // width rather than by its size hint.
    if (label->wordWrap())
        return label->heightForWidth(label->width()) > label->height();
    // An unwrapped label is cut if its hint is wider or taller than its box.
    return hint.width() > label->width() || hint.height() > label->height();
}

// Everything wrong with the screen as shown now: controls outside the design area or overlapping
// another control, texts that do not fit.
QStringList faults(const Screen* screen) {
    QStringList out;
    // The design area the controls must lie in; parts of the window outside it do not count.
    const QRect area = screen->contentRect();
    QList<const QWidget*> shown;
    // Only direct children are checked. isVisibleTo(screen) judges visibility relative to the
    // screen, and separate windows such as popups are left out.
    for (const QObject* child : screen->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (w && !w->isWindow() && w->isVisibleTo(screen))
            shown.append(w);
    }
    for (const QWidget* w : shown) {
        // The whole geometry must lie inside the area; a control that sticks out by one pixel is
        // reported.
        if (isClickable(w) && !area.contains(w->geometry())) {
            out << QStringLiteral("%1 at %2,%3 %4x%5 outside the area")
                       .arg(w->objectName())
                       .arg(w->x())
                       .arg(w->y())
                       .arg(w->width())
                       .arg(w->height());
        }
        if (isClickable(w)) {
            // Each control is compared with every shown widget, labels included. When two controls
            // overlap, the pair is reported twice, once from each side.
            for (const QWidget* other : shown) {
                if (other != w && other->geometry().intersects(w->geometry()))
                    out << QStringLiteral("%1 overlaps %2")
                               .arg(w->objectName(), other->objectName());
            }
        }
        // Text fit is checked for every shown label, whether or not it counts as a control.
        if (const auto* label = qobject_cast<const QLabel*>(w); label && textCut(label)) {
            out << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                       .arg(w->objectName(), label->text())
                       .arg(label->sizeHint().width())
                       .arg(label->sizeHint().height())
                       .arg(w->width())
                       .arg(w->height());
        }
        // A button's text is not a QLabel, so its own size hint decides whether the text fits.
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            const QSize hint = button->sizeHint();
            if (hint.width() > w->width() || hint.height() > w->height())
                out << QStringLiteral("%1 needs %2x%3, has %4x%5")
                           .arg(w->objectName())
                           .arg(hint.width())
                           .arg(hint.height())
                           .arg(w->width())
                           .arg(w->height());
        }
    }
    // An empty list means the screen is right at this size.
    return out;
}

}  // namespace

// Every screen in every state, at every window height from a netbook's to 4K and at widths
// from 1024 to 3840 pixels: each control lies inside the design area and clear of the others,
// and every label's text fits its box. Scales that round a design edge or a font differently
// once hid buttons behind the solutions list and cut the last letter off labels.
class ControlsInViewTest : public QObject {
    Q_OBJECT
  private slots:
    void allSizes_data() {
        QTest::addColumn<Setup>("setup");
        // The main menu is checked after a click on RichTextBox1, which puts it into the state
        // measured here.
        QTest::newRow("main menu") << Setup([] {
            Shown s = onScreen(gameWith(), ScreenId::frm_anleitung);
            s.driver->click(ScreenId::frm_anleitung, QStringLiteral("RichTextBox1"));
            return s;
        });
        QTest::newRow("settings, four players") << Setup([] {
            Shown s = onScreen(gameWith(), ScreenId::frm_einstellungen);
            // Index 3 of the player-count box is the four-player state this row is named for.
            control<QComboBox>(s.screen, QStringLiteral("combo_spielerzahl"))->setCurrentIndex(3);
            return s;
        });
        QTest::newRow("key capture")
            << Setup([] { return onScreen(gameWith(), ScreenId::frm_tasten); });
        QTest::newRow("companions") << Setup([] {
            auto driver = gameWith();
            fourPlayers(driver->state());
            return onScreen(std::move(driver), ScreenId::frm_spielerauswahl);
        });
        QTest::newRow("board, timed, in play") << Setup([] { return boardIn(2, false, false); });
        QTest::newRow("board, time up, next player")
            << Setup([] { return boardIn(2, false, true); });
        QTest::newRow("board, time up, ceremony next")
            << Setup([] { return boardIn(1, false, true); });
        QTest::newRow("board, freeplay, in play") << Setup([] { return boardIn(1, true, false); });
        QTest::newRow("board, freeplay, after first click")
            << Setup([] { return boardIn(1, true, true); });
        QTest::newRow("login") << Setup([] {
            return onScreen(gameWith(GameDriverOptions().withPassword(QStringLiteral("geheim"))),
                            ScreenId::frm_login);
        });
        QTest::newRow("login, password record missing")
            << Setup([] { return onScreen(gameWith(), ScreenId::frm_login); });
        QTest::newRow("editor") << Setup([] { return onScreen(gameWith(), ScreenId::frm_db); });
        QTest::newRow("editor, blocklist") << Setup([] {
            Shown s = onScreen(gameWith(), ScreenId::frm_db);
            s.driver->click(ScreenId::frm_db, QStringLiteral("cmd_sperrliste"));
            return s;
        });
        QTest::newRow("highscore") << Setup([] {
            // Twelve rows with long names and four-digit scores, from 9000 down to 8989, so the
            // list is full and wide.
            QList<HighscoreRow> rows;
            for (int i = 0; i < 12; ++i) {
                rows.append({QStringLiteral("Maximilian-Alexander %1").arg(i), 9000 - i,
                             QDate(2024, 3, 1), QTime(10, 0)});
            }
            return onScreen(gameWith(GameDriverOptions().withHighscore(rows)),
                            ScreenId::frm_highscore);
        });
        QTest::newRow("ceremony") << Setup([] {
            auto driver = gameWith();
            fourPlayers(driver->state());
            return onScreen(std::move(driver), ScreenId::frm_sieger);
        });

        // The class lesson.
        QTest::newRow("lesson choice") << Setup([] {
            return lessonIn(Side::Teacher, ScreenId::frm_klassenspiel, [](LessonDriver& l) {
                LessonDriver::press(l.teacher, ScreenId::frm_anleitung,
                                    QStringLiteral("RichTextBox1"));
                LessonDriver::press(l.teacher, ScreenId::frm_anleitung,
                                    QStringLiteral("cmd_klasse"));
            });
        });
        QTest::newRow("lesson choice, leading greyed") << Setup([] {
            // The explanation the game gives where mosquitto is missing.
            const lesson::LessonReadiness ready =
                lesson::lessonReadiness(QString(), QStringLiteral("/nonexistent/pelunar.conf"));
            return lessonIn(
                Side::Teacher, ScreenId::frm_klassenspiel,
                [](LessonDriver& l) {
                    LessonDriver::press(l.teacher, ScreenId::frm_anleitung,
                                        QStringLiteral("RichTextBox1"));
                    LessonDriver::press(l.teacher, ScreenId::frm_anleitung,
                                        QStringLiteral("cmd_klasse"));
                },
                ready);
        });
        QTest::newRow("teacher's setup") << Setup([] {
            return lessonIn(Side::Teacher, ScreenId::frm_lehrer,
                            [](LessonDriver& l) { l.toSetup(); });
        });
        QTest::newRow("projector, 30 pupils waiting") << Setup([] {
            return lessonIn(Side::Teacher, ScreenId::frm_lehrer, [](LessonDriver& l) {
                l.openLesson(2);
                l.addPupils(longNames(30));
            });
        });
        QTest::newRow("projector, turn") << Setup([] {
            return lessonIn(Side::Teacher, ScreenId::frm_lehrer, [](LessonDriver& l) {
                l.openLesson(2);
                l.addPupils(longNames(29));
                l.openJoin();
                // 29 pupils are added and the pupil with a screen joins as the 30th, so the class
                // is full.
                l.join(longNames(30).last());
                classPlays(l);
            });
        });
        QTest::newRow("projector, after a turn") << Setup([] {
            return lessonIn(Side::Teacher, ScreenId::frm_lehrer, [](LessonDriver& l) {
                l.openLesson(2);
                l.addPupils(longNames(29));
                classPlays(l);
                l.endTurn();
            });
        });
        QTest::newRow("projector, end of the lesson") << Setup([] {
            return lessonIn(Side::Teacher, ScreenId::frm_lehrer, [](LessonDriver& l) {
                // With openLesson(1), this row is named the end of the lesson after one turn,
                // where the row with openLesson(2) is only after a turn.
                l.openLesson(1);
                l.addPupils(longNames(29));
                classPlays(l);
                l.endTurn();
            });
        });
        QTest::newRow("projector, results after the ceremony") << Setup([] {
            return lessonIn(Side::Teacher, ScreenId::frm_lehrer, [](LessonDriver& l) {
                l.openLesson(1);
                l.addPupils(longNames(29));
                classPlays(l);
                l.endTurn();
                LessonDriver::press(l.teacher, ScreenId::frm_lehrer,
                                    QStringLiteral("cmd_ergebnisse"));
            });
        });
        QTest::newRow("teacher, last lesson reopened") << Setup([] {
            return lessonIn(Side::Teacher, ScreenId::frm_lehrer, [](LessonDriver& l) {
                l.openLesson(1);
                l.addPupils(longNames(29));
                classPlays(l);
                l.endTurn();
                // The lesson is ended and the teacher returns to setup, where cmd_letzte reopens
                // the last lesson.
                LessonDriver::press(l.teacher, ScreenId::frm_lehrer, QStringLiteral("cmd_beenden"));
                l.toSetup();
                LessonDriver::press(l.teacher, ScreenId::frm_lehrer, QStringLiteral("cmd_letzte"));
            });
        });
        QTest::newRow("pupil's join") << Setup([] {
            return lessonIn(Side::Pupil, ScreenId::frm_schueler,
                            [](LessonDriver& l) { l.openJoin(); });
        });
        QTest::newRow("pupil's join, school broker") << Setup([] {
            return lessonIn(Side::Pupil, ScreenId::frm_schueler,
                            [](LessonDriver& l) { l.openJoin(); }, {true, true, true, {}});
        });
        QTest::newRow("pupil's join, refused") << Setup([] {
            return lessonIn(Side::Pupil, ScreenId::frm_schueler, [](LessonDriver& l) {
                l.openJoin();
                // No lesson has this code's format: the join's message stands.
                QTest::keyClicks(l.pupil.child<QLineEdit>(ScreenId::frm_schueler, "txt_code"),
                                 "12");
                QTest::keyClicks(l.pupil.child<QLineEdit>(ScreenId::frm_schueler, "txt_name"),
                                 longNames(1).first());
                LessonDriver::press(l.pupil, ScreenId::frm_schueler,
                                    QStringLiteral("cmd_beitreten"));
            });
        });
        QTest::newRow("pupil waiting") << Setup([] {
            return lessonIn(Side::Pupil, ScreenId::frm_schueler, [](LessonDriver& l) {
                l.openLesson(2);
                l.addPupils(longNames(29));
                l.openJoin();
                l.join(longNames(30).last());
            });
        });
        QTest::newRow("pupil's board") << Setup([] {
            return lessonIn(Side::Pupil, ScreenId::frm_schueler, [](LessonDriver& l) {
                l.openLesson(2);
                l.openJoin();
                l.join(longNames(30).last());
                l.startTurn();
                // Presses three cells on the pupil's board and sends them for checking before the
                // tick.
                for (int cell : {10, 11, 12})
                    LessonDriver::press(l.pupil, ScreenId::frm_schueler,
                                        QStringLiteral("cmd_1_%1").arg(cell));
                LessonDriver::press(l.pupil, ScreenId::frm_schueler, QStringLiteral("cmd_pruefe"));
                l.tick();
            });
        });
        QTest::newRow("pupil's results") << Setup([] {
            return lessonIn(Side::Pupil, ScreenId::frm_schueler, [](LessonDriver& l) {
                l.openLesson(2);
                l.addPupils(longNames(29));
                l.openJoin();
                l.join(longNames(30).last());
                classPlays(l);
                l.endTurn();
            });
        });
        QTest::newRow("pupil's results, end of the lesson") << Setup([] {
            return lessonIn(Side::Pupil, ScreenId::frm_schueler, [](LessonDriver& l) {
                l.openLesson(1);
                l.openJoin();
                l.join(longNames(30).last());
                classPlays(l);
                l.endTurn();
            });
        });
    }

    void allSizes() {
        QFETCH(Setup, setup);
        Shown s = setup();
        QVERIFY(s.screen);
        const QString id = s.screen->objectName();
        GameDriver& d = *s.driver;
        // Full screen is set once, before the loop, so each fitWindow below makes the window fill
        // the monitor.
        d.game().screens().setFullScreen(true);
        // Every height with the width to spare, then every fourth width with the height to
        // spare (each rounds the design's edges and fonts differently). Past the width where the
        // height decides the scale, wider windows only move the design area sideways: every
        // 32nd width.
        QList<QSize> sizes;
        for (int height = 600; height <= 2160; ++height) sizes.append(QSize(3840, height));
        // The design's width when scaled to a height of 2160, plus one. Up to this width the width
        // sets the scale, so the loop steps by 4; beyond it the scale stays the same and only the
        // offset changes, so it steps by 32. The step is chosen from the current width on each
        // pass.
        const int heightBound = kScreenDesignSize.width() * 2160 / kScreenDesignSize.height() + 1;
        for (int width = 1024; width <= 3840; width += width <= heightBound ? 4 : 32)
            sizes.append(QSize(width, 2160));
        for (const QSize& size : sizes) {
            const QRect monitor(QPoint(0, 0), size);
            // Both areas are set to the whole monitor, so the window gets the full size.
            d.display.setAreas(monitor, monitor);
            s.screen->fitWindow();
            // The window must take exactly the monitor's size, or the faults found would belong to
            // some other size.
            QCOMPARE(s.screen->size(), size);
            const QStringList found = faults(s.screen);
            // The message names the screen, the size, the scale and at most six faults, so a
            // broken size shows at once which controls went wrong.
            QVERIFY2(found.isEmpty(),
                     qPrintable(QStringLiteral("%1 at %2x%3 (scale %4): %5")
                                    .arg(id)
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(s.screen->scale())
                                    .arg(found.mid(0, 6).join(QStringLiteral("; ")))));
        }
    }
};

// Creates the application the widgets need and runs each slot for each of its data rows.
QTEST_MAIN(ControlsInViewTest)
#include "test_controls_in_view.moc"
