#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include "app/frm_anleitung.h"
#include "editor/kennwort.h"
#include "support/game_driver.h"
#include "ui/intro_widget.h"
#include "ui/label_button.h"

// The main menu: defaults set once at start, the intro with its fuse, the menu entries, the
// instructions and the reload between turns.
class MenuTest : public QObject {
    Q_OBJECT

    struct Fixture : GameDriver {
        frm_anleitung* menu = nullptr;

        // Starts with the game marked as ended, which the menu's load clears; instructions,
        // when given, are written as the program folder's anleitung.rtf.
        explicit Fixture(const QByteArray& instructions = QByteArray())
            : GameDriver(GameDriverOptions()
                             .withSeed(5)
                             .withDictionary(QStringLiteral("deutsch"), {"HAUS", "MAUS"})
                             .withHighscore({})
                             .withPassword(QStringLiteral("mirv"))
                             .preparing([instructions](const QString& folder) {
                                 if (!instructions.isNull())
                                     writeInstructions(folder, instructions);
                             })
                             .notStarted()) {
            state().spiel_beendet = true;
            game().start();
            menu = game().screens().screen<frm_anleitung>(ScreenId::frm_anleitung);
        }
        static void writeInstructions(const QString& folder, const QByteArray& instructions) {
            QFile file(folder + QStringLiteral("/anleitung.rtf"));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write the instructions");
            file.write(instructions);
        }
        template <class T>
        T* child(const char* name) {
            return control<T>(menu, QString::fromLatin1(name));
        }
        bool introShowing() {
            return child<QWidget>("swf1")->isVisible() &&
                   child<QWidget>("RichTextBox1")->isVisible() &&
                   child<QWidget>("Label1")->isVisible() &&
                   child<QWidget>("pct_lunte")->isVisible();
        }
        bool introGone() {
            return !child<QWidget>("swf1")->isVisible() &&
                   !child<QWidget>("RichTextBox1")->isVisible() &&
                   !child<QWidget>("Label1")->isVisible() &&
                   !child<QWidget>("pct_lunte")->isVisible() &&
                   !child<QTimer>("Timer1")->isActive() && !child<IntroWidget>("swf1")->isPlaying();
        }
        void ticks(int n) {
            for (int i = 0; i < n; ++i) menu->tick_Timer1();
        }
    };

  private slots:
    // Guards the pupil who would otherwise play on a private list unawares: what is wrong with
    // the data folder is said once, in a box in front of the menu, and not again.
    void folderNoticeShownOnce_data() {
        QTest::addColumn<QString>("notice");
        QTest::newRow("class folder not used")
            << QStringLiteral("Der Klassenordner „/srv/k“ wird nicht benutzt.");
        QTest::newRow("nothing to say") << QString();
    }
    void folderNoticeShownOnce() {
        QFETCH(QString, notice);
        GameDriver f(GameDriverOptions().withFolderNotice(notice).notStarted());
        QVERIFY(f.messages.asked().isEmpty());
        f.game().start();
        QCOMPARE(f.messages.asked().size(), notice.isEmpty() ? 0 : 1);
        if (!notice.isEmpty()) {
            QCOMPARE(f.messages.last().text, notice);
            QCOMPARE(f.messages.last().icon, MsgIcon::Exclamation);
            QVERIFY(f.game().screens().screen<frm_anleitung>(ScreenId::frm_anleitung)->isVisible());
        }
        f.game().start();
        QCOMPARE(f.messages.asked().size(), notice.isEmpty() ? 0 : 1);
    }

    // The load step sets the program-wide defaults and starts the intro.
    void start() {
        Fixture f;
        QVERIFY(f.menu != nullptr);
        QVERIFY(f.menu->isVisible());
        QCOMPARE(f.menu->windowTitle(), QStringLiteral("Pelunar - Spielanleitung"));
        QCOMPARE(f.state().taste_pruefen, 80);
        QCOMPARE(f.state().taste_loeschen, 76);
        QCOMPARE(f.state().spiel_beendet, false);
        QCOMPARE(f.state().kennwort, loadPasswordRecord(f.folder()));
        QVERIFY(!f.state().kennwort.isEmpty());
        const QStringList entries{"txt_start", "cmd_high", "cmd_db", "txt_ende"};
        const QStringList texts{"Spiel starten", "Highscore", "Creator-Mode", "Spiel beenden"};
        int lastY = -1;
        for (int i = 0; i < entries.size(); ++i) {
            auto* entry = f.child<LabelButton>(qPrintable(entries[i]));
            QCOMPARE(entry->text(), texts[i]);
            QCOMPARE(entry->textColour(), QColor(255, 255, 255));
            QVERIFY(entry->y() > lastY);
            lastY = entry->y();
        }
        QCOMPARE(f.child<QLabel>("RichTextBox1")->text(), QStringLiteral("SKIP INTRO"));
        QVERIFY(f.introShowing());
        QVERIFY(f.child<IntroWidget>("swf1")->isPlaying());
        QVERIFY(f.child<QTimer>("Timer1")->isActive());
        QCOMPARE(f.child<QTimer>("Timer1")->interval(), 100);
        QCOMPARE(f.child<QLabel>("pct_lunte")->palette().color(QPalette::Window),
                 QColor(255, 128, 0));
        // The intro covers the menu entries while it plays.
        QVERIFY(f.child<QWidget>("swf1")->geometry().contains(
            f.child<QWidget>("txt_start")->geometry()));
        QVERIFY(f.menu->lunte_breite() > 0);
    }

    // The fuse loses lunte_breite/850 per tick; the intro ends by itself at tick 848.
    void fuse_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("ended");
        QTest::newRow("1 tick") << 1 << false;
        QTest::newRow("425 ticks") << 425 << false;
        QTest::newRow("847 ticks") << 847 << false;
        QTest::newRow("848 ticks") << 848 << true;
    }
    void fuse() {
        QFETCH(int, ticks);
        QFETCH(bool, ended);
        Fixture f;
        const double breite = f.menu->lunte_breite();
        const int startPixels = f.child<QLabel>("pct_lunte")->width();
        f.ticks(ticks);
        QCOMPARE(f.menu->lunte_ticks(), ticks);
        QVERIFY(qAbs(f.menu->lunteWidth() - breite * (850 - ticks) / 850.0) < 1e-6 * breite);
        QVERIFY(qAbs(f.child<QLabel>("pct_lunte")->width() - startPixels * (850 - ticks) / 850.0) <=
                1.0);
        QCOMPARE(f.introGone(), ended);
        QCOMPARE(f.introShowing(), !ended);
        if (ended) {
            QVERIFY(f.child<QWidget>("txt_start")->isVisible());
            QVERIFY(f.child<QWidget>("rtbAnleitung")->isVisible());
            // Nothing restarts it: later ticks change nothing.
            f.ticks(5);
            QCOMPARE(f.menu->lunte_ticks(), 848);
        }
    }

    // A click on "SKIP INTRO" ends the intro at once, the same way.
    void skipIntro() {
        Fixture f;
        f.ticks(100);
        const double width = f.menu->lunteWidth();
        QTest::mouseClick(f.child<QLabel>("RichTextBox1"), Qt::LeftButton);
        QVERIFY(f.introGone());
        f.ticks(3);
        QCOMPARE(f.menu->lunte_ticks(), 100);
        QCOMPARE(f.menu->lunteWidth(), width);
    }

    // Besides "SKIP INTRO", a click anywhere on the intro ends it, and so do Escape, Space and
    // Return, also while the instructions view has the keyboard focus.
    void endIntro_data() {
        QTest::addColumn<QString>("target");  // the control that gets the key or the click
        QTest::addColumn<int>("key");         // 0: a left click
        QTest::addColumn<bool>("ends");
        const QString screen = QStringLiteral("frm_anleitung");
        const QString view = QStringLiteral("rtbAnleitung");
        QTest::newRow("Escape") << screen << int(Qt::Key_Escape) << true;
        QTest::newRow("Space") << screen << int(Qt::Key_Space) << true;
        QTest::newRow("Return") << screen << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter") << screen << int(Qt::Key_Enter) << true;
        QTest::newRow("Space in the instructions") << view << int(Qt::Key_Space) << true;
        QTest::newRow("Return in the instructions") << view << int(Qt::Key_Return) << true;
        QTest::newRow("another key") << screen << int(Qt::Key_A) << false;
        QTest::newRow("click on the animation") << "swf1" << 0 << true;
        QTest::newRow("click on the fuse") << "pct_lunte" << 0 << true;
        QTest::newRow("click on the fuse's track") << "Label1" << 0 << true;
    }
    void endIntro() {
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(bool, ends);
        Fixture f;
        f.ticks(100);
        QWidget* widget = target == QLatin1String("frm_anleitung")
                              ? static_cast<QWidget*>(f.menu)
                              : f.child<QWidget>(qPrintable(target));
        if (key == 0)
            QTest::mouseClick(widget, Qt::LeftButton);
        else
            QTest::keyClick(widget, Qt::Key(key));
        QCOMPARE(f.introGone(), ends);
        QCOMPARE(f.introShowing(), !ends);
        f.ticks(3);
        QCOMPARE(f.menu->lunte_ticks(), ends ? 100 : 103);
    }

    // "Highscore" with a list file that is missing or cannot be read: after the message the
    // menu stays on screen, the one window left.
    void highscoreUnreadable_data() {
        QTest::addColumn<QByteArray>("content");  // null: no file
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a database") << QByteArray("Dies ist keine Datenbank.\n").repeated(200);
    }
    void highscoreUnreadable() {
        QFETCH(QByteArray, content);
        Fixture f;
        const QString path = f.filePath(QStringLiteral("highscore.mdb"));
        QVERIFY(QFile::remove(path));
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QTest::mouseClick(f.child<LabelButton>("cmd_high"), Qt::LeftButton);
        f.flush();
        QCOMPARE(f.messages.asked().size(), 1);
        QVERIFY(f.messages.last().text.contains(QStringLiteral("Highscoreliste")));
        QVERIFY(f.screen(ScreenId::frm_highscore) == nullptr);
        QCOMPARE(f.screen(ScreenId::frm_anleitung), f.menu);
        QVERIFY(f.menu->isVisible());
        QVERIFY(!f.game().screens().quitRequested());
    }

    void entries_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("target");
        QTest::newRow("Spiel starten") << "txt_start" << int(ScreenId::frm_einstellungen);
        QTest::newRow("Highscore") << "cmd_high" << int(ScreenId::frm_highscore);
        QTest::newRow("Creator-Mode") << "cmd_db" << int(ScreenId::frm_login);
    }
    // The first three entries show their screen and only hide the menu.
    void entries() {
        QFETCH(QString, entry);
        QFETCH(int, target);
        Fixture f;
        QTest::mouseClick(f.child<LabelButton>(qPrintable(entry)), Qt::LeftButton);
        Screen* shown = f.screen(ScreenId(target));
        QVERIFY(shown != nullptr);
        QVERIFY(shown->isVisible());
        QCOMPARE(f.screen(ScreenId::frm_anleitung), f.menu);
        QVERIFY(!f.menu->isVisible());
    }

    void quit() {
        Fixture f;
        QTest::mouseClick(f.child<LabelButton>("txt_ende"), Qt::LeftButton);
        QVERIFY(f.game().screens().quitRequested());
        QVERIFY(f.screen(ScreenId::frm_anleitung) == nullptr);
    }

    // Back from the settings: the same menu, the intro does not play again, the keys and the
    // password keep the values they had, and the entry clicked is no longer lit.
    void backFromSettings() {
        Fixture f;
        f.ticks(30);
        auto* start = f.child<LabelButton>("txt_start");
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), start->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(start, &move);
        QCOMPARE(start->textColour(), QColor(255, 0, 0));
        QTest::mouseClick(start, Qt::LeftButton);
        f.state().taste_pruefen = 81;
        f.state().taste_loeschen = 0;
        f.state().kennwort = QStringLiteral("changed");
        Screen* settings = f.screen(ScreenId::frm_einstellungen);
        QTest::mouseClick(settings->findChild<LabelButton*>(QStringLiteral("cmd_anleitung")),
                          Qt::LeftButton);
        QCOMPARE(f.screen(ScreenId::frm_anleitung), f.menu);
        QVERIFY(f.menu->isVisible());
        QCOMPARE(f.menu->lunte_ticks(), 30);
        QVERIFY(f.introShowing());
        QCOMPARE(f.state().taste_pruefen, 81);
        QCOMPARE(f.state().taste_loeschen, 0);
        QCOMPARE(f.state().kennwort, QStringLiteral("changed"));
        QCOMPARE(start->textColour(), QColor(255, 255, 255));
    }

    // The instructions come from anleitung.rtf in the program's folder, formatted; without the
    // file the view says so.
    void instructions_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shows");
        QTest::newRow("file")
            << QByteArray(
                   "{\\rtf1\\ansi{\\fonttbl\\f0 Arial;}\\f0 Willkommen bei {\\b Pelunar}\\par}")
            << "Willkommen bei Pelunar";
        QByteArray longFile("{\\rtf1\\ansi ");
        for (int i = 1; i <= 200; ++i) longFile += "Zeile " + QByteArray::number(i) + "\\par ";
        QTest::newRow("long file") << longFile + "}"
                                   << "Zeile 200";
        QTest::newRow("missing") << QByteArray() << "nicht gefunden";
        QTest::newRow("not rich text") << QByteArray("plain words") << "nicht gelesen";
        // Far larger than instructions are: not read at all (laying out tens of megabytes held
        // up the start for minutes). The blanks after the text would be read without harm.
        const QByteArray text("{\\rtf1\\ansi Willkommen bei Pelunar\\par}");
        const qsizetype limit = 2 * 1024 * 1024;
        QTest::newRow("2 MB") << text + QByteArray(limit - text.size(), ' ')
                              << "Willkommen bei Pelunar";
        QTest::newRow("over 2 MB")
            << text + QByteArray(limit - text.size() + 1, ' ') << "nicht gelesen";
    }
    void instructions() {
        QFETCH(QByteArray, file);
        QFETCH(QString, shows);
        Fixture f(file);
        auto* view = f.child<QTextBrowser>("rtbAnleitung");
        // The instructions are laid out right after the menu's first frame.
        QTRY_VERIFY(f.menu->isSettled());
        QVERIFY(view->isReadOnly());
        QVERIFY2(view->toPlainText().contains(shows), qPrintable(view->toPlainText()));
        QVERIFY(view->geometry().left() >= f.menu->width() / 2 - 1);
        // The view opens at the start of the text.
        QCOMPARE(view->verticalScrollBar()->value(), 0);
        QCOMPARE(view->textCursor().position(), 0);
    }

    // The reload between turns: a fresh board for the next turn, or the ceremony at the end.
    void neuladen_data() {
        QTest::addColumn<int>("runde");
        QTest::addColumn<bool>("ceremony");
        QTest::newRow("middle of the game") << 2 << false;
        QTest::newRow("after the last round") << 3 << true;
    }
    void neuladen() {
        QFETCH(int, runde);
        QFETCH(bool, ceremony);
        Fixture f;
        mdl_variable& st = f.state();
        st.sprache = Language::deutsch;
        st.spieleranzahl = 2;
        st.rundenzahl = 2;
        st.aktuelle_runde = runde;
        st.aktueller_spieler = 1;
        st.zeitwahl = 0;
        st.minuten = 0;
        st.sekunden = 30;
        for (int i = 1; i <= 2; ++i) {
            st.spieler[i].name = QStringLiteral("P%1").arg(i);
            st.spieler[i].punkte = QStringLiteral("10");
            st.spieler[i].bild = QStringLiteral("%1.jpg").arg(i);
        }
        st.loesungen = {QString(), QStringLiteral("11 12 ")};
        st.gepruefte_woerter = {QString(), QStringLiteral("11 12 ")};
        st.aktuelles_wort = QStringLiteral("11 ");
        st.punktestufe = 2;
        f.menu->neuladen();
        QCOMPARE(st.loesungen, QStringList{QString()});
        QCOMPARE(st.gepruefte_woerter, QStringList{QString()});
        QCOMPARE(st.aktuelles_wort, QString());
        QCOMPARE(st.loesungen_anzahl(), 0);
        QCOMPARE(st.punktestufe, 0);
        QCOMPARE(f.screen(ScreenId::frm_main) != nullptr, !ceremony);
        QCOMPARE(f.screen(ScreenId::frm_sieger) != nullptr, ceremony);
        QCOMPARE(st.spiel_beendet, ceremony);
    }

    // Every screen carries its window caption.
    void captions_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("caption");
        QTest::newRow("frm_anleitung")
            << int(ScreenId::frm_anleitung) << "Pelunar - Spielanleitung";
        QTest::newRow("frm_einstellungen")
            << int(ScreenId::frm_einstellungen) << "Pelunar - Spieleinstellungen";
        QTest::newRow("frm_tasten") << int(ScreenId::frm_tasten) << "Form1";
        QTest::newRow("frm_spielerauswahl") << int(ScreenId::frm_spielerauswahl) << "Form1";
        QTest::newRow("frm_main") << int(ScreenId::frm_main) << "Pelunar - Spielbrett";
        QTest::newRow("frm_lade") << int(ScreenId::frm_lade) << "Laden...";
        QTest::newRow("frm_sieger") << int(ScreenId::frm_sieger) << "Form1";
        QTest::newRow("frm_highscore")
            << int(ScreenId::frm_highscore) << "Pelunar - Highscoreliste";
        QTest::newRow("frm_login") << int(ScreenId::frm_login) << "Form1";
        QTest::newRow("frm_db") << int(ScreenId::frm_db) << "Pelunar - Datenbank erweitern";
    }
    void captions() {
        QFETCH(int, id);
        QFETCH(QString, caption);
        Fixture f;
        mdl_variable& st = f.state();
        st.sprache = Language::deutsch;
        st.spieleranzahl = 1;
        st.rundenzahl = 1;
        st.aktuelle_runde = 1;
        st.aktueller_spieler = 1;
        st.spieler[1] = {QStringLiteral("Anna"), QStringLiteral("0"), QStringLiteral("0.jpg")};
        Screen* screen = f.game().screens().load(ScreenId(id));
        QVERIFY(screen != nullptr);
        QCOMPARE(screen->windowTitle(), caption);
    }

    // Showing a missing screen creates it and runs its load; hiding keeps it; closing destroys
    // it, and the next show builds it afresh.
    void lifetimes() {
        Fixture f;
        ScreenOwner& owner = f.game().screens();
        QPointer<Screen> first = owner.show(ScreenId::frm_einstellungen);
        QVERIFY(first && first->isVisible());
        QCOMPARE(f.state().aktuelle_runde, 1);  // its load ran
        owner.hide(ScreenId::frm_einstellungen);
        QCOMPARE(owner.show(ScreenId::frm_einstellungen), first.data());
        owner.close(ScreenId::frm_einstellungen);
        QVERIFY(owner.find(ScreenId::frm_einstellungen) == nullptr);
        f.flush();
        QVERIFY(first.isNull());
        f.state().aktuelle_runde = 7;
        QVERIFY(owner.show(ScreenId::frm_einstellungen) != nullptr);
        QCOMPARE(f.state().aktuelle_runde, 1);
        // The menu is the one screen that lives for the whole run: showing it never reloads it.
        f.state().taste_pruefen = 81;
        QCOMPARE(owner.show(ScreenId::frm_anleitung), static_cast<Screen*>(f.menu));
        QCOMPARE(f.state().taste_pruefen, 81);
    }

    // The program's start: the first frame shows the intro's opening alone; the entries, the
    // skip box's text and the instructions are made right after it, once the fonts were waited
    // for, where and as a menu made whole has them, behind the intro until it ends.
    void menuAfterFirstFrame() {
        Fixture whole;
        QTRY_VERIFY(whole.menu->isSettled());
        int fontWaits = 0;
        GameDriver quick(GameDriverOptions().withSeed(5).withHighscore({}).withMenuAfterFirstFrame(
            [&fontWaits] { ++fontWaits; }));
        auto* menu = quick.game().screens().screen<frm_anleitung>(ScreenId::frm_anleitung);
        QVERIFY(menu && menu->isVisible());
        auto* intro = control<IntroWidget>(menu, QStringLiteral("swf1"));
        QVERIFY(intro->isVisible() && intro->isPlaying());
        QVERIFY(menu->findChildren<LabelButton*>().isEmpty());
        QVERIFY(menu->findChild<QTextBrowser*>() == nullptr);
        QCOMPARE(control<QLabel>(menu, QStringLiteral("RichTextBox1"))->text(), QString());
        QCOMPARE(fontWaits, 0);

        QTRY_VERIFY(menu->isSettled());
        QCOMPARE(fontWaits, 1);
        QCOMPARE(control<QLabel>(menu, QStringLiteral("RichTextBox1"))->text(),
                 QStringLiteral("SKIP INTRO"));
        for (const char* name :
             {"txt_start", "cmd_high", "cmd_db", "cmd_klasse", "txt_ende", "cmd_vollbild",
              "rtbAnleitung"}) {
            auto* made = control<QWidget>(menu, QString::fromLatin1(name));
            auto* reference = whole.child<QWidget>(name);
            QVERIFY2(made->isVisible(), name);
            QCOMPARE(made->geometry(), reference->geometry());
            QCOMPARE(made->font(), reference->font());
            QCOMPARE(made->accessibleName(), reference->accessibleName());
            QVERIFY2(menu->childAt(made->geometry().center()) == intro, name);
        }
        QCOMPARE(control<QTextBrowser>(menu, QStringLiteral("rtbAnleitung"))->toPlainText(),
                 whole.child<QTextBrowser>("rtbAnleitung")->toPlainText());
        auto* start = control<LabelButton>(menu, QStringLiteral("txt_start"));
        QCOMPARE(start->textColour(), QColor(255, 255, 255));
        menu->endIntro();
        QCOMPARE(menu->childAt(start->geometry().center()), static_cast<QWidget*>(start));
    }

    // Hover: red under the pointer, all white again over the background.
    void hover() {
        Fixture f;
        auto* start = f.child<LabelButton>("txt_start");
        auto* high = f.child<LabelButton>("cmd_high");
        QMouseEvent overStart(QEvent::MouseMove, QPointF(5, 5), start->mapToGlobal(QPointF(5, 5)),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(start, &overStart);
        QCOMPARE(start->textColour(), QColor(255, 0, 0));
        QCOMPARE(high->textColour(), QColor(255, 255, 255));
        QMouseEvent overBackground(QEvent::MouseMove, QPointF(2, 2),
                                   f.menu->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                                   Qt::NoModifier);
        QCoreApplication::sendEvent(f.menu, &overBackground);
        QCOMPARE(start->textColour(), QColor(255, 255, 255));
    }
};

QTEST_MAIN(MenuTest)
#include "test_menu.moc"
