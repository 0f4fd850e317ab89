#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/game.h"
#include "setup/frm_einstellungen.h"
#include "support/fake_seams.h"
#include "ui/label_button.h"

// The settings screen: its load sequence, the handlers that drive each other, the rounds box
// and what "Spiel starten" stores.
class SettingsTest : public QObject {
    Q_OBJECT

    struct Fixture {
        QTemporaryDir dir;
        FakeMessageBoxes messages;
        FakeSound sound;
        FixedClock clock{QDateTime(QDate(2024, 3, 1), QTime(10, 0))};
        std::unique_ptr<Game> game;

        Fixture() {
            GameOptions options;
            options.workingFolder = dir.path();
            options.programFolder = dir.path();
            options.messages = &messages;
            options.sound = &sound;
            options.clock = &clock;
            options.seed = 7;
            game = std::make_unique<Game>(options);
            game->start();
        }
        mdl_variable& st() { return game->state(); }
        // Shows the settings screen afresh, as the menu does.
        Screen* open() { return game->screens().show(ScreenId::frm_einstellungen); }
        Screen* find(ScreenId id) { return game->screens().find(id); }
    };

    template <class T>
    static T* child(Screen* screen, const char* name) {
        T* widget = screen->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    static QString comboText(Screen* s, const char* name) {
        return child<QComboBox>(s, name)->currentText();
    }
    static QLineEdit* box(Screen* s, int player) {
        return child<QLineEdit>(s, qPrintable(QStringLiteral("txt_spieler%1").arg(player)));
    }
    static void click(Screen* s, const char* name) {
        QTest::mouseClick(child<LabelButton>(s, name), Qt::LeftButton);
    }

  private slots:
    // The first visit after program start offers the defaults.
    void firstVisit() {
        Fixture f;
        Screen* s = f.open();
        QCOMPARE(s->windowTitle(), QStringLiteral("Pelunar - Spieleinstellungen"));
        QCOMPARE(comboText(s, "combo_spielzeit"), QStringLiteral("00:30 Minuten"));
        QCOMPARE(comboText(s, "combo_spielerzahl"), QStringLiteral("1 Spieler"));
        QCOMPARE(child<QLineEdit>(s, "txt_rundezahl")->text(), QStringLiteral("1"));
        QVERIFY(box(s, 1)->isVisible());
        QVERIFY(box(s, 1)->text().isEmpty());
        for (int i = 2; i <= 4; ++i) QVERIFY(!box(s, i)->isVisible());
        QVERIFY(child<QRadioButton>(s, "op_deutsch")->isChecked());
        QCOMPARE(child<QLabel>(s, "lbl_aktkey")->text(), QStringLiteral("P"));
        QCOMPARE(child<QLabel>(s, "lbl_aktloeschkey")->text(), QStringLiteral("L"));
        QCOMPARE(f.st().sprache, QStringLiteral("deutsch"));
        QCOMPARE(f.st().spieleranzahl, 1);
        QCOMPARE(f.st().minuten, 0);
        QCOMPARE(f.st().sekunden, 30);
        QCOMPARE(f.st().aktuelle_runde, 1);
    }

    // A later visit takes round time, rounds and names from the previous game but always
    // starts with one player, German, and the default key names on the labels.
    void laterVisit() {
        Fixture f;
        f.st().zeitwahl = 3;
        f.st().rundenzahl = 5;
        f.st().spieleranzahl = 3;
        f.st().sprache = QStringLiteral("english");
        f.st().taste_pruefen = 81;
        f.st().aktuelle_runde = 4;
        const QStringList names{"Anna", "Ben", "Cem", "Dora"};
        for (int i = 0; i < 4; ++i) f.st().spieler[i + 1].name = names[i];

        Screen* s = f.open();
        QCOMPARE(comboText(s, "combo_spielzeit"), QStringLiteral("02:00 Minuten"));
        QCOMPARE(child<QLineEdit>(s, "txt_rundezahl")->text(), QStringLiteral("5"));
        QCOMPARE(comboText(s, "combo_spielerzahl"), QStringLiteral("1 Spieler"));
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(box(s, i)->text(), names[i - 1]);
            QCOMPARE(box(s, i)->isVisible(), i == 1);
        }
        QVERIFY(child<QRadioButton>(s, "op_deutsch")->isChecked());
        QCOMPARE(f.st().sprache, QStringLiteral("deutsch"));
        QCOMPARE(child<QLabel>(s, "lbl_aktkey")->text(), QStringLiteral("P"));
        QCOMPARE(f.st().taste_pruefen, 81);
        QCOMPARE(f.st().aktuelle_runde, 1);
        QCOMPARE(f.st().spieleranzahl, 1);

        // The hidden names are stored again.
        click(s, "cmd_start");
        for (int i = 1; i <= 4; ++i) QCOMPARE(f.st().spieler[i].name, names[i - 1]);
    }

    // A visit after a "Freeplay!" game: the load forces one round and one player.
    void visitAfterFreeplay() {
        Fixture f;
        f.st().zeitwahl = 6;
        f.st().rundenzahl = 1;
        Screen* s = f.open();
        QCOMPARE(comboText(s, "combo_spielzeit"), QStringLiteral("Freeplay!"));
        QCOMPARE(child<QLineEdit>(s, "txt_rundezahl")->text(), QStringLiteral("1"));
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
        child<QComboBox>(s, "combo_spielerzahl")->setCurrentIndex(3);
        child<QComboBox>(s, "combo_spielerzahl")->setCurrentIndex(item);
        QCOMPARE(f.st().spieleranzahl, players);
        for (int i = 1; i <= 4; ++i) QCOMPARE(box(s, i)->isVisible(), i <= players);
        // Hidden boxes keep their text.
        QCOMPARE(box(s, 4)->text(), QStringLiteral("Dora"));
    }

    // "Freeplay!" is a one-player, one-round mode.
    void freeplayForcesOnePlayerOneRound() {
        Fixture f;
        Screen* s = f.open();
        child<QComboBox>(s, "combo_spielerzahl")->setCurrentIndex(2);
        child<QLineEdit>(s, "txt_rundezahl")->setText(QStringLiteral("5"));
        child<QComboBox>(s, "combo_spielzeit")->setCurrentIndex(6);
        QCOMPARE(child<QLineEdit>(s, "txt_rundezahl")->text(), QStringLiteral("1"));
        QCOMPARE(comboText(s, "combo_spielerzahl"), QStringLiteral("1 Spieler"));
        QCOMPARE(f.st().spieleranzahl, 1);
        for (int i = 2; i <= 4; ++i) QVERIFY(!box(s, i)->isVisible());
    }

    // More players while "Freeplay!" is shown switch the round time to 00:30.
    void morePlayersLeaveFreeplay() {
        Fixture f;
        Screen* s = f.open();
        child<QComboBox>(s, "combo_spielzeit")->setCurrentIndex(6);
        child<QComboBox>(s, "combo_spielerzahl")->setCurrentIndex(1);
        QCOMPARE(comboText(s, "combo_spielzeit"), QStringLiteral("00:30 Minuten"));
        QCOMPARE(comboText(s, "combo_spielerzahl"), QStringLiteral("2 Spieler"));
        QCOMPARE(f.st().spieleranzahl, 2);
        QCOMPARE(child<QLineEdit>(s, "txt_rundezahl")->text(), QStringLiteral("1"));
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
            child<QComboBox>(s, "combo_spielzeit")->setCurrentIndex(6);
        QLineEdit* rundenzahl = child<QLineEdit>(s, "txt_rundezahl");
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
        QCOMPARE(f.st().rundenzahl, rounds);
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
        f.st().minuten = 2;
        f.st().sekunden = 59;
        Screen* s = f.open();
        child<QComboBox>(s, "combo_spielzeit")->setCurrentIndex(item);
        click(s, "cmd_start");
        QCOMPARE(f.st().zeitwahl, item);
        QCOMPARE(f.st().minuten, minuten);
        QCOMPARE(f.st().sekunden, sekunden);
    }

    // "Spiel starten" stores the game and hands over to the companion selection.
    void startHandsOver() {
        Fixture f;
        for (int i = 1; i <= 4; ++i) f.st().spieler[i].punkte = QStringLiteral("120");
        f.st().aktueller_spieler = 3;
        Screen* s = f.open();
        child<QComboBox>(s, "combo_spielerzahl")->setCurrentIndex(1);
        QTest::keyClicks(box(s, 1), QStringLiteral("Anna"));
        QTest::keyClicks(box(s, 2), QStringLiteral("Ben"));
        QTest::mouseClick(child<QRadioButton>(s, "op_english"), Qt::LeftButton);
        click(s, "cmd_start");
        QCOMPARE(f.st().spieleranzahl, 2);
        QCOMPARE(f.st().sprache, QStringLiteral("english"));
        QCOMPARE(f.st().spieler[1].name, QStringLiteral("Anna"));
        QCOMPARE(f.st().spieler[2].name, QStringLiteral("Ben"));
        QCOMPARE(f.st().aktueller_spieler, 1);
        for (int i = 1; i <= 4; ++i) QCOMPARE(f.st().spieler[i].punkte, QStringLiteral("0"));
        QVERIFY(f.find(ScreenId::frm_einstellungen) == nullptr);
        QVERIFY(f.find(ScreenId::frm_spielerauswahl) != nullptr);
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
        Screen* menu = f.find(ScreenId::frm_anleitung);
        f.game->screens().hide(ScreenId::frm_anleitung);
        Screen* s = f.open();
        click(s, "cmd_anleitung");
        QVERIFY(f.find(ScreenId::frm_einstellungen) == nullptr);
        QCOMPARE(f.find(ScreenId::frm_anleitung), menu);
        QVERIFY(menu->isVisible());
        QCOMPARE(f.st().spieleranzahl, 1);
    }

    void end() {
        Fixture f;
        click(f.open(), "cmd_ende");
        QVERIFY(f.game->screens().quitRequested());
        QVERIFY(f.find(ScreenId::frm_einstellungen) == nullptr);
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
        QCOMPARE(f.st().tastenmodus, mode);
        QVERIFY(f.find(ScreenId::frm_tasten) != nullptr);
        QCOMPARE(f.find(ScreenId::frm_einstellungen), s);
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
        f.st().tastenmodus = mode;
        f.st().tastenname = QStringLiteral("F5");
        s->workaround();
        QCOMPARE(child<QLabel>(s, "lbl_aktkey")->text(), aktkey);
        QCOMPARE(child<QLabel>(s, "lbl_aktloeschkey")->text(), aktloeschkey);
    }
};

QTEST_MAIN(SettingsTest)
#include "test_settings.moc"
