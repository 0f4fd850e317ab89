#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QtTest>

#include "results/frm_highscore.h"
#include "support/game_driver.h"
#include "support/other_account.h"
#include "ui/label_button.h"

// The highscore list screen: what it shows, entering a finished game once, the three buttons,
// and a list file that cannot be opened.
class TestHighscoreScreen : public QObject {
    Q_OBJECT

    struct Fixture : GameDriver {
        // rows are written as the list file unless withFile is false.
        explicit Fixture(const QList<HighscoreRow>& rows, bool withFile = true)
            : GameDriver(options(rows, withFile)) {}
        static GameDriverOptions options(const QList<HighscoreRow>& rows, bool withFile) {
            GameDriverOptions o =
                GameDriverOptions().at(QDate(2026, 12, 31), QTime(14, 5, 9)).notStarted();
            if (withFile)
                o.withHighscore(rows);
            return o;
        }
        frm_highscore* open() {
            return qobject_cast<frm_highscore*>(game().screens().show(ScreenId::frm_highscore));
        }
        frm_highscore* list() {
            return game().screens().screen<frm_highscore>(ScreenId::frm_highscore);
        }
        template <class T>
        T* child(const char* name) {
            return control<T>(list(), QLatin1String(name));
        }
        // The grid's rows as shown: "Name|Punkte|Datum|Zeit".
        QStringList shown() {
            return tableRows(*child<QTableView>("DataGrid1")->model(), QStringLiteral("|"));
        }
        void finishedGame(const QStringList& names, const QStringList& points) {
            for (int i = 1; i <= 4; ++i) {
                state().spieler[i].name = names.value(i - 1);
                state().spieler[i].punkte = points.value(i - 1, QStringLiteral("0"));
            }
            state().spieleranzahl = int(names.size());
            state().spiel_beendet = true;
        }
        int fileRows() {
            sqlite3* handle = nullptr;
            const QByteArray path = QFile::encodeName(filePath(QStringLiteral("highscore.mdb")));
            int count = -1;
            if (sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READONLY, nullptr) ==
                SQLITE_OK) {
                sqlite3_stmt* stmt = nullptr;
                sqlite3_prepare_v2(handle, "SELECT count(*) FROM highscore", -1, &stmt, nullptr);
                if (sqlite3_step(stmt) == SQLITE_ROW)
                    count = sqlite3_column_int(stmt, 0);
                sqlite3_finalize(stmt);
            }
            sqlite3_close_v2(handle);
            return count;
        }
    };

  private slots:
    void showsListInPointsOrder();
    void entersFinishedGameOnce();
    void closesTheCeremony();
    void buttons_data();
    void buttons();
    void unreadableList_data();
    void unreadableList();
    void lockedListOffersRetry_data();
    void lockedListOffersRetry();
    void failedEntryIsReported_data();
    void failedEntryIsReported();
    void readOnlyFolderIsReported();
};

namespace {
const QList<HighscoreRow> kList{
    {"Lena", 80, QDate(2025, 3, 7), QTime(8, 0, 5)},
    {"Ben", 120, QDate(2024, 11, 30), QTime(17, 45, 0)},
    {"Mia", 40, QDate(2026, 1, 1), QTime(0, 0, 0)},
};
}

void TestHighscoreScreen::showsListInPointsOrder() {
    Fixture f(kList);
    QVERIFY(f.open());
    QCOMPARE(f.list()->windowTitle(), QStringLiteral("Pelunar - Highscoreliste"));
    QCOMPARE(f.shown(), (QStringList{"Ben|120|30.11.2024|17:45:00", "Lena|80|07.03.2025|08:00:05",
                                     "Mia|40|01.01.2026|00:00:00"}));
    const auto* model = f.child<QTableView>("DataGrid1")->model();
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"Name", "Punkte", "Datum", "Zeit"}));
    QCOMPARE(f.child<QLabel>("Label1")->text(), QString(17, ' ') + "Name" + QString(25, ' ') +
                                                    "Punkte" + QString(24, ' ') + "Datum" +
                                                    QString(27, ' ') + "Zeit");
    for (int i = 0; i < 10; ++i) {
        const QByteArray name = "Label2_" + QByteArray::number(i);
        QCOMPARE(f.child<QLabel>(name.constData())->text(), QStringLiteral("%1.").arg(i + 1));
    }
    QCOMPARE(f.child<LabelButton>("txt_neu")->text(), QStringLiteral("Spiel neustarten"));
    QCOMPARE(f.child<LabelButton>("txt_anleitung")->text(), QStringLiteral("Zurück zur Anleitung"));
    QCOMPARE(f.child<LabelButton>("cmd_ende")->text(), QStringLiteral("Spiel beenden"));
    QCOMPARE(f.child<QTableView>("DataGrid1")->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(f.fileRows(), 3);
    QVERIFY(f.messages.asked().isEmpty());
}

// A finished game is entered when the list opens, then never again.
void TestHighscoreScreen::entersFinishedGameOnce() {
    Fixture f(kList);
    f.finishedGame({"Tom", "Eva"}, {"100", "60"});
    QVERIFY(f.open());
    QVERIFY(!f.state().spiel_beendet);
    QCOMPARE(f.shown(), (QStringList{"Ben|120|30.11.2024|17:45:00", "Tom|100|31.12.2026|14:05:09",
                                     "Lena|80|07.03.2025|08:00:05", "Eva|60|31.12.2026|14:05:09",
                                     "Mia|40|01.01.2026|00:00:00"}));
    QCOMPARE(f.fileRows(), 5);

    QTest::mouseClick(f.child<LabelButton>("txt_anleitung"), Qt::LeftButton);
    QVERIFY(f.open());
    QCOMPARE(f.shown().size(), 5);
    QCOMPARE(f.fileRows(), 5);
}

void TestHighscoreScreen::closesTheCeremony() {
    Fixture f(kList);
    f.finishedGame({"Tom"}, {"10"});
    QVERIFY(f.game().screens().show(ScreenId::frm_sieger));
    QVERIFY(f.open());
    QVERIFY(!f.screen(ScreenId::frm_sieger));
    // The list has free places, so 10 enters below the lowest entry (40).
    QCOMPARE(f.fileRows(), 4);
}

void TestHighscoreScreen::buttons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("next");  // ScreenId shown afterwards, -1: the program ends
    QTest::newRow("restart") << "txt_neu" << int(ScreenId::frm_einstellungen);
    QTest::newRow("menu") << "txt_anleitung" << int(ScreenId::frm_anleitung);
    QTest::newRow("end") << "cmd_ende" << -1;
}

void TestHighscoreScreen::buttons() {
    QFETCH(QString, button);
    QFETCH(int, next);
    Fixture f(kList);
    f.finishedGame({"Tom", "Eva"}, {"100", "60"});
    f.state().spieler[3].punkte = QStringLiteral("0");
    f.state().aktuelle_runde = 4;
    f.state().rundenzahl = 3;
    f.state().loesungen =
        QStringList{QString(), QStringLiteral("11 12 "), QStringLiteral("13 14 ")};
    f.state().punktestufe = 3;
    QVERIFY(f.open());
    QTest::mouseClick(f.child<LabelButton>(button.toLatin1().constData()), Qt::LeftButton);

    QVERIFY(!f.screen(ScreenId::frm_highscore));
    if (next < 0) {
        QVERIFY(f.game().screens().quitRequested());
        QVERIFY(f.messages.asked().isEmpty());
        return;
    }
    Screen* shown = f.screen(ScreenId(next));
    QVERIFY(shown && shown->isVisible());
    const bool restart = button == QLatin1String("txt_neu");
    QCOMPARE(f.state().aktuelle_runde, restart ? 1 : 4);
    QCOMPARE(f.state().loesungen_anzahl(), restart ? 0 : 2);
    QCOMPARE(f.state().loesungen.size(), restart ? 1 : 3);
    QCOMPARE(f.state().punktestufe, restart ? 0 : 3);
    QCOMPARE(f.state().spieler[1].punkte, restart ? QStringLiteral("0") : QStringLiteral("100"));
    QCOMPARE(f.state().spieler[2].punkte, restart ? QStringLiteral("0") : QStringLiteral("60"));
    // Names and pictures stay for the next game.
    QCOMPARE(f.state().spieler[1].name, QStringLiteral("Tom"));
}

// A missing or damaged list file is reported in German; the menu comes back, nothing crashes,
// and no file is made.
void TestHighscoreScreen::unreadableList_data() {
    QTest::addColumn<QByteArray>("content");  // null: no file
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a database") << QByteArray("Dies ist keine Datenbank.\n").repeated(200);
}

void TestHighscoreScreen::unreadableList() {
    QFETCH(QByteArray, content);
    Fixture f({}, false);
    const QString path = f.filePath(QStringLiteral("highscore.mdb"));
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    f.finishedGame({"Tom"}, {"100"});
    QVERIFY(f.game().screens().show(ScreenId::frm_sieger));
    f.messages.answerNext(MsgAnswer::No);
    QVERIFY(!f.open());
    QCOMPARE(f.messages.asked().size(), 1);
    QVERIFY(f.messages.last().text.contains(QStringLiteral("Highscoreliste")));
    QVERIFY(f.messages.last().text.contains(QStringLiteral("highscore.mdb")));
    QVERIFY(f.messages.last().text.endsWith(QStringLiteral("Noch einmal versuchen?")));
    QCOMPARE(f.messages.last().buttons, MsgButtons::YesNo);
    QVERIFY(!f.state().spiel_beendet);
    QVERIFY(!f.screen(ScreenId::frm_highscore));
    QVERIFY(!f.screen(ScreenId::frm_sieger));
    Screen* menu = f.screen(ScreenId::frm_anleitung);
    QVERIFY(menu && menu->isVisible());
    QCOMPARE(QFile::exists(path), !content.isNull());
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
}

// Another program holds the list (its exclusive lock, as while it writes) when a finished game
// comes to it: the results are kept while the box asks "Noch einmal versuchen?"; once the list
// is free again "Ja" enters them, "Nein" gives them up and leads back to the menu.
void TestHighscoreScreen::lockedListOffersRetry_data() {
    QTest::addColumn<QList<int>>("answers");  // MsgAnswer of each box
    QTest::addColumn<int>("freedAtBox");  // the lock goes when this box (1-based) shows; 0: never
    QTest::addColumn<bool>("entered");
    QTest::newRow("freed, then Ja") << QList<int>{int(MsgAnswer::Yes)} << 1 << true;
    QTest::newRow("Nein") << QList<int>{int(MsgAnswer::No)} << 0 << false;
    QTest::newRow("still held, then freed")
        << QList<int>{int(MsgAnswer::Yes), int(MsgAnswer::Yes)} << 2 << true;
}

void TestHighscoreScreen::lockedListOffersRetry() {
    QFETCH(QList<int>, answers);
    QFETCH(int, freedAtBox);
    QFETCH(bool, entered);
    Fixture f(kList);
    sqlite3* other = nullptr;
    const QByteArray path = QFile::encodeName(f.filePath(QStringLiteral("highscore.mdb")));
    QCOMPARE(sqlite3_open_v2(path.constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    bool held = true;
    auto release = [&] {
        if (held)
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        held = false;
    };
    for (int answer : answers) f.messages.answerNext(MsgAnswer(answer));
    QList<bool> waitingAtBox;
    f.messages.onAsk = [&](const MsgRequest&) {
        waitingAtBox << f.state().spiel_beendet;
        if (waitingAtBox.size() == freedAtBox)
            release();
    };
    f.finishedGame({"Tom", "Eva"}, {"100", "60"});
    const bool shown = f.open() != nullptr;
    release();
    sqlite3_close_v2(other);

    QCOMPARE(f.messages.asked().size(), answers.size());
    for (const MsgRequest& box : f.messages.asked()) {
        QVERIFY2(
            box.text.startsWith(QStringLiteral("Die Highscoreliste konnte nicht geöffnet werden.")),
            qPrintable(box.text));
        QVERIFY(box.text.endsWith(QStringLiteral("Noch einmal versuchen?")));
        QCOMPARE(box.buttons, MsgButtons::YesNo);
        QCOMPARE(box.defaultButton, MsgAnswer::Yes);
    }
    // The results wait while each box asks.
    QCOMPARE(waitingAtBox, QList<bool>(answers.size(), true));
    QCOMPARE(shown, entered);
    QCOMPARE(f.fileRows(), int(kList.size()) + (entered ? 2 : 0));
    QVERIFY(!f.state().spiel_beendet);
    if (entered) {
        QCOMPARE(f.shown().size(), kList.size() + 2);
    } else {
        Screen* menu = f.screen(ScreenId::frm_anleitung);
        QVERIFY(menu && menu->isVisible());
    }
}

// A write of the entries fails (simulated by a trigger that refuses the second new row): the box
// says that nothing was entered and the list is unchanged, which is what the file shows; "Ja"
// tries again, "Nein" leaves the list as it is.
void TestHighscoreScreen::failedEntryIsReported_data() {
    QTest::addColumn<QList<int>>("answers");  // MsgAnswer of each box
    QTest::addColumn<bool>("failAgain");      // the retry fails too
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("no retry") << QList<int>{int(MsgAnswer::No)} << true << 3;
    QTest::newRow("retry fails, then no")
        << QList<int>{int(MsgAnswer::Yes), int(MsgAnswer::No)} << true << 3;
    QTest::newRow("retry succeeds") << QList<int>{int(MsgAnswer::Yes)} << false << 5;
}

void TestHighscoreScreen::failedEntryIsReported() {
    QFETCH(QList<int>, answers);
    QFETCH(bool, failAgain);
    QFETCH(int, rowsAfter);
    Fixture f(kList);
    const QByteArray path = QFile::encodeName(f.filePath(QStringLiteral("highscore.mdb")));
    auto exec = [&](const char* sql) {
        sqlite3* handle = nullptr;
        bool ok =
            sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
        ok = ok && sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close_v2(handle);
        return ok;
    };
    QVERIFY(
        exec("CREATE TRIGGER fail BEFORE INSERT ON highscore WHEN NEW.Name = 'Eva' "
             "BEGIN SELECT RAISE(ABORT, 'simulated failure'); END"));
    for (int answer : answers) f.messages.answerNext(MsgAnswer(answer));
    QList<int> rowsSeen;
    f.messages.onAsk = [&](const MsgRequest&) {
        rowsSeen << f.fileRows();
        if (!failAgain)
            exec("DROP TRIGGER fail");
    };
    f.finishedGame({"Tom", "Eva"}, {"100", "60"});
    QVERIFY(f.open());

    QCOMPARE(f.messages.asked().size(), answers.size());
    for (const MsgRequest& box : f.messages.asked()) {
        QVERIFY2(box.text.startsWith(QStringLiteral("Die Ergebnisse wurden nicht eingetragen; die "
                                                    "Highscoreliste ist unverändert.")),
                 qPrintable(box.text));
        QVERIFY(box.text.endsWith(QStringLiteral("Noch einmal versuchen?")));
        QCOMPARE(box.buttons, MsgButtons::YesNo);
    }
    // While each box shows, the file holds the three rows it had: Tom's entry went too.
    QCOMPARE(rowsSeen, QList<int>(answers.size(), 3));
    QCOMPARE(f.fileRows(), rowsAfter);
    QCOMPARE(f.shown().size(), rowsAfter);
    QVERIFY(!f.state().spiel_beendet);
}

// Guards the folder a pupil's account may only read (a class folder set up read-only): the list
// shows, the game's results are not entered, and the box says why instead of offering a retry
// that cannot help.
void TestHighscoreScreen::readOnlyFolderIsReported() {
    Fixture f(kList);
    const QString folder = QFileInfo(f.filePath(QStringLiteral("highscore.mdb"))).path();
    f.finishedGame({"Tom", "Eva"}, {"100", "60"});
    bool listShownWhenAsked = false;
    f.messages.onAsk = [&](const MsgRequest&) {
        listShownWhenAsked = f.list() && f.list()->isVisible();
    };
    const auto play = [&]() -> QString {
        if (!f.open())
            return QStringLiteral("no list screen");
        if (f.messages.asked().size() != 1)
            return QStringLiteral("%1 boxes").arg(f.messages.asked().size());
        const MsgRequest& box = f.messages.asked().first();
        // The box names what is in the way: the list (or its journal) in this folder.
        if (!box.text.startsWith(QStringLiteral(
                "Die Highscoreliste kann nicht gespeichert werden: Das Benutzerkonto")) ||
            !box.text.contains(folder) || !box.text.contains(QStringLiteral("highscore.mdb")) ||
            box.buttons != MsgButtons::Ok)
            return QStringLiteral("box: ") + box.text;
        if (!listShownWhenAsked)
            return QStringLiteral("the box was asked before the list was on screen");
        if (f.shown().size() != kList.size() || f.state().spiel_beendet || !f.list()->isVisible())
            return QStringLiteral("the list is not shown as it was");
        return {};
    };
    QString problem;
    if (::geteuid() == 0) {
        // Root may write anywhere: the game runs as a pupil's account in a child process.
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7755)));
        problem = runAsAccount(kNobodyId, kNobodyId, play);
    } else {
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x5555)));
        problem = play();
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7700)));
    }
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(f.fileRows(), kList.size());
}

QTEST_MAIN(TestHighscoreScreen)
#include "test_highscore_screen.moc"
