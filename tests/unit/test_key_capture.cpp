#include <QKeyEvent>
#include <QLabel>
#include <QtTest>

#include "setup/key_capture.h"
#include "support/game_driver.h"
#include "ui/label_button.h"

// Capturing a shortcut key: marks with XOR, clash resolution, the name of the highest marked
// key, and closing on the first real key release.
class KeyCaptureTest : public QObject {
    Q_OBJECT

    // The settings screen shown over the started game.
    struct Fixture : GameDriver {
        Screen* settings = game().screens().show(ScreenId::frm_einstellungen);

        Screen* capture() { return screen(ScreenId::frm_tasten); }
        QString label(const char* name) {
            return settings->findChild<QLabel*>(QString::fromLatin1(name))->text();
        }
        // Opens the capture by the settings screen's "change" label for mode.
        Screen* openCapture(const QString& mode) {
            const char* name = mode == QLatin1String("pruefe") ? "lbl_tasten" : "lbl_loeschtaste";
            QTest::mouseClick(settings->findChild<LabelButton*>(QString::fromLatin1(name)),
                              Qt::LeftButton);
            return capture();
        }
    };

    static Qt::Key keyOf(const QString& name) {
        static const QHash<QString, Qt::Key> keys{
            {"Q", Qt::Key_Q},          {"L", Qt::Key_L},
            {"P", Qt::Key_P},          {"Shift", Qt::Key_Shift},
            {"F1", Qt::Key_F1},        {"Esc", Qt::Key_Escape},
            {"Enter", Qt::Key_Return}, {"Space", Qt::Key_Space},
            {"Tab", Qt::Key_Tab},      {"Mute", Qt::Key_VolumeMute}};
        return keys.value(name);
    }

    // Plays events on the capture: "+K" press, "-K" release, "*K" auto-repeat press, "~K"
    // auto-repeat release (a held key sends "~K *K" pairs). Stops when the screen is gone.
    static void play(Fixture& f, const QStringList& events) {
        for (const QString& e : events) {
            Screen* screen = f.capture();
            if (!screen)
                return;
            const QChar kind = e.at(0);
            const Qt::Key key = keyOf(e.mid(1));
            const bool press = kind == '+' || kind == '*';
            const bool repeat = kind == '*' || kind == '~';
            Qt::KeyboardModifiers mods = Qt::NoModifier;
            if (key == Qt::Key_Shift && press)
                mods = Qt::ShiftModifier;
            QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, QString(),
                            repeat);
            QCoreApplication::sendEvent(screen, &event);
        }
    }

  private slots:
    void capture_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("pruefen");
        QTest::addColumn<int>("loeschen");
        QTest::addColumn<QString>("aktkey");
        QTest::addColumn<QString>("aktloeschkey");
        QTest::addColumn<bool>("closed");
        QTest::newRow("check key Q") << "pruefe" << QStringList{"+Q", "-Q"} << 81 << 76 << "Q"
                                     << "L" << true;
        QTest::newRow("clear key Q") << "loesche" << QStringList{"+Q", "-Q"} << 80 << 81 << "P"
                                     << "Q" << true;
        QTest::newRow("check key takes L from the clear key")
            << "pruefe" << QStringList{"+L", "-L"} << 76 << 0 << "L"
            << "" << true;
        QTest::newRow("clear key takes P from the check key")
            << "loesche" << QStringList{"+P", "-P"} << 0 << 80 << ""
            << "P" << true;
        // P's code is higher than Shift's, so P names the key.
        QTest::newRow("Shift then P")
            << "loesche" << QStringList{"+Shift", "+P", "-P"} << 0 << 80 << ""
            << "P" << true;
        // The code is the key pressed last; the name the highest marked key.
        QTest::newRow("P then Shift")
            << "loesche" << QStringList{"+P", "+Shift", "-Shift"} << 0 << 16 << ""
            << "P" << true;
        // Two key-downs toggle the mark back to 0: the code is taken, the name is empty.
        QTest::newRow("held for an even number of key-downs")
            << "pruefe" << QStringList{"+Q", "~Q", "*Q", "-Q"} << 81 << 76 << ""
            << "L" << true;
        QTest::newRow("held for an odd number of key-downs")
            << "pruefe" << QStringList{"+Q", "~Q", "*Q", "~Q", "*Q", "-Q"} << 81 << 76 << "Q"
            << "L" << true;
        // Auto-repeat key-ups are no release: the capture stays open.
        QTest::newRow("still held")
            << "pruefe" << QStringList{"+Q", "~Q", "*Q", "~Q"} << 81 << 76 << "P"
            << "L" << false;
        QTest::newRow("F1") << "pruefe" << QStringList{"+F1", "-F1"} << 112 << 76 << "F1"
                            << "L" << true;
        QTest::newRow("Escape") << "pruefe" << QStringList{"+Esc", "-Esc"} << 27 << 76
                                << "Esc-Taste"
                                << "L" << true;
        QTest::newRow("Enter") << "loesche" << QStringList{"+Enter", "-Enter"} << 80 << 13 << "P"
                               << "Eingabetaste" << true;
        QTest::newRow("Space") << "pruefe" << QStringList{"+Space", "-Space"} << 32 << 76
                               << "Leertaste"
                               << "L" << true;
        // Tab is a key to capture, not a focus move.
        QTest::newRow("Tab") << "pruefe" << QStringList{"+Tab", "-Tab"} << 9 << 76 << "Tabulator"
                             << "L" << true;
        // A key held since before the capture opened: its release ends the capture with no
        // key marked, so the label is emptied and the shortcut keeps its code.
        QTest::newRow("release without a press") << "pruefe" << QStringList{"-Q"} << 80 << 76 << ""
                                                 << "L" << true;
        // A key without a code is neither taken nor ends the capture.
        QTest::newRow("key without a code")
            << "pruefe" << QStringList{"+Mute", "-Mute"} << 80 << 76 << "P"
            << "L" << false;
    }
    void capture() {
        QFETCH(QString, mode);
        QFETCH(QStringList, events);
        QFETCH(int, pruefen);
        QFETCH(int, loeschen);
        QFETCH(QString, aktkey);
        QFETCH(QString, aktloeschkey);
        QFETCH(bool, closed);
        Fixture f;
        QVERIFY(f.openCapture(mode) != nullptr);
        QCOMPARE(f.capture()->windowTitle(), QStringLiteral("Form1"));
        play(f, events);
        QCOMPARE(f.state().taste_pruefen, pruefen);
        QCOMPARE(f.state().taste_loeschen, loeschen);
        QCOMPARE(f.label("lbl_aktkey"), aktkey);
        QCOMPARE(f.label("lbl_aktloeschkey"), aktloeschkey);
        QCOMPARE(f.capture() == nullptr, closed);
        // The settings screen stays open throughout.
        QVERIFY(f.screen(ScreenId::frm_einstellungen) != nullptr);
    }

    // The name handed over is the captured one, also in tastenname.
    void nameInSharedState() {
        Fixture f;
        f.openCapture(QStringLiteral("pruefe"));
        play(f, {"+Shift", "-Shift"});
        QCOMPARE(f.state().tastenname, QStringLiteral("Umschalttaste"));
        QCOMPARE(f.label("lbl_aktkey"), QStringLiteral("Umschalttaste"));
    }

    // Every key must reach the window: it has nothing that could take the focus.
    void noFocusTakingControls() {
        Fixture f;
        Screen* screen = f.openCapture(QStringLiteral("pruefe"));
        QVERIFY(screen->focusPolicy() != Qt::NoFocus);
        for (QWidget* w : screen->findChildren<QWidget*>()) QCOMPARE(w->focusPolicy(), Qt::NoFocus);
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("!! Bitte drücken Sie jetzt die neue Taste !!"));
    }

    // The capture may outlive the settings screen that opened it: a key still sets the
    // shortcut, and nothing brings the settings screen back (its load would reset the game).
    void captureOutlivesSettings() {
        Fixture f;
        f.openCapture(QStringLiteral("pruefe"));
        QTest::mouseClick(f.settings->findChild<LabelButton*>(QStringLiteral("cmd_anleitung")),
                          Qt::LeftButton);
        f.flush();
        QVERIFY(f.screen(ScreenId::frm_einstellungen) == nullptr);
        QVERIFY(f.capture() != nullptr);
        f.state().aktuelle_runde = 3;
        f.state().minuten = 2;
        play(f, {"+L", "-L"});
        QCOMPARE(f.state().taste_pruefen, 76);
        QCOMPARE(f.state().taste_loeschen, 0);
        QCOMPARE(f.state().tastenname, QStringLiteral("L"));
        QVERIFY(f.capture() == nullptr);
        QVERIFY(f.screen(ScreenId::frm_einstellungen) == nullptr);
        QCOMPARE(f.state().aktuelle_runde, 3);
        QCOMPARE(f.state().minuten, 2);
    }

    // The marks alone, without the screen: the highest marked code names the key.
    void marks() {
        mdl_variable st;
        st.tastenmodus = KeyMode::pruefe;
        st.taste_loeschen = 76;
        KeyCapture capture;
        QCOMPARE(capture.markedKeyName(), QString());
        capture.press(16, st);
        capture.press(81, st);
        capture.press(17, st);
        QCOMPARE(capture.mark(81), 81);
        QCOMPARE(capture.markedKeyName(), QStringLiteral("Q"));
        QCOMPARE(st.taste_pruefen, 17);
        capture.press(81, st);
        QCOMPARE(capture.mark(81), 0);
        QCOMPARE(capture.markedKeyName(), QStringLiteral("Strg-Taste"));
    }
};

QTEST_MAIN(KeyCaptureTest)
#include "test_key_capture.moc"
