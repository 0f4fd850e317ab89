/*
 * Plays the game and checks its screens with simulated key events only. Keyboard sends each key to
 * the focused control of a named screen, first making that screen the active window, and counts
 * every key. reachEveryControl gathers a screen's operable controls and then checks three things:
 * each can be reached by Tab (or, for option buttons, by arrows), each has a non-blank accessible
 * name, and label-buttons and key-buttons expose a Button role with a press action. Each test
 * builds a GameDriver or LessonDriver, sets game state or runs steps until the wanted screen is
 * shown, presses keys and compares the resulting state, text, colours or accessibility data. The
 * data-driven slots pair with their _data functions through QFETCH.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <functional>

#include "game/frm_main.h"
#include "game/letter_cell_widget.h"
#include "setup/preferences.h"
#include "support/game_driver.h"
#include "support/lesson_driver.h"
#include "ui/accessible_names.h"
#include "ui/label_button.h"

namespace {

// A keyboard on the game: every key goes to the focused control of the screen in front (the
// window manager's part, activating the screen shown, is played by the test). Counts the keys.
class Keyboard {
  public:
    // Holds only a reference, so the GameDriver must outlive this Keyboard.
    explicit Keyboard(GameDriver& driver) : d(driver) {}

    // Aborts the whole run with qFatal when the screen is not shown. Without a window manager, the
    // test makes the screen the active window itself so that key events go where a player's would.
    Screen* front(ScreenId id) {
        Screen* s = d.screen(id);
        if (!s)
            qFatal("screen not shown");
        if (QApplication::activeWindow() != s)
            QApplication::setActiveWindow(s);
        return s;
    }

    // Falls back to the screen itself when nothing has focus or the focused widget is hidden, so a
    // key is never sent to an invisible control.
    QWidget* target(ScreenId id) {
        Screen* s = front(id);
        QWidget* focused = s->focusWidget();
        return focused && focused->isVisible() ? focused : s;
    }

    QString focused(ScreenId id) {
        QWidget* w = target(id);
        return w->objectName();
    }

    // Sends the press, then the release to the same widget only if the screen still exists and
    // still holds focus there. A press that closes the screen or moves focus thus gets no stray
    // release. The d.screen(id) check comes first so that target, which calls front, does not hit
    // qFatal on a closed screen.
    void key(ScreenId id, Qt::Key key, const QString& text = QString()) {
        QWidget* w = target(id);
        QTest::sendKeyEvent(QTest::Press, w, key, text, Qt::NoModifier);
        if (d.screen(id) && w == target(id))
            QTest::sendKeyEvent(QTest::Release, w, key, text, Qt::NoModifier);
        // Lets the events the key caused be handled before the next key. Every call counts one
        // key, whether or not a release was sent.
        GameDriver::flush();
        ++count;
    }

    // Maps each character to a key code through its upper case: for 'a', upper is 'A' (0x41),
    // which equals Qt::Key_A, and the text stays "a". Characters whose upper case lies at 0x100 or
    // above go out as Qt::Key_unknown carrying their text.
    void type(ScreenId id, const QString& text) {
        for (QChar c : text) {
            const QChar upper = c.toUpper();
            key(id, upper.unicode() < 0x100 ? Qt::Key(upper.unicode()) : Qt::Key_unknown,
                QString(c));
        }
    }

    // Presses Tab until control has the focus; false when a whole round of Tabs did not reach it.
    bool tabTo(ScreenId id, const QString& control) {
        // Checks before each press, so no key is sent when control already has focus. The limit of
        // 60 presses keeps a focus chain that never reaches control from looping forever.
        for (int presses = 0; presses < 60; ++presses) {
            if (focused(id) == control)
                return true;
            key(id, Qt::Key_Tab);
        }
        return false;
    }

    GameDriver& d;
    int count = 0;
};

// The controls of a screen a player operates: they must be reached by the keyboard.
bool operable(const QWidget* w) {
    // LabelButton, any QAbstractButton, any combo box, and widgets marked with the kKeyButton
    // property always count. Line edits count only when editable, and item views only when their
    // selection mode allows selecting.
    if (qobject_cast<const LabelButton*>(w) || qobject_cast<const QAbstractButton*>(w) ||
        qobject_cast<const QComboBox*>(w) || w->property(accessibility::kKeyButton).toBool())
        return true;
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
        return view->selectionMode() != QAbstractItemView::NoSelection;
    return false;
}

// Every visible, enabled control of a screen that a player operates, by name.
QStringList operableControls(Screen* s) {
    QStringList names;
    // findChildren searches all descendants. isVisibleTo(s) judges visibility relative to the
    // screen. Unnamed widgets and names starting with "qt_" are left out, so only the
    // application's own controls are required.
    for (QWidget* w : s->findChildren<QWidget*>()) {
        if (w->isVisibleTo(s) && w->isEnabled() && operable(w) && !w->objectName().isEmpty() &&
            !w->objectName().startsWith(QLatin1String("qt_")))
            names.append(w->objectName());
    }
    // Sorted, so the order of checks and failure messages is the same on every run.
    names.sort();
    return names;
}

// Every control a player operates on the screen in front is reached by Tab (option buttons of
// a group by the arrow keys from the one Tab reaches) and has an accessible name; label-buttons
// are buttons with a press action.
void reachEveryControl(GameDriver& d, ScreenId id) {
    Screen* s = d.screen(id);
    Keyboard k(d);
    const QStringList wanted = operableControls(s);
    QVERIFY(!wanted.isEmpty());
    QSet<QString> reached;
    // Walks up to 80 Tab presses and records every name that holds focus, the screen's own name
    // included when nothing is focused. The walk stops early if a key closes the screen.
    for (int presses = 0; presses < 80 && d.screen(id); ++presses) {
        reached.insert(k.focused(id));
        k.key(id, Qt::Key_Tab);
    }
    // Option buttons of a group take one Tab stop; the arrow keys go on to the others.
    for (const QString& name : wanted) {
        if (reached.contains(name) || !qobject_cast<QRadioButton*>(s->findChild<QWidget*>(name)))
            continue;
        // First tries Tab alone. If that fails, takes the first option button in sorted order that
        // Tab reached and reaches again, presses Right up to 4 times and then Down up to 4 times,
        // and passes only if the missing button then has focus. Only that first reachable button
        // is tried.
        QVERIFY2(
            k.tabTo(id, name) ||
                [&] {
                    for (const QString& other : wanted) {
                        auto* radio = s->findChild<QRadioButton*>(other);
                        if (!radio || !reached.contains(other) || !k.tabTo(id, other))
                            continue;
                        for (Qt::Key arrow : {Qt::Key_Right, Qt::Key_Down}) {
                            for (int presses = 0; presses < 4 && k.focused(id) != name; ++presses)
                                k.key(id, arrow);
                        }
                        return k.focused(id) == name;
                    }
                    return false;
                }(),
            qPrintable(name + QStringLiteral(" not reached by arrows")));
        // Marked reached once it has passed, so the final reach check accepts it.
        reached.insert(name);
    }
    for (const QString& name : wanted)
        QVERIFY2(reached.contains(name), qPrintable(name + QStringLiteral(" not reached")));
    // Any named control must yield an accessible interface with a non-blank name. Label-buttons
    // and key-buttons must in addition report the Button role and offer the press action.
    for (const QString& name : wanted) {
        QWidget* w = s->findChild<QWidget*>(name);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(iface, qPrintable(name));
        QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(name + QStringLiteral(" has no accessible name")));
        if (qobject_cast<LabelButton*>(w) || w->property(accessibility::kKeyButton).toBool()) {
            QCOMPARE(iface->role(), QAccessible::Button);
            QVERIFY(iface->actionInterface());
            QVERIFY(iface->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
        }
    }
}

using LessonSteps = std::function<void(LessonDriver&)>;

}  // namespace
// Registers the std::function type so QTest::addColumn and QFETCH can hold it in a QVariant. It
// sits outside the anonymous namespace because Q_DECLARE_METATYPE must appear at global scope.
Q_DECLARE_METATYPE(LessonSteps)

// A whole game played by the keyboard alone, and the screens' controls as a screen reader and a
// keyboard meet them.
class KeyboardGameTest : public QObject {
    Q_OBJECT
  private slots:
    // Menu, settings, companion, one typed turn, ceremony, highscore list and back to the menu,
    // with no mouse event at all. Prints the keys it took.
    void wholeGameByKeyboard() {
        // A fixed seed, a four-word German dictionary and an empty highscore list make the whole
        // game repeatable.
        GameDriver d(GameDriverOptions()
                         .withSeed(7)
                         .withDictionary(QStringLiteral("deutsch"), {"ROT", "ROTO", "TO", "TOR"})
                         .withHighscore({}));
        Keyboard k(d);
        QStringList perScreen;
        int counted = 0;
        // Appends the name and the number of keys pressed since the last call, then moves counted
        // up to the current total.
        auto screenDone = [&](const char* name) {
            perScreen.append(
                QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(k.count - counted));
            counted = k.count;
        };
        // The game starts on this screen, and the last step comes back to it.
        const ScreenId menu = ScreenId::frm_anleitung;
        k.key(menu, Qt::Key_Escape);  // the intro ends
        QVERIFY(k.tabTo(menu, QStringLiteral("txt_start")));
        k.key(menu, Qt::Key_Return);
        screenDone("menu");
        const ScreenId settings = ScreenId::frm_einstellungen;
        QVERIFY(d.screen(settings) && d.screen(settings)->isVisible());

        QVERIFY(k.tabTo(settings, QStringLiteral("txt_spieler1")));
        k.type(settings, QStringLiteral("Anna"));
        QVERIFY(k.tabTo(settings, QStringLiteral("cmd_start")));
        k.key(settings, Qt::Key_Return);
        // The name typed into txt_spieler1 lands in spieler[1].
        QCOMPARE(d.state().spieler[1].name, QStringLiteral("Anna"));
        screenDone("settings");

        const ScreenId companions = ScreenId::frm_spielerauswahl;
        QVERIFY(d.screen(companions));
        QVERIFY(k.tabTo(companions, QStringLiteral("pct_spieler_2")));
        k.key(companions, Qt::Key_Space);
        // Space on the second companion picture sets the player's picture to "2.jpg".
        QCOMPARE(d.state().spieler[1].bild, QStringLiteral("2.jpg"));
        screenDone("companion");

        auto* board = qobject_cast<frm_main*>(d.screen(ScreenId::frm_main));
        QVERIFY(board);
        // Deals 11 + 79 = 90 letters. T, O and R come first, the eleventh letter is a second O,
        // and every other cell gets Q. TO can therefore be spelt by two chains, which the Tab
        // press below switches between.
        d.dealNext(QStringLiteral("TORQQQQQQQO") + QString(79, QLatin1Char('Q')));
        // Runs the board's timer handlers by hand, in this order, instead of waiting for real
        // timers to fire.
        board->tick_Timer1();
        board->tick_fakemischstop();
        const int beforeTurn = k.count;
        k.type(ScreenId::frm_main, QStringLiteral("tor"));
        k.key(ScreenId::frm_main, Qt::Key_Return);
        k.type(ScreenId::frm_main, QStringLiteral("to"));
        k.key(ScreenId::frm_main, Qt::Key_Tab);  // the other chain: T O below
        k.key(ScreenId::frm_main, Qt::Key_Return);
        // The score label shows 20 once both TOR and TO are accepted.
        QCOMPARE(board->findChild<QLabel*>(QStringLiteral("lbl_punkte"))->text(),
                 QStringLiteral("20"));
        // The turn's keys are kept apart so the final report can give them on their own.
        const int turnKeys = k.count - beforeTurn;
        screenDone("two words on the board");
        // Ticks the game clock by hand until the turn ends, at most 310 times, so the test cannot
        // hang when the turn never ends.
        for (int tick = 0; tick < 310 && !board->zug_beendet(); ++tick) board->tick_spielzeit();
        QVERIFY(board->zug_beendet());
        // The worksheet is printed by keyboard too.
        QVERIFY(k.tabTo(ScreenId::frm_main, QStringLiteral("cmd_arbeitsblatt")));
        k.key(ScreenId::frm_main, Qt::Key_Return);
        // Exactly one print request is recorded after the worksheet key.
        QCOMPARE(d.printing.asked.size(), 1);
        screenDone("worksheet");
        QVERIFY(k.tabTo(ScreenId::frm_main, QStringLiteral("cmd_nextPlayer")));
        k.key(ScreenId::frm_main, Qt::Key_Return);
        screenDone("next player");

        const ScreenId ceremony = ScreenId::frm_sieger;
        QVERIFY(d.screen(ceremony));
        QVERIFY(k.tabTo(ceremony, QStringLiteral("cmd_zurhigh")));
        k.key(ceremony, Qt::Key_Return);
        screenDone("ceremony");
        const ScreenId highscore = ScreenId::frm_highscore;
        QVERIFY(d.screen(highscore));
        QVERIFY(k.tabTo(highscore, QStringLiteral("txt_anleitung")));
        k.key(highscore, Qt::Key_Return);
        QVERIFY(d.screen(menu)->isVisible());
        screenDone("highscore");
        // Reports the total keys for the game, the turn's share and the per-screen tally, for
        // example "menu 3, settings 9", as an informational line.
        qInfo("keys for a whole game of one player and one round: %d (of them the turn: %d): %s",
              k.count, turnKeys, qPrintable(perScreen.join(QStringLiteral(", "))));
    }

    // The key capture: opened by Return on "change", the next key pressed becomes the check key;
    // a screen reader is told what to do.
    void keyCaptureByKeyboard() {
        GameDriver d(GameDriverOptions().withSeed(7));
        Keyboard k(d);
        // Opens the settings directly, without the menu, since only the key capture is under test.
        d.game().screens().show(ScreenId::frm_einstellungen);
        QVERIFY(k.tabTo(ScreenId::frm_einstellungen, QStringLiteral("lbl_tasten")));
        k.key(ScreenId::frm_einstellungen, Qt::Key_Space);
        Screen* capture = d.screen(ScreenId::frm_tasten);
        QVERIFY(capture && capture->isVisible());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(capture);
        // A screen reader must be told on opening that a new key is expected.
        QVERIFY(iface->text(QAccessible::Name).contains(QStringLiteral("neue Taste")));
        // F2 closes the capture screen, and the stored check key is then compared with 113.
        k.key(ScreenId::frm_tasten, Qt::Key_F2);
        QVERIFY(!d.screen(ScreenId::frm_tasten));
        QCOMPARE(d.state().taste_pruefen, 113);
    }

    // "Große Buchstaben / hoher Kontrast": ticked by keyboard in the settings, kept in the
    // preferences at once, shown ticked by the next settings screen, and the boards dealt from
    // then on draw larger letters in the high-contrast palette.
    void largeLettersRemembered_data() {
        // The unticked row expects the usual colours and normal letters; the ticked row expects
        // the contrast palette and larger letters.
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QColor>("rest");      // a free cell's letter
        QTest::addColumn<QColor>("selected");  // a selected cell's background
        QTest::addColumn<bool>("large");
        QTest::newRow("usual board")
            << false << QColor(212, 208, 200) << QColor(64, 64, 64) << false;
        QTest::newRow("large, high contrast") << true << board_colours::kContrastRestLetter
                                              << board_colours::kContrastSelectedBackground << true;
    }
    void largeLettersRemembered() {
        QFETCH(bool, tick);
        QFETCH(QColor, rest);
        QFETCH(QColor, selected);
        QFETCH(bool, large);
        GameDriver d(
            GameDriverOptions().withSeed(7).withDictionary(QStringLiteral("deutsch"), {"TO"}));
        Keyboard k(d);
        const ScreenId settings = ScreenId::frm_einstellungen;
        d.game().screens().show(settings);
        // The untick row presses nothing, so it checks that the preference stays false by default.
        if (tick) {
            QVERIFY(k.tabTo(settings, QStringLiteral("chk_grossschrift")));
            k.key(settings, Qt::Key_Space);
        }
        // A fresh Preferences object loads the file from disk, proving the tick was saved at once
        // and not only when the screen closes.
        Preferences stored(d.game().screens().preferences().path());
        stored.load();
        QCOMPARE(stored.value(preference::kLargeLetters), tick);
        // Closes and reopens the settings so the check box must take its state from the stored
        // preference.
        d.game().screens().close(settings);
        GameDriver::flush();
        d.game().screens().show(settings);
        QCOMPARE(d.child<QCheckBox>(settings, QStringLiteral("chk_grossschrift"))->isChecked(),
                 tick);
        d.game().screens().close(settings);
        GameDriver::flush();

        // Sets just enough state for one player to show the board directly.
        d.state().spieler[1].name = QStringLiteral("Anna");
        d.state().spieleranzahl = 1;
        d.state().aktueller_spieler = 1;
        d.state().sekunden = 30;
        d.game().screens().show(ScreenId::frm_main);
        auto* board = qobject_cast<frm_main*>(d.screen(ScreenId::frm_main));
        QVERIFY(board);
        // Deals 2 + 88 = 90 letters: T and O first, then Q everywhere else.
        d.dealNext(QStringLiteral("TO") + QString(88, QLatin1Char('Q')));
        board->tick_Timer1();
        board->tick_fakemischstop();
        // Selects cell 10, so cmd_1_10 shows the selected look and cmd_1_55 stays a free cell.
        board->cmd_1_Click(10);
        auto* free = d.child<LetterCell>(ScreenId::frm_main, QStringLiteral("cmd_1_55"));
        auto* chosen = d.child<LetterCell>(ScreenId::frm_main, QStringLiteral("cmd_1_10"));
        QCOMPARE(free->letterColour(), rest);
        QCOMPARE(chosen->backgroundColour(), selected);
        // The font exceeds kLetterPixels only in the large row, and never exceeds kMaxLetterPixels
        // in either row.
        QCOMPARE(free->font().pixelSize() > LetterCell::kLetterPixels, large);
        QVERIFY(free->font().pixelSize() <= LetterCell::kMaxLetterPixels);
    }

    // Every control a player operates on each screen is reached by Tab within one round of the
    // focus chain, and a screen reader finds it with a German name and a role.
    void everyScreenByTabAndByName_data() {
        // The screen id is stored as an int and converted back in the test.
        QTest::addColumn<int>("screen");
        QTest::newRow("main menu") << int(ScreenId::frm_anleitung);
        QTest::newRow("settings") << int(ScreenId::frm_einstellungen);
        QTest::newRow("companions") << int(ScreenId::frm_spielerauswahl);
        QTest::newRow("board") << int(ScreenId::frm_main);
        QTest::newRow("ceremony") << int(ScreenId::frm_sieger);
        QTest::newRow("highscore") << int(ScreenId::frm_highscore);
        QTest::newRow("editor login") << int(ScreenId::frm_login);
        QTest::newRow("editor") << int(ScreenId::frm_db);
    }
    void everyScreenByTabAndByName() {
        QFETCH(int, screen);
        const auto id = ScreenId(screen);
        GameDriver d(GameDriverOptions()
                         .withSeed(7)
                         .withDictionary(QStringLiteral("deutsch"), {"ROT", "TO", "TOR"})
                         .withHighscore({}));
        // Presets one named player, one round and a 30-second clock, so every listed screen can be
        // shown directly without playing up to it.
        d.state().spieler[1].name = QStringLiteral("Anna");
        d.state().spieleranzahl = 1;
        d.state().rundenzahl = 1;
        d.state().aktueller_spieler = 1;
        d.state().aktuelle_runde = 1;
        d.state().sekunden = 30;
        d.game().screens().show(id);
        GameDriver::flush();
        Screen* s = d.screen(id);
        QVERIFY(s);
        // Runs the same two timer handlers as the whole game before the board's controls are
        // checked.
        if (id == ScreenId::frm_main) {
            auto* board = qobject_cast<frm_main*>(s);
            board->tick_Timer1();
            board->tick_fakemischstop();
        }
        reachEveryControl(d, id);
    }

    // The class lesson's screens in each of their states, on the teacher's game and the
    // pupil's.
    void lessonScreensByTabAndByName_data() {
        // pupil picks which of the lesson's two games holds the screen; steps bring the lesson to
        // the state the row names.
        QTest::addColumn<bool>("pupil");
        QTest::addColumn<int>("screen");
        QTest::addColumn<LessonSteps>("steps");
        const int choice = int(ScreenId::frm_klassenspiel);
        const int teacher = int(ScreenId::frm_lehrer);
        const int pupil = int(ScreenId::frm_schueler);
        // Builds pupil names "Kind 1" up to "Kind count".
        const auto names = [](int count) {
            QStringList out;
            for (int i = 1; i <= count; ++i) out << QStringLiteral("Kind %1").arg(i);
            return out;
        };
        QTest::newRow("lesson choice") << false << choice << LessonSteps([](LessonDriver& l) {
            LessonDriver::press(l.teacher, ScreenId::frm_anleitung, QStringLiteral("RichTextBox1"));
            LessonDriver::press(l.teacher, ScreenId::frm_anleitung, QStringLiteral("cmd_klasse"));
        });
        QTest::newRow("teacher's setup")
            << false << teacher << LessonSteps([](LessonDriver& l) { l.toSetup(); });
        QTest::newRow("projector, pupils waiting")
            << false << teacher << LessonSteps([names](LessonDriver& l) {
                   l.openLesson(2);
                   l.addPupils(names(5));
               });
        QTest::newRow("projector, turn")
            << false << teacher << LessonSteps([names](LessonDriver& l) {
                   l.openLesson(2);
                   l.addPupils(names(5));
                   l.startTurn();
               });
        QTest::newRow("projector, after a turn")
            << false << teacher << LessonSteps([names](LessonDriver& l) {
                   l.openLesson(2);
                   l.addPupils(names(5));
                   l.startTurn();
                   l.submitFor(0, LessonDriver::pathAt(10, 3));
                   l.endTurn();
               });
        QTest::newRow("projector, end of the lesson")
            << false << teacher << LessonSteps([names](LessonDriver& l) {
                   l.openLesson(1);
                   l.addPupils(names(5));
                   l.startTurn();
                   l.endTurn();
               });
        QTest::newRow("projector, results after the ceremony")
            << false << teacher << LessonSteps([names](LessonDriver& l) {
                   l.openLesson(1);
                   l.addPupils(names(5));
                   l.startTurn();
                   l.endTurn();
                   LessonDriver::press(l.teacher, ScreenId::frm_lehrer,
                                       QStringLiteral("cmd_ergebnisse"));
               });
        QTest::newRow("teacher, last lesson reopened")
            << false << teacher << LessonSteps([names](LessonDriver& l) {
                   l.openLesson(1);
                   l.addPupils(names(5));
                   l.startTurn();
                   l.endTurn();
                   LessonDriver::press(l.teacher, ScreenId::frm_lehrer,
                                       QStringLiteral("cmd_beenden"));
                   l.toSetup();
                   LessonDriver::press(l.teacher, ScreenId::frm_lehrer,
                                       QStringLiteral("cmd_letzte"));
               });
        QTest::newRow("pupil's join")
            << true << pupil << LessonSteps([](LessonDriver& l) { l.openJoin(); });
        QTest::newRow("pupil waiting") << true << pupil << LessonSteps([](LessonDriver& l) {
            l.openLesson(2);
            l.openJoin();
            l.join();
        });
        QTest::newRow("pupil's board")
            << true << pupil << LessonSteps([](LessonDriver& l) { l.toBoard(2); });
        QTest::newRow("pupil's results") << true << pupil << LessonSteps([](LessonDriver& l) {
            l.toBoard(2);
            l.endTurn();
        });
    }
    void lessonScreensByTabAndByName() {
        QFETCH(bool, pupil);
        QFETCH(int, screen);
        QFETCH(LessonSteps, steps);
        // Every row shares a lesson whose word list holds the single word wordAt(10, 3).
        LessonDriver lesson({LessonDriver::wordAt(10, 3)});
        steps(lesson);
        // A reference into the lesson, so the chosen driver lives as long as lesson.
        GameDriver& d = pupil ? lesson.pupil : lesson.teacher;
        GameDriver::flush();
        QVERIFY(d.screen(ScreenId(screen)));
        reachEveryControl(d, ScreenId(screen));
    }

    // Names a screen reader reads for chosen controls, and their roles.
    void names_data() {
        // Each row gives a control, the text its accessible name must start with, and the role it
        // must report.
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("controlName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        // Stored as an int, since the role column is an int.
        const int button = QAccessible::Button;
        QTest::newRow("menu start") << int(ScreenId::frm_anleitung) << "txt_start"
                                    << "Spiel starten" << button;
        QTest::newRow("instructions") << int(ScreenId::frm_anleitung) << "rtbAnleitung"
                                      << "Spielanleitung" << int(QAccessible::StaticText);
        QTest::newRow("key change") << int(ScreenId::frm_einstellungen) << "lbl_tasten"
                                    << "Prüftaste ändern" << button;
        QTest::newRow("player name") << int(ScreenId::frm_einstellungen) << "txt_spieler1"
                                     << "Name von Spieler 1" << int(QAccessible::EditableText);
        // A combo box is read by its value and by the label beside it.
        QTest::newRow("round time") << int(ScreenId::frm_einstellungen) << "combo_spielzeit"
                                    << "Rundenzeit:" << int(QAccessible::ComboBox);
        QTest::newRow("companion") << int(ScreenId::frm_spielerauswahl) << "pct_spieler_0"
                                   << "Begleiter " << button;  // followed by the companion's name
        QTest::newRow("check button") << int(ScreenId::frm_main) << "cmd_pruefe"
                                      << "Wort überprüfen" << button;
        QTest::newRow("cell 34") << int(ScreenId::frm_main) << "cmd_1_34"
                                 << "Zeile 3, Spalte 5: Q" << button;
        QTest::newRow("word field") << int(ScreenId::frm_main) << "txt_ausgabe"
                                    << "Gelegtes Wort" << int(QAccessible::EditableText);
        QTest::newRow("to highscore") << int(ScreenId::frm_sieger) << "cmd_zurhigh"
                                      << "Zur Highscoreliste" << button;
        QTest::newRow("highscore list") << int(ScreenId::frm_highscore) << "DataGrid1"
                                        << "Highscoreliste" << int(QAccessible::Table);
        QTest::newRow("login") << int(ScreenId::frm_login) << "Text2"
                               << "Kennwort" << int(QAccessible::EditableText);
        QTest::newRow("login button") << int(ScreenId::frm_login) << "lbl_login"
                                      << "Login: anmelden" << button;
        QTest::newRow("new word") << int(ScreenId::frm_db) << "txt_neueswort"
                                  << "Neues Wort" << int(QAccessible::EditableText);
    }
    void names() {
        QFETCH(int, screen);
        QFETCH(QString, controlName);
        QFETCH(QString, name);
        QFETCH(int, role);
        const auto id = ScreenId(screen);
        GameDriver d(GameDriverOptions()
                         .withSeed(7)
                         .withDictionary(QStringLiteral("deutsch"), {"ROT", "TO", "TOR"})
                         .withHighscore({}));
        d.state().spieler[1].name = QStringLiteral("Anna");
        d.state().spieleranzahl = 1;
        d.state().aktueller_spieler = 1;
        d.game().screens().show(id);
        GameDriver::flush();
        Screen* s = d.screen(id);
        QVERIFY(s);
        if (id == ScreenId::frm_main) {
            // Fills all 90 cells with Q, so cell 34 reads "Q" in its name.
            d.dealNext(QString(90, QLatin1Char('Q')));
            qobject_cast<frm_main*>(s)->tick_Timer1();
        }
        QWidget* w = control<QWidget>(s, controlName);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface);
        QString read = iface->text(QAccessible::Name);
        // For a combo box, the name of its first Label relation replaces the text read. With no
        // label relation, read is empty, and any non-empty expected text then fails.
        if (iface->role() == QAccessible::ComboBox) {
            const auto labels = iface->relations(QAccessible::Label);
            read = labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
        }
        // A prefix match, so names that go on, such as a companion's name after "Begleiter ",
        // still pass.
        QVERIFY2(read.startsWith(name), qPrintable(read));
        QCOMPARE(int(iface->role()), role);
    }
};

// Creates the application object and runs each private slot, once per data row where a _data
// function exists. The moc include is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(KeyboardGameTest)
#include "test_keyboard_game.moc"
