#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest>

#include "app/frm_anleitung.h"
#include "game/letter_cell_widget.h"
#include "setup/preferences.h"
#include "state/mdl_variable.h"
#include "support/board_driver.h"
#include "support/game_driver.h"
#include "ui/label_button.h"

namespace {

// A laptop with a panel: windows fit the work area, full screen covers the whole monitor.
const QRect kWork(0, 40, 1366, 728);
const QRect kMonitor(0, 0, 1366, 768);
const QMargins kFrame(4, 32, 4, 4);

GameDriverOptions onLaptop() {
    return GameDriverOptions().withHighscore({}).onMonitor(kWork, kMonitor, kFrame);
}

void pressF11(QWidget* target) {
    QTest::keyClick(target, Qt::Key_F11);
}

QByteArray preferencesOf(const GameDriver& d) {
    QFile file(d.filePath(QString::fromLatin1(kPreferencesFile)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything a turn holds that a player sees, in design units.
struct TurnState {
    QStringList letters;
    QList<int> looks;
    QString path;
    QString word;
    QString points;
    QString minutes;
    QString seconds;
    QStringList found;
    bool clockRunning = false;
    int bar = 0;  // the time bar's width in design pixels

    static TurnState of(BoardDriver& d) {
        TurnState s;
        for (int index = 10; index <= 99; ++index) {
            s.letters << d.cell(index)->text();
            s.looks << int(d.cell(index)->look());
        }
        s.path = d.state().aktuelles_wort;
        s.word = d.child<QLineEdit>(QStringLiteral("txt_ausgabe"))->text();
        s.points = d.child<QLabel>(QStringLiteral("lbl_punkte"))->text();
        s.minutes = d.child<QLabel>(QStringLiteral("lbl_minuten"))->text();
        s.seconds = d.child<QLabel>(QStringLiteral("lbl_sekunden"))->text();
        auto* list = d.child<QListWidget>(QStringLiteral("lst_richtigwort"));
        for (int i = 0; i < list->count(); ++i) s.found << list->item(i)->text();
        s.clockRunning = d.child<QTimer>(QStringLiteral("tmr_spielzeit"))->isActive();
        s.bar = qRound(d.widget(QStringLiteral("lbl_progressbar"))->width() / d.board()->scale());
        return s;
    }
    bool operator==(const TurnState& o) const {
        return letters == o.letters && looks == o.looks && path == o.path && word == o.word &&
               points == o.points && minutes == o.minutes && seconds == o.seconds &&
               found == o.found && clockRunning == o.clockRunning && qAbs(bar - o.bar) <= 1;
    }
};

}  // namespace

// Full screen for the projector: F11 anywhere and the menu's entry switch every screen, the turn
// in play is not touched, screens made later follow, and the choice is there at the next start.
class FullScreenTest : public QObject {
    Q_OBJECT
  private slots:
    // Full screen on and off in the middle of a turn keeps letters, selection, points and clock.
    void turnKeepsItsState() {
        BoardDriver d(kWork, kMonitor, kFrame);
        frm_main* board = d.play();
        QVERIFY(board);
        d.clickCells(QStringLiteral("10 11 12"));
        d.click(QStringLiteral("cmd_pruefe"));
        d.clickCells(QStringLiteral("12 11"));
        d.tickClock(25);
        const TurnState before = TurnState::of(d);
        QCOMPARE(before.points, QStringLiteral("10"));
        QCOMPARE(before.path, QStringLiteral("12 11 "));
        QVERIFY(before.clockRunning);
        const QRect windowed = board->geometry();

        pressF11(board);
        QVERIFY(board->isShownFullScreen());
        QCOMPARE(board->geometry(), kMonitor);
        QVERIFY(TurnState::of(d) == before);

        pressF11(board);
        QVERIFY(!board->isShownFullScreen());
        QCOMPARE(board->geometry(), windowed);
        QVERIFY(TurnState::of(d) == before);
        // Play goes on as before.
        d.clickCell(10);
        QCOMPARE(d.state().aktuelles_wort, QStringLiteral("12 11 10 "));
    }

    // Escape has meanings of its own on some screens; it never leaves full screen.
    void escapeStaysFullScreen() {
        BoardDriver d(kWork, kMonitor, kFrame);
        frm_main* board = d.play();
        pressF11(board);
        d.key(Qt::Key_Escape);
        QVERIFY(board->isShownFullScreen());
        QCOMPARE(board->geometry(), kMonitor);
    }

    // Screens made after the switch open full screen: the settings, and the next player's board,
    // also when that board was made ahead (windowed) before the switch.
    void laterScreensFollow_data() {
        QTest::addColumn<bool>("madeAhead");
        QTest::newRow("board made at the click") << false;
        QTest::newRow("board made ahead") << true;
    }
    void laterScreensFollow() {
        QFETCH(bool, madeAhead);
        BoardDriver d(kWork, kMonitor, kFrame);
        d.setGame({QStringLiteral("Anna"), QStringLiteral("Ben")}, 1);
        frm_main* board = d.play();
        if (madeAhead)
            d.game().screens().prepareSpareBoard();
        const QPointer<Screen> spare = d.game().screens().spareBoard();
        if (madeAhead)
            QVERIFY(spare);
        pressF11(board);
        d.tickClock(400);
        QVERIFY(board->zug_beendet());
        d.click(QStringLiteral("cmd_nextPlayer"));
        d.flush();
        frm_main* next = d.play();
        QVERIFY(next && next != board);
        if (madeAhead)
            QCOMPARE(next, spare.data());
        // (A window made full screen before it is first shown may stand where the test
        // platform's frame would be; its size tells it covers the monitor.)
        QVERIFY(next->isShownFullScreen());
        QCOMPARE(next->size(), kMonitor.size());
        Screen* settings = d.game().screens().show(ScreenId::frm_einstellungen);
        QVERIFY(settings->isShownFullScreen());
        QCOMPARE(settings->size(), kMonitor.size());
    }

    // The choice is stored beside the password record and holds at the next start.
    void rememberedForTheNextStart() {
        GameDriver first(onLaptop());
        Screen* menu = first.screen(ScreenId::frm_anleitung);
        QVERIFY(!menu->isShownFullScreen());
        pressF11(menu);
        QVERIFY(preferencesOf(first).contains("fullscreen=true\n"));
        QVERIFY(!QFile::exists(first.filePath(QStringLiteral("pelunar.ini"))));
        {
            GameDriver again(GameDriverOptions(onLaptop()).inFolder(first.folder()));
            Screen* shown = again.screen(ScreenId::frm_anleitung);
            QVERIFY(shown->isShownFullScreen());
            QCOMPARE(shown->size(), kMonitor.size());
            pressF11(shown);
        }
        QVERIFY(preferencesOf(first).contains("fullscreen=false\n"));
        GameDriver third(GameDriverOptions(onLaptop()).inFolder(first.folder()));
        QVERIFY(!third.screen(ScreenId::frm_anleitung)->isShownFullScreen());
    }

    // A damaged preferences file starts windowed.
    void damagedPreferences() {
        GameDriver d(GameDriverOptions(onLaptop()).preparing([](const QString& folder) {
            QFile file(folder + QLatin1Char('/') + QString::fromLatin1(kPreferencesFile));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write the preferences");
            file.write("\xff\xfe garbage fullscreen=true");
        }));
        QVERIFY(!d.screen(ScreenId::frm_anleitung)->isShownFullScreen());
    }

    // The menu's entry follows the hover convention and switches like F11.
    void menuEntry() {
        GameDriver d(onLaptop());
        Screen* menu = d.screen(ScreenId::frm_anleitung);
        auto* entry = d.child<LabelButton>(ScreenId::frm_anleitung, QStringLiteral("cmd_vollbild"));
        QVERIFY(entry->isVisibleTo(menu));
        QMouseEvent over(QEvent::MouseMove, QPointF(3, 3), entry->mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(entry, &over);
        QCOMPARE(entry->textColour(), QColor(255, 0, 0));
        QMouseEvent background(QEvent::MouseMove, QPointF(2, 2), menu->mapToGlobal(QPointF(2, 2)),
                               Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &background);
        QCOMPARE(entry->textColour(), QColor(255, 255, 255));

        QTest::mouseClick(entry, Qt::LeftButton);
        QVERIFY(d.game().screens().fullScreen());
        QVERIFY(menu->isShownFullScreen());
        QTest::mouseClick(entry, Qt::LeftButton);
        QVERIFY(!menu->isShownFullScreen());
    }

    // F11 belongs to the program: on the key capture it switches full screen and is not taken
    // as the new shortcut; the capture goes on.
    void keyCaptureLeavesF11Alone() {
        GameDriver d(onLaptop());
        Screen* settings = d.game().screens().show(ScreenId::frm_einstellungen);
        QTest::mouseClick(settings->findChild<LabelButton*>(QStringLiteral("lbl_tasten")),
                          Qt::LeftButton);
        Screen* capture = d.screen(ScreenId::frm_tasten);
        QVERIFY(capture);
        pressF11(capture);
        QVERIFY(capture->isShownFullScreen());
        QVERIFY(settings->isShownFullScreen());
        QCOMPARE(d.screen(ScreenId::frm_tasten), capture);
        QCOMPARE(d.state().taste_pruefen, 80);
        QTest::keyClick(capture, Qt::Key_Q);
        QCOMPARE(d.state().taste_pruefen, 81);
    }
};

QTEST_MAIN(FullScreenTest)
#include "test_full_screen.moc"
