#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStyleHints>
#include <QtTest>

#include "app/frm_anleitung.h"
#include "support/game_driver.h"

// A quick multi-click on a label-button that opens another screen must not click on into the
// new screen: the presses after the first land on whatever lies under the pointer there. A
// triple-click on "Zur Highscoreliste" ended the program through the highscore list's
// "Spiel beenden" at the same place.
class ClickGuardTest : public QObject {
    Q_OBJECT

    struct Fixture : GameDriver {
        Fixture()
            : GameDriver(GameDriverOptions()
                             .withDictionary(QStringLiteral("deutsch"), {"HAUS"})
                             .withHighscore({{"Alt", 5, QDate(2020, 1, 1), QTime(1, 2, 3)}})) {
            mdl_variable& st = state();
            st.spieleranzahl = 1;
            st.spieler[1] = {QStringLiteral("Anna"), QStringLiteral("10"), QStringLiteral("0.jpg")};
        }
        // From now on the steady time stands at ms (and moves only when the test moves it).
        void at(qint64 ms) { clock.steady = ms; }
        // A press and release on a control, without deleting closed screens in between.
        void press(ScreenId id, const char* name) {
            QTest::mouseClick(child<QWidget>(id, QLatin1String(name)), Qt::LeftButton);
        }
        void release(ScreenId id, const char* name) {
            QTest::mouseRelease(child<QWidget>(id, QLatin1String(name)), Qt::LeftButton);
        }
        bool quit() { return game().screens().quitRequested(); }
    };

    static int interval() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

  private slots:
    // The ceremony's "Zur Highscoreliste" opens the list; the next click lands on its
    // "Spiel beenden". It ends the program only once the double-click interval has passed.
    void ceremonyToHighscoreList_data() {
        QTest::addColumn<int>("after");  // ms after the list appeared; -1: the interval - 1
        QTest::addColumn<bool>("ends");
        QTest::newRow("third click of a triple-click") << 100 << false;
        QTest::newRow("just inside the interval") << -1 << false;
        QTest::newRow("at the interval") << 0 << true;
        QTest::newRow("a second later") << 1000 << true;
    }
    void ceremonyToHighscoreList() {
        QFETCH(int, after);
        QFETCH(bool, ends);
        if (after <= 0)
            after += interval();
        Fixture f;
        f.state().spiel_beendet = true;
        f.game().screens().show(ScreenId::frm_sieger);
        f.at(100000);
        f.press(ScreenId::frm_sieger, "cmd_zurhigh");
        QVERIFY(f.screen(ScreenId::frm_highscore) != nullptr);
        f.at(100000 + after);
        f.press(ScreenId::frm_highscore, "cmd_ende");
        QCOMPARE(f.quit(), ends);
        if (!ends)
            QVERIFY(f.screen(ScreenId::frm_highscore)->isVisible());
    }

    // "Spiel starten" of the settings opens the companions: a quick second click must not
    // choose the companion under the pointer for player 1, nor may the release of a press that
    // began before the screen appeared.
    void settingsToCompanions_data() {
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("releaseOnly");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("second click at once") << 100 << false << false;
        QTest::newRow("click after the interval") << 1000 << false << true;
        QTest::newRow("release of an earlier press") << 1000 << true << false;
    }
    void settingsToCompanions() {
        QFETCH(int, after);
        QFETCH(bool, releaseOnly);
        QFETCH(bool, chosen);
        Fixture f;
        f.click(ScreenId::frm_anleitung, QStringLiteral("txt_start"));
        QTest::keyClicks(f.child<QLineEdit>(ScreenId::frm_einstellungen, "txt_spieler1"), "Anna");
        f.at(100000);
        f.press(ScreenId::frm_einstellungen, "cmd_start");
        QVERIFY(f.screen(ScreenId::frm_spielerauswahl) != nullptr);
        f.at(100000 + after);
        if (releaseOnly)
            f.release(ScreenId::frm_spielerauswahl, "pct_spieler_3");
        else
            f.press(ScreenId::frm_spielerauswahl, "pct_spieler_3");
        QCOMPARE(f.state().spieler[1].bild == QLatin1String("3.jpg"), chosen);
        QCOMPARE(f.screen(ScreenId::frm_spielerauswahl) == nullptr, chosen);
    }

    // A click on the intro ends it and uncovers the menu entries: the rest of a quick
    // multi-click must not land on "Spiel beenden" below it.
    void introToMenu_data() {
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("ends");
        QTest::newRow("second click at once") << 100 << false;
        QTest::newRow("click after the interval") << 1000 << true;
    }
    void introToMenu() {
        QFETCH(int, after);
        QFETCH(bool, ends);
        Fixture f;
        auto* menu = f.game().screens().screen<frm_anleitung>(ScreenId::frm_anleitung);
        f.at(100000);
        f.press(ScreenId::frm_anleitung, "swf1");
        QVERIFY(menu->introEnded());
        f.at(100000 + after);
        f.press(ScreenId::frm_anleitung, "txt_ende");
        QCOMPARE(f.quit(), ends);
    }

    // A button held down across the appearance is swallowed whole: its release, even after
    // the interval, is no click, and the next full click counts.
    void heldButton() {
        Fixture f;
        f.state().spiel_beendet = true;
        f.game().screens().show(ScreenId::frm_sieger);
        f.at(100000);
        f.press(ScreenId::frm_sieger, "cmd_zurhigh");
        QWidget* end = f.child<QWidget>(ScreenId::frm_highscore, QStringLiteral("cmd_ende"));
        f.at(100050);
        QTest::mousePress(end, Qt::LeftButton);
        f.at(105000);
        QTest::mouseRelease(end, Qt::LeftButton);
        QVERIFY(!f.quit());
        QTest::mouseClick(end, Qt::LeftButton);
        QVERIFY(f.quit());
    }
};

QTEST_MAIN(ClickGuardTest)
#include "test_click_guard.moc"
