#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "setup/frm_einstellungen.h"
#include "setup/preferences.h"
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

    // What the screen offers, as "round time|players|rounds|language|name1,..,name4|board
    // number|once" (the hidden boxes' names too). Checks on the way that the visible name boxes
    // and the state follow the player count and the language shown.
    static QString offered(GameDriver& d, Screen* s) {
        const int players = control<QComboBox>(s, "combo_spielerzahl")->currentIndex() + 1;
        const bool english = control<QRadioButton>(s, "op_english")->isChecked();
        QStringList names;
        for (int i = 1; i <= 4; ++i) {
            names << box(s, i)->text();
            if (box(s, i)->isVisible() != (i <= players))
                return QStringLiteral("name box %1 shown wrongly").arg(i);
        }
        if (d.state().spieleranzahl != players ||
            (d.state().sprache == Language::english) != english) {
            return QStringLiteral("the state differs from the screen");
        }
        return QStringList{comboText(s, "combo_spielzeit"),
                           comboText(s, "combo_spielerzahl"),
                           control<QLineEdit>(s, "txt_rundezahl")->text(),
                           english ? QStringLiteral("Englisch") : QStringLiteral("Deutsch"),
                           names.join(u','),
                           control<QLineEdit>(s, "txt_brettnr")->text(),
                           control<QCheckBox>(s, "chk_einmal")->isChecked() ? QStringLiteral("once")
                                                                            : QStringLiteral("-")}
            .join(u'|');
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

    // A later visit in the same run offers the setup the settings were last left with (not the
    // player table, which the ceremony reorders); the key labels name the keys in force.
    void laterVisit() {
        Fixture f;
        GameSetup setup;
        setup.zeitwahl = 3;
        setup.rundenzahl = 5;
        setup.spieleranzahl = 3;
        setup.sprache = Language::english;
        const QStringList names{"Anna", "Ben", "Cem", "Dora"};
        for (int i = 0; i < 4; ++i) setup.names[i] = names[i];
        f.state().rememberSetup(setup);
        f.state().taste_pruefen = 81;
        f.state().aktuelle_runde = 4;
        const QStringList ranked{"Cem", "Anna", "Ben", "Dora"};
        for (int i = 0; i < 4; ++i) f.state().spieler[i + 1].name = ranked[i];

        Screen* s = f.open();
        QCOMPARE(comboText(s, "combo_spielzeit"), QStringLiteral("02:00 Minuten"));
        QCOMPARE(control<QLineEdit>(s, "txt_rundezahl")->text(), QStringLiteral("5"));
        QCOMPARE(comboText(s, "combo_spielerzahl"), QStringLiteral("3 Spieler"));
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(box(s, i)->text(), names[i - 1]);
            QCOMPARE(box(s, i)->isVisible(), i <= 3);
        }
        QVERIFY(control<QRadioButton>(s, "op_english")->isChecked());
        QCOMPARE(f.state().sprache, Language::english);
        QCOMPARE(control<QLabel>(s, "lbl_aktkey")->text(), QStringLiteral("Q"));
        QCOMPARE(f.state().taste_pruefen, 81);
        QCOMPARE(f.state().aktuelle_runde, 1);
        QCOMPARE(f.state().spieleranzahl, 3);

        // The hidden name is stored again.
        click(s, "cmd_start");
        for (int i = 1; i <= 4; ++i) QCOMPARE(f.state().spieler[i].name, names[i - 1]);
    }

    // The settings survive a restart of the program: a second run on the same data folder
    // offers what the first chose, except where the first run ended the program from the
    // settings or the preferences file was lost or damaged in between.
    void rememberedAcrossRuns_data() {
        QTest::addColumn<int>("players");     // item chosen first
        QTest::addColumn<int>("time");        // item chosen after the players
        QTest::addColumn<QString>("rounds");  // typed
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("names");  // typed into boxes 1..
        QTest::addColumn<QString>("board");      // typed
        QTest::addColumn<bool>("once");
        QTest::addColumn<QString>("leave");       // the button that leaves the settings
        QTest::addColumn<QByteArray>("between");  // written over the preferences; null: nothing
        QTest::addColumn<QString>("offered");     // see offered()
        const QStringList four{"Anna", "Ben", "Cem", "Dora"};
        const QString firstVisit = QStringLiteral("00:30 Minuten|1 Spieler|1|Deutsch|,,,||-");
        QTest::newRow("four players, English, 02:00, 3 rounds, a board, each word once")
            << 3 << 3 << "3" << true << four << "48213" << true << "cmd_start" << QByteArray()
            << "02:00 Minuten|4 Spieler!|3|Englisch|Anna,Ben,Cem,Dora|48213|once";
        QTest::newRow("Freeplay chosen after two players")
            << 1 << 6 << "" << false << QStringList{"Anna", "Ben"} << "" << false << "cmd_start"
            << QByteArray() << "Freeplay!|1 Spieler|1|Deutsch|Anna,Ben,,||-";
        QTest::newRow("back to the menu keeps the choices")
            << 2 << 5 << "07" << true << QStringList{"Anna", "Ben", "Cem"} << "007" << false
            << "cmd_anleitung" << QByteArray()
            << "03:00 Minuten|3 Spieler|7|Englisch|Anna,Ben,Cem,|7|-";
        QTest::newRow("ending the program from the settings keeps nothing")
            << 3 << 3 << "3" << true << four << "48213" << true << "cmd_ende" << QByteArray()
            << firstVisit;
        QTest::newRow("damaged preferences file")
            << 3 << 3 << "3" << true << four << "48213" << true << "cmd_start"
            << QByteArray("\xff\xfe") + QByteArray(1, '\0') +
                   "setup.players=4\nsetup.language=english\n"
            << firstVisit;
        QTest::newRow("preferences file emptied")
            << 3 << 3 << "3" << true << four << "48213" << true << "cmd_start" << QByteArray("")
            << firstVisit;
    }
    void rememberedAcrossRuns() {
        QFETCH(int, players);
        QFETCH(int, time);
        QFETCH(QString, rounds);
        QFETCH(bool, english);
        QFETCH(QStringList, names);
        QFETCH(QString, board);
        QFETCH(bool, once);
        QFETCH(QString, leave);
        QFETCH(QByteArray, between);
        QFETCH(QString, offered);
        QTemporaryDir folder;
        {
            GameDriver first(GameDriverOptions().inFolder(folder.path()));
            Screen* s = first.game().screens().show(ScreenId::frm_einstellungen);
            control<QComboBox>(s, "combo_spielerzahl")->setCurrentIndex(players);
            control<QComboBox>(s, "combo_spielzeit")->setCurrentIndex(time);
            QLineEdit* roundsBox = control<QLineEdit>(s, "txt_rundezahl");
            roundsBox->clear();
            roundsBox->insert(rounds);
            if (english)
                QTest::mouseClick(control<QRadioButton>(s, "op_english"), Qt::LeftButton);
            for (int i = 0; i < names.size(); ++i) QTest::keyClicks(box(s, i + 1), names[i]);
            QTest::keyClicks(control<QLineEdit>(s, "txt_brettnr"), board);
            control<QCheckBox>(s, "chk_einmal")->setChecked(once);
            click(s, qPrintable(leave));
            first.flush();
        }
        if (!between.isNull()) {
            QFile file(folder.filePath(QString::fromLatin1(kPreferencesFile)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(between), between.size());
        }
        GameDriver second(GameDriverOptions().inFolder(folder.path()));
        Screen* s = second.game().screens().show(ScreenId::frm_einstellungen);
        QCOMPARE(SettingsTest::offered(second, s), offered);
        QVERIFY(second.messages.asked().isEmpty());
    }

    // One class folder, two pupils: each pupil's choices are kept in the pupil's own settings
    // folder, so the next pupil starts from the first visit's choices and the class folder gets
    // no preferences file.
    void settingsBelongToThePupil() {
        QTemporaryDir classFolder;
        QTemporaryDir ben;
        QTemporaryDir eva;
        const auto play = [&](const QTemporaryDir& pupil, const QString& name) {
            GameDriver d(
                GameDriverOptions().inFolder(classFolder.path()).withSettingsFolder(pupil.path()));
            Screen* s = d.game().screens().show(ScreenId::frm_einstellungen);
            const QString offeredThen = SettingsTest::offered(d, s);
            if (!name.isEmpty()) {
                QTest::keyClicks(box(s, 1), name);
                click(s, "cmd_start");
                d.flush();
            }
            return offeredThen;
        };
        const QString firstVisit = QStringLiteral("00:30 Minuten|1 Spieler|1|Deutsch|,,,||-");
        QCOMPARE(play(ben, QStringLiteral("Ben")), firstVisit);
        QCOMPARE(play(eva, QString()), firstVisit);
        QCOMPARE(play(ben, QString()),
                 QStringLiteral("00:30 Minuten|1 Spieler|1|Deutsch|Ben,,,||-"));
        QVERIFY(!QFile::exists(classFolder.filePath(QString::fromLatin1(kPreferencesFile))));
        QVERIFY(QFile::exists(ben.filePath(QString::fromLatin1(kPreferencesFile))));
    }

    // Preferences an earlier version kept in the data folder are taken over once when the user
    // has none of their own, but only from a folder nobody else can write: never a class
    // folder's file.
    void earlierPreferences_data() {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("offered");
        QTest::newRow("the user's own data folder")
            << 0755 << "00:30 Minuten|1 Spieler|1|Deutsch|Ben,,,||-";
        QTest::newRow("a class folder the group writes")
            << 02775 << "00:30 Minuten|1 Spieler|1|Deutsch|,,,||-";
    }
    void earlierPreferences() {
        QFETCH(int, folderMode);
        QFETCH(QString, offered);
        QTemporaryDir dataFolder;
        QTemporaryDir own;
        const QString old = dataFolder.filePath(QString::fromLatin1(kPreferencesFile));
        {
            QFile file(old);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("setup.name1=Ben\n");
        }
        QVERIFY(QFile::setPermissions(
            old, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QCOMPARE(::chmod(QFile::encodeName(dataFolder.path()).constData(), mode_t(folderMode)), 0);
        {
            GameDriver d(
                GameDriverOptions().inFolder(dataFolder.path()).withSettingsFolder(own.path()));
            Screen* s = d.game().screens().show(ScreenId::frm_einstellungen);
            QCOMPARE(SettingsTest::offered(d, s), offered);
            click(s, "cmd_start");
            d.flush();
        }
        QCOMPARE(::chmod(QFile::encodeName(dataFolder.path()).constData(), 0700), 0);
        // The old file stays as it was; the user's own file holds the choices from now on.
        QFile file(old);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("setup.name1=Ben\n"));
        QVERIFY(QFile::exists(own.filePath(QString::fromLatin1(kPreferencesFile))));
    }

    // A data folder where the preferences cannot be written: the game starts all the same,
    // the choices hold for the run, and the players are told once, not at every game.
    void unsavedChoicesToldOnce() {
        GameDriver d(GameDriverOptions().preparing([](const QString& folder) {
            // A folder in the file's place cannot be replaced by a file.
            QDir(folder).mkdir(QString::fromLatin1(kPreferencesFile));
        }));
        for (int game = 1; game <= 2; ++game) {
            Screen* s = d.game().screens().show(ScreenId::frm_einstellungen);
            control<QComboBox>(s, "combo_spielerzahl")->setCurrentIndex(1);
            click(s, "cmd_start");
            d.flush();
            QVERIFY(d.screen(ScreenId::frm_spielerauswahl) != nullptr);
            d.game().screens().close(ScreenId::frm_spielerauswahl);
            d.flush();
        }
        QCOMPARE(d.messages.asked().size(), 1);
        QCOMPARE(d.messages.last().title, QStringLiteral("Einstellungen"));
        QVERIFY(d.messages.last().text.contains(QStringLiteral("nicht für den nächsten Start")));
        QCOMPARE(d.state().rememberedSetup.spieleranzahl, 2);
    }

    // The names come back in the order they were typed, although the ceremony ranked the player
    // table by points; "Spiel neustarten" leads back to the settings.
    void enteredOrderAfterCeremony() {
        GameDriver d(GameDriverOptions().withHighscore({}));
        Screen* s = d.game().screens().show(ScreenId::frm_einstellungen);
        control<QComboBox>(s, "combo_spielerzahl")->setCurrentIndex(2);
        const QStringList names{"Anna", "Ben", "Cem"};
        for (int i = 0; i < 3; ++i) QTest::keyClicks(box(s, i + 1), names[i]);
        click(s, "cmd_start");
        d.game().screens().close(ScreenId::frm_spielerauswahl);
        d.flush();
        const QStringList points{"10", "30", "20"};
        for (int i = 0; i < 3; ++i) d.state().spieler[i + 1].punkte = points[i];
        d.state().endGame();
        d.game().screens().show(ScreenId::frm_sieger);
        QCOMPARE(d.state().spieler[1].name, QStringLiteral("Ben"));
        QCOMPARE(d.state().spieler[2].name, QStringLiteral("Cem"));
        d.click(ScreenId::frm_sieger, QStringLiteral("cmd_zurhigh"));
        d.click(ScreenId::frm_highscore, QStringLiteral("txt_neu"));

        s = d.screen(ScreenId::frm_einstellungen);
        QVERIFY(s && s->isVisible());
        QCOMPARE(offered(d, s),
                 QStringLiteral("00:30 Minuten|3 Spieler|1|Deutsch|Anna,Ben,Cem,||-"));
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
        GameSetup setup;
        setup.zeitwahl = 6;
        f.state().rememberSetup(setup);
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
        // Each visible box is labelled with its player's number.
        for (int i = 1; i <= 4; ++i) {
            auto* label = control<QLabel>(s, QStringLiteral("lbl_spieler%1").arg(i));
            QCOMPARE(box(s, i)->isVisible(), i <= players);
            QCOMPARE(label->isVisible(), i <= players);
            QCOMPARE(label->text(), QStringLiteral("Spieler %1").arg(i));
            QVERIFY(label->geometry().right() < box(s, i)->geometry().left());
            QVERIFY(qAbs(label->geometry().center().y() - box(s, i)->geometry().center().y()) <= 2);
        }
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

    // A name pasted or typed with control characters or a direction override reaches neither
    // the box nor the game with them.
    void namesCleanedAsTyped_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("name");
        QTest::newRow("bell and escape") << QStringLiteral("Bob\a\x1b[31m!") << "Bob[31m!";
        QTest::newRow("right-to-left override") << QStringLiteral("\u202EnnA\u202C") << "nnA";
        QTest::newRow("isolate and C1 control") << QStringLiteral("\u2066Eva\u0085\u2069") << "Eva";
        QTest::newRow("umlauts stay") << QStringLiteral("Jürgen Öß") << "Jürgen Öß";
    }
    void namesCleanedAsTyped() {
        QFETCH(QString, input);
        QFETCH(QString, name);
        Fixture f;
        Screen* s = f.open();
        box(s, 1)->clear();
        box(s, 1)->insert(input);
        QCOMPARE(box(s, 1)->text(), name);
        click(s, "cmd_start");
        QCOMPARE(f.state().spieler[1].name, name);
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
        // Digit by digit: the 0 waits for the 7 instead of becoming 1 at once.
        QTest::newRow("typed 07") << false << false << "07"
                                  << "7" << 7;
        QTest::newRow("typed 00") << false << false << "00"
                                  << "1" << 1;
        QTest::newRow("third digit refused") << false << false << "123"
                                             << "10" << 10;
        QTest::newRow("letters refused") << false << false << "ab"
                                         << "" << 1;
        QTest::newRow("minus refused") << false << false << "-5"
                                       << "5" << 5;
        QTest::newRow("pasted 07") << false << true << "07"
                                   << "7" << 7;
        QTest::newRow("pasted 01") << false << true << "01"
                                   << "1" << 1;
        QTest::newRow("pasted 00 starts with 1") << false << true << "00"
                                                 << "1" << 1;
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
        // Return, as leaving the box, judges the whole text.
        QTest::keyClick(rundenzahl, Qt::Key_Return);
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
