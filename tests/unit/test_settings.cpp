#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "setup/frm_einstellungen.h"
#include "support/game_driver.h"
#include "ui/label_button.h"

// The settings screen: its load sequence, the handlers that drive each other, the rounds box
// and what "Spiel starten" stores.
class SettingsTest : public QObject {
    Q_OBJECT

    struct Fixture : GameDriver {
        Fixture() : GameDriver(GameDriverOptions().withSeed(7)) {}
        // Shows the settings screen afresh, as the menu does.
        Screen* open() { return game().screens().show(ScreenId::frm_einstellungen); }
    };

    static QString comboText(Screen* s, const char* name) {
        return control<QComboBox>(s, name)->currentText();
    }
    static QLineEdit* box(Screen* s, int player) {
        return control<QLineEdit>(s, QStringLiteral("txt_spieler%1").arg(player));
    }
    static void click(Screen* s, const char* name) {
        QTest::mouseClick(control<LabelButton>(s, name), Qt::LeftButton);
    }
    static KeyMode keyMode(const QString& name) {
        return name == QLatin1String("pruefe") ? KeyMode::pruefe : KeyMode::loesche;
    }

  private slots:
    // The first visit after program start offers the defaults.
    void firstVisit() {
        Fixture f;
        Screen* s = f.open();
        QCOMPARE(s->windowTitle(), QStringLiteral("Pelunar - Spieleinstellungen"));
        QCOMPARE(comboText(s, "combo_spielzeit"), QStringLiteral("00:30 Minuten"));
        QCOMPARE(comboText(s, "combo_spielerzahl"), QStringLiteral("1 Spieler"));
        QCOMPARE(control<QLineEdit>(s, "txt_rundezahl")->text(), QStringLiteral("1"));
        QVERIFY(box(s, 1)->isVisible());
        QVERIFY(box(s, 1)->text().isEmpty());
        for (int i = 2; i <= 4; ++i) QVERIFY(!box(s, i)->isVisible());
        QVERIFY(control<QRadioButton>(s, "op_deutsch")->isChecked());
        QCOMPARE(control<QLabel>(s, "lbl_aktkey")->text(), QStringLiteral("P"));
        QCOMPARE(control<QLabel>(s, "lbl_aktloeschkey")->text(), QStringLiteral("L"));
        QCOMPARE(f.state().sprache, Language::deutsch);
        QCOMPARE(f.state().spieleranzahl, 1);
        QCOMPARE(f.state().minuten, 0);
        QCOMPARE(f.state().sekunden, 30);
        QCOMPARE(f.state().aktuelle_runde, 1);
    }

    // A later visit takes round time, rounds and names from the previous game but always
    // starts with one player and German; the key labels name the keys in force.
    void laterVisit() {
        Fixture f;
        f.state().zeitwahl = 3;
        f.state().rundenzahl = 5;
        f.state().spieleranzahl = 3;
        f.state().sprache = Language::english;
        f.state().taste_pruefen = 81;
        f.state().aktuelle_runde = 4;
        const QStringList names{"Anna", "Ben", "Cem", "Dora"};
        for (int i = 0; i < 4; ++i) f.state().spieler[i + 1].name = names[i];

        Screen* s = f.open();
        QCOMPARE(comboText(s, "combo_spielzeit"), QStringLiteral("02:00 Minuten"));
        QCOMPARE(control<QLineEdit>(s, "txt_rundezahl")->text(), QStringLiteral("5"));
        QCOMPARE(comboText(s, "combo_spielerzahl"), QStringLiteral("1 Spieler"));
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(box(s, i)->text(), names[i - 1]);
            QCOMPARE(box(s, i)->isVisible(), i == 1);
        }
        QVERIFY(control<QRadioButton>(s, "op_deutsch")->isChecked());
        QCOMPARE(f.state().sprache, Language::deutsch);
        QCOMPARE(control<QLabel>(s, "lbl_aktkey")->text(), QStringLiteral("Q"));
        QCOMPARE(f.state().taste_pruefen, 81);
        QCOMPARE(f.state().aktuelle_runde, 1);
        QCOMPARE(f.state().spieleranzahl, 1);

        // The hidden names are stored again.
        click(s, "cmd_start");
        for (int i = 1; i <= 4; ++i) QCOMPARE(f.state().spieler[i].name, names[i - 1]);
    }

    // The key labels name the shortcut keys in force, in words a child can read; a key switched
    // off by a clash leaves its label empty.
    void keysInForce_data() {
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("clear");
        QTest::addColumn<QString>("checkName");
        QTest::addColumn<QString>("clearName");
        QTest::newRow("defaults") << 80 << 76 << "P"
                                  << "L";
        QTest::newRow("clear key switched off") << 76 << 0 << "L"
                                                << "";
        QTest::newRow("named keys") << 32 << 16 << "Leertaste"
                                    << "Umschalttaste";
        QTest::newRow("arrow and enter") << 37 << 13 << "Pfeil links"
                                         << "Eingabetaste";
    }
    void keysInForce() {
        QFETCH(int, check);
        QFETCH(int, clear);
        QFETCH(QString, checkName);
        QFETCH(QString, clearName);
        Fixture f;
        f.state().taste_pruefen = check;
        f.state().taste_loeschen = clear;
        Screen* s = f.open();
        QCOMPARE(control<QLabel>(s, "lbl_aktkey")->text(), checkName);
        QCOMPARE(control<QLabel>(s, "lbl_aktloeschkey")->text(), clearName);
        QCOMPARE(control<QLabel>(s, "lbl_aktkey")->textFormat(), Qt::PlainText);
    }

    // A key captured on one visit is still named on the next, though the settings screen was
    // built afresh in between.
    void capturedKeyOnNextVisit() {
        Fixture f;
        Screen* s = f.open();
        click(s, "lbl_tasten");
        QWidget* capture = f.screen(ScreenId::frm_tasten);
        QVERIFY(capture);
        QTest::keyPress(capture, Qt::Key_Space);
        QTest::keyRelease(capture, Qt::Key_Space);
        f.flush();
        QCOMPARE(control<QLabel>(s, "lbl_aktkey")->text(), QStringLiteral("Leertaste"));
        click(s, "cmd_anleitung");
        f.flush();
        s = f.open();
        QCOMPARE(f.state().taste_pruefen, 32);
        QCOMPARE(control<QLabel>(s, "lbl_aktkey")->text(), QStringLiteral("Leertaste"));
        QCOMPARE(control<QLabel>(s, "lbl_aktloeschkey")->text(), QStringLiteral("L"));
    }

    // A visit after a "Freeplay!" game: the load forces one round and one player.
    void visitAfterFreeplay() {
        Fixture f;
        f.state().zeitwahl = 6;
        f.state().rundenzahl = 1;
        Screen* s = f.open();
        QCOMPARE(comboText(s, "combo_spielzeit"), QStringLiteral("Freeplay!"));
        QCOMPARE(control<QLineEdit>(s, "txt_rundezahl")->text(), QStringLiteral("1"));
        QCOMPARE(comboText(s, "combo_spielerzahl"), QStringLiteral("1 Spieler"));
    }

    void playerCount_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("players");
        QTest::newRow("1 Spieler") << 0 << 1;
        QTest::newRow("2 Spieler") << 1 << 2;
        QTest::newRow("3 Spieler") << 2 << 3;
        QTest::newRow("4 Spieler!") << 3 << 4;
    }
    void playerCount() {
        QFETCH(int, item);
        QFETCH(int, players);
        Fixture f;
        Screen* s = f.open();
        box(s, 4)->setText(QStringLiteral("Dora"));
        control<QComboBox>(s, "combo_spielerzahl")->setCurrentIndex(3);
        control<QComboBox>(s, "combo_spielerzahl")->setCurrentIndex(item);
        QCOMPARE(f.state().spieleranzahl, players);
        for (int i = 1; i <= 4; ++i) QCOMPARE(box(s, i)->isVisible(), i <= players);
        // Hidden boxes keep their text.
        QCOMPARE(box(s, 4)->text(), QStringLiteral("Dora"));
    }

    // "Freeplay!" is a one-player, one-round mode.
    void freeplayForcesOnePlayerOneRound() {
        Fixture f;
        Screen* s = f.open();
        control<QComboBox>(s, "combo_spielerzahl")->setCurrentIndex(2);
        control<QLineEdit>(s, "txt_rundezahl")->setText(QStringLiteral("5"));
        control<QComboBox>(s, "combo_spielzeit")->setCurrentIndex(6);
        QCOMPARE(control<QLineEdit>(s, "txt_rundezahl")->text(), QStringLiteral("1"));
        QCOMPARE(comboText(s, "combo_spielerzahl"), QStringLiteral("1 Spieler"));
        QCOMPARE(f.state().spieleranzahl, 1);
        for (int i = 2; i <= 4; ++i) QVERIFY(!box(s, i)->isVisible());
    }

    // More players while "Freeplay!" is shown switch the round time to 00:30.
    void morePlayersLeaveFreeplay() {
        Fixture f;
        Screen* s = f.open();
        control<QComboBox>(s, "combo_spielzeit")->setCurrentIndex(6);
        control<QComboBox>(s, "combo_spielerzahl")->setCurrentIndex(1);
        QCOMPARE(comboText(s, "combo_spielzeit"), QStringLiteral("00:30 Minuten"));
        QCOMPARE(comboText(s, "combo_spielerzahl"), QStringLiteral("2 Spieler"));
        QCOMPARE(f.state().spieleranzahl, 2);
        QCOMPARE(control<QLineEdit>(s, "txt_rundezahl")->text(), QStringLiteral("1"));
        QVERIFY(box(s, 2)->isVisible());
    }

    // What the rounds box shows after the player's input, and the rounds a game gets from it.
    void roundsBox_data() {
        QTest::addColumn<bool>("freeplay");
        QTest::addColumn<bool>("paste");  // pasted at once rather than typed key by key
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("rounds");
        QTest::newRow("typed 25") << false << false << "25"
                                  << "10" << 10;
        QTest::newRow("typed 0") << false << false << "0"
                                 << "1" << 1;
        QTest::newRow("typed 9") << false << false << "9"
                                 << "9" << 9;
        QTest::newRow("typed 10") << false << false << "10"
                                  << "10" << 10;
        QTest::newRow("third digit refused") << false << false << "123"
                                             << "10" << 10;
        QTest::newRow("letters refused") << false << false << "ab"
                                         << "" << 1;
        QTest::newRow("minus refused") << false << false << "-5"
                                       << "5" << 5;
        QTest::newRow("pasted 07 stays") << false << true << "07"
                                         << "07" << 7;
        QTest::newRow("pasted 01") << false << true << "01"
                                   << "1" << 1;
        QTest::newRow("pasted 00 starts with 1") << false << true << "00"
                                                 << "00" << 1;
        QTest::newRow("empty starts with 1") << false << false << ""
                                             << "" << 1;
        QTest::newRow("freeplay typed 5") << true << false << "5"
                                          << "1" << 1;
        QTest::newRow("freeplay pasted 07") << true << true << "07"
                                            << "1" << 1;
    }
    void roundsBox() {
        QFETCH(bool, freeplay);
        QFETCH(bool, paste);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QFETCH(int, rounds);
        Fixture f;
        Screen* s = f.open();
        if (freeplay)
            control<QComboBox>(s, "combo_spielzeit")->setCurrentIndex(6);
        QLineEdit* rundenzahl = control<QLineEdit>(s, "txt_rundezahl");
        rundenzahl->selectAll();
        QTest::keyClick(rundenzahl, Qt::Key_Backspace);
        QCOMPARE(rundenzahl->text(), QString());
        if (paste) {
            rundenzahl->insert(input);
        } else {
            QTest::keyClicks(rundenzahl, input);
        }
        QCOMPARE(rundenzahl->text(), shown);
        click(s, "cmd_start");
        QCOMPARE(f.state().rundenzahl, rounds);
    }

    // "Spiel starten" writes the round time by the round-time table; "Freeplay!" keeps 0:30.
    void startStoresRoundTime_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("minuten");
        QTest::addColumn<int>("sekunden");
        QTest::newRow("00:30") << 0 << 0 << 30;
        QTest::newRow("01:00") << 1 << 0 << 59;
        QTest::newRow("01:30") << 2 << 1 << 29;
        QTest::newRow("02:00") << 3 << 1 << 59;
        QTest::newRow("02:30") << 4 << 2 << 29;
        QTest::newRow("03:00") << 5 << 2 << 59;
        QTest::newRow("Freeplay!") << 6 << 0 << 30;
    }
    void startStoresRoundTime() {
        QFETCH(int, item);
        QFETCH(int, minuten);
        QFETCH(int, sekunden);
        Fixture f;
        f.state().minuten = 2;
        f.state().sekunden = 59;
        Screen* s = f.open();
        control<QComboBox>(s, "combo_spielzeit")->setCurrentIndex(item);
        click(s, "cmd_start");
        QCOMPARE(f.state().zeitwahl, item);
        QCOMPARE(f.state().minuten, minuten);
        QCOMPARE(f.state().sekunden, sekunden);
    }

    // "Spiel starten" stores the game and hands over to the companion selection.
    void startHandsOver() {
        Fixture f;
        for (int i = 1; i <= 4; ++i) f.state().spieler[i].punkte = QStringLiteral("120");
        f.state().aktueller_spieler = 3;
        Screen* s = f.open();
        control<QComboBox>(s, "combo_spielerzahl")->setCurrentIndex(1);
        QTest::keyClicks(box(s, 1), QStringLiteral("Anna"));
        QTest::keyClicks(box(s, 2), QStringLiteral("Ben"));
        QTest::mouseClick(control<QRadioButton>(s, "op_english"), Qt::LeftButton);
        click(s, "cmd_start");
        QCOMPARE(f.state().spieleranzahl, 2);
        QCOMPARE(f.state().sprache, Language::english);
        QCOMPARE(f.state().spieler[1].name, QStringLiteral("Anna"));
        QCOMPARE(f.state().spieler[2].name, QStringLiteral("Ben"));
        QCOMPARE(f.state().aktueller_spieler, 1);
        for (int i = 1; i <= 4; ++i) QCOMPARE(f.state().spieler[i].punkte, QStringLiteral("0"));
        QVERIFY(f.screen(ScreenId::frm_einstellungen) == nullptr);
        QVERIFY(f.screen(ScreenId::frm_spielerauswahl) != nullptr);
    }

    // The class's options: the board number box takes digits only (up to nine), empty means a
    // new random board each turn; "Jedes Wort nur einmal" starts off. "Spiel starten" hands both
    // to the game.
    void classOptions_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("once");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<uint>("number");
        QTest::newRow("nothing") << "" << false << "" << false << 0u;
        QTest::newRow("a number, each word once") << "48213" << true << "48213" << true << 48213u;
        QTest::newRow("letters and signs are refused")
            << "4a8-2 13" << false << "48213" << true << 48213u;
        QTest::newRow("ten digits keep nine")
            << "1234567890" << false << "123456789" << true << 123456789u;
        QTest::newRow("leading zeros") << "007" << false << "007" << true << 7u;
    }
    void classOptions() {
        QFETCH(QString, typed);
        QFETCH(bool, once);
        QFETCH(QString, shown);
        QFETCH(bool, chosen);
        QFETCH(uint, number);
        Fixture f;
        Screen* s = f.open();
        auto* box = control<QLineEdit>(s, "txt_brettnr");
        auto* check = control<QCheckBox>(s, "chk_einmal");
        QVERIFY(box->text().isEmpty());
        QVERIFY(!check->isChecked());
        QCOMPARE(check->text(), QStringLiteral("Jedes Wort nur einmal"));
        QTest::keyClicks(box, typed);
        QCOMPARE(box->text(), shown);
        if (once)
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
        QCOMPARE(check->isChecked(), once);
        click(s, "cmd_start");
        QCOMPARE(f.state().firstBoardNumber.has_value(), chosen);
        if (chosen)
            QCOMPARE(*f.state().firstBoardNumber, number);
        QCOMPARE(f.state().eachWordOnce, once);
    }

    // Names longer than 15 characters are cut by the box.
    void nameLength() {
        Fixture f;
        Screen* s = f.open();
        QTest::keyClicks(box(s, 1), QStringLiteral("Maximilianopolis"));
        QCOMPARE(box(s, 1)->text(), QStringLiteral("Maximilianopoli"));
    }

    void back() {
        Fixture f;
        Screen* menu = f.screen(ScreenId::frm_anleitung);
        f.game().screens().hide(ScreenId::frm_anleitung);
        Screen* s = f.open();
        click(s, "cmd_anleitung");
        QVERIFY(f.screen(ScreenId::frm_einstellungen) == nullptr);
        QCOMPARE(f.screen(ScreenId::frm_anleitung), menu);
        QVERIFY(menu->isVisible());
        QCOMPARE(f.state().spieleranzahl, 1);
    }

    void end() {
        Fixture f;
        click(f.open(), "cmd_ende");
        QVERIFY(f.game().screens().quitRequested());
        QVERIFY(f.screen(ScreenId::frm_einstellungen) == nullptr);
    }

    // The "change" labels open the key capture for their shortcut; the settings stay open.
    void changeLabels_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("mode");
        QTest::newRow("check key") << "lbl_tasten"
                                   << "pruefe";
        QTest::newRow("clear key") << "lbl_loeschtaste"
                                   << "loesche";
    }
    void changeLabels() {
        QFETCH(QString, label);
        QFETCH(QString, mode);
        Fixture f;
        Screen* s = f.open();
        click(s, qPrintable(label));
        QCOMPARE(f.state().tastenmodus, keyMode(mode));
        QVERIFY(f.screen(ScreenId::frm_tasten) != nullptr);
        QCOMPARE(f.screen(ScreenId::frm_einstellungen), s);
    }

    void workaround_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("aktkey");
        QTest::addColumn<QString>("aktloeschkey");
        QTest::newRow("pruefe") << "pruefe"
                                << "F5"
                                << "L";
        QTest::newRow("loesche") << "loesche"
                                 << "P"
                                 << "F5";
    }
    void workaround() {
        QFETCH(QString, mode);
        QFETCH(QString, aktkey);
        QFETCH(QString, aktloeschkey);
        Fixture f;
        auto* s = qobject_cast<frm_einstellungen*>(f.open());
        f.state().tastenmodus = keyMode(mode);
        f.state().tastenname = QStringLiteral("F5");
        s->workaround();
        QCOMPARE(control<QLabel>(s, "lbl_aktkey")->text(), aktkey);
        QCOMPARE(control<QLabel>(s, "lbl_aktloeschkey")->text(), aktloeschkey);
    }
};

QTEST_MAIN(SettingsTest)
#include "test_settings.moc"
