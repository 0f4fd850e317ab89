#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include "editor/frm_login.h"
#include "editor/kennwort.h"
#include "editor/login_throttle.h"
#include "support/game_driver.h"
#include "ui/label_button.h"

// The editor login: its controls, that only the exact password opens the editor, that a missing
// or damaged password record opens nothing, and the check off the GUI thread.
class TestLogin : public QObject {
    Q_OBJECT

    // The game as the tests need it; the password record is added by each fixture.
    static GameDriverOptions gameOptions() {
        return GameDriverOptions()
            .at(QDate(2026, 5, 4), QTime(9, 30))
            .withDictionary(QStringLiteral("deutsch"), {"HAUS", "MAUS"})
            .withDictionary(QStringLiteral("english"), {"HOUSE"})
            .notStarted();
    }

    struct Fixture : GameDriver {
        frm_login* login = nullptr;

        // The data folder holds the record of "mirv" unless options say otherwise.
        explicit Fixture(
            GameDriverOptions options = gameOptions().withPassword(QStringLiteral("mirv")))
            : GameDriver(std::move(options)) {
            // What the main menu's load puts there.
            state().kennwort = loadPasswordRecord(folder());
            login = qobject_cast<frm_login*>(game().screens().show(ScreenId::frm_login));
        }
        template <class T>
        T* child(const char* name) {
            return control<T>(login, QLatin1String(name));
        }
        bool shown(ScreenId id) {
            Screen* s = screen(id);
            return s && s->isVisible();
        }
        void typeAndEnter(const QString& typed) {
            auto* box = child<QLineEdit>("Text2");
            QTest::keyClicks(box, typed);
            QTest::keyClick(box, Qt::Key_Return);
        }
    };

  private slots:
    void controls();
    void submit_data();
    void submit();
    void back_data();
    void back();
    void otherKeysOnlyEdit();
    void recordReadAtEachLogin_data();
    void recordReadAtEachLogin();
    void waitAfterWrongPasswords();
    void waitOutlivesTheScreen_data();
    void waitOutlivesTheScreen();
    void changedPassword_data();
    void changedPassword();
    void submitsOnce();
    void noUsableRecord_data();
    void noUsableRecord();
    void checkOffTheGuiThread_data();
    void checkOffTheGuiThread();
    void closedWhileChecking();
};

void TestLogin::controls() {
    Fixture f;
    QVERIFY(f.login);
    QCOMPARE(f.login->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(f.child<QLabel>("Label1")->text(), QStringLiteral("Datenbank LOGIN"));
    auto* user = f.child<QLineEdit>("txt_benutzer_0");
    QCOMPARE(user->text(), QStringLiteral("Benutzer:") + QString(10, QLatin1Char(' ')) +
                               QStringLiteral("Lehrer"));
    QVERIFY(user->isReadOnly());
    QCOMPARE(f.child<QLineEdit>("txt_benutzer_1")->text(), QStringLiteral("Kennwort:"));
    auto* password = f.child<QLineEdit>("Text2");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(f.login->focusWidget(), password);
    QCOMPARE(f.child<LabelButton>("lbl_login")->text(), QStringLiteral("Login"));
    QVERIFY(!f.child<QLabel>("recordNotice")->isVisible());
}

// Enter in the box and a click on "Login" submit alike; only the exact text opens the editor
// (the login closes, nothing is said). Anything else says so on the login, which stays with an
// empty box for the next try; no message box comes up either way.
void TestLogin::submit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<bool>("opensEditor");
    QTest::newRow("right, Enter") << "mirv" << true << true;
    QTest::newRow("right, click") << "mirv" << false << true;
    QTest::newRow("upper case") << "MIRV" << true << false;
    QTest::newRow("trailing blank") << "mirv " << false << false;
    QTest::newRow("empty, Enter") << "" << true << false;
    QTest::newRow("empty, click") << "" << false << false;
    QTest::newRow("prefix") << "mir" << true << false;
}

void TestLogin::submit() {
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(bool, opensEditor);
    Fixture f;
    auto* box = f.child<QLineEdit>("Text2");
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), typed);
    if (byEnter) {
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        QTest::mouseClick(f.child<LabelButton>("lbl_login"), Qt::LeftButton);
    }
    QCOMPARE(f.shown(ScreenId::frm_db), opensEditor);
    QVERIFY(!f.shown(ScreenId::frm_anleitung));
    if (opensEditor) {
        QVERIFY(!f.screen(ScreenId::frm_login));
    } else {
        QVERIFY(f.shown(ScreenId::frm_login));
        QCOMPARE(f.child<QLabel>("lbl_meldung")->text(),
                 QStringLiteral("Das Kennwort ist falsch."));
        QCOMPARE(box->text(), QString());
        QVERIFY(!box->isReadOnly());
        QVERIFY(f.child<LabelButton>("lbl_login")->isEnabled());
        // The next try is checked as the first was.
        f.typeAndEnter(QStringLiteral("mirv"));
        QVERIFY(f.shown(ScreenId::frm_db));
        QVERIFY(!f.screen(ScreenId::frm_login));
    }
    QVERIFY(f.messages.asked().isEmpty());
}

// "Zurück" and Escape return to the main menu without a check, also after a wrong password.
void TestLogin::back_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<QString>("typedBefore");
    QTest::newRow("Zurück") << false << "";
    QTest::newRow("Escape") << true << "";
    QTest::newRow("Zurück after a wrong password") << false << "falsch";
}

void TestLogin::back() {
    QFETCH(bool, byEscape);
    QFETCH(QString, typedBefore);
    Fixture f;
    if (!typedBefore.isEmpty())
        f.typeAndEnter(typedBefore);
    QTest::keyClicks(f.child<QLineEdit>("Text2"), QStringLiteral("mirv"));
    if (byEscape)
        QTest::keyClick(f.child<QLineEdit>("Text2"), Qt::Key_Escape);
    else
        QTest::mouseClick(f.child<LabelButton>("lbl_zurueck"), Qt::LeftButton);
    QVERIFY(!f.screen(ScreenId::frm_login));
    QVERIFY(f.shown(ScreenId::frm_anleitung));
    QVERIFY(!f.screen(ScreenId::frm_db));
}

void TestLogin::otherKeysOnlyEdit() {
    Fixture f;
    auto* box = f.child<QLineEdit>("Text2");
    QTest::keyClicks(box, QStringLiteral("mirvx"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(f.screen(ScreenId::frm_login));
    QVERIFY(!f.screen(ScreenId::frm_db));
    QCOMPARE(box->text(), QStringLiteral("mirv"));
    QTest::keyClick(box, Qt::Key_Enter);  // the keypad's Enter submits as well
    QVERIFY(f.shown(ScreenId::frm_db));
}

// The record is read at each submission: a password set by the teacher while the game runs
// counts at once, for a login screen already open as for one opened later.
void TestLogin::recordReadAtEachLogin_data() {
    QTest::addColumn<bool>("screenOpenBefore");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opensEditor");
    QTest::newRow("open screen, new password") << true << "Tafel 7b" << true;
    QTest::newRow("open screen, old password") << true << "mirv" << false;
    QTest::newRow("new screen, new password") << false << "Tafel 7b" << true;
    QTest::newRow("new screen, old password") << false << "mirv" << false;
}

void TestLogin::recordReadAtEachLogin() {
    QFETCH(bool, screenOpenBefore);
    QFETCH(QString, typed);
    QFETCH(bool, opensEditor);
    Fixture f;
    if (!screenOpenBefore) {
        f.game().screens().close(ScreenId::frm_login);
        GameDriver::flush();
    }
    QVERIFY(
        storePassword(f.folder(), QStringLiteral("Tafel 7b"), kMinPasswordIterations).isEmpty());
    if (!screenOpenBefore)
        f.login = qobject_cast<frm_login*>(f.game().screens().show(ScreenId::frm_login));
    f.typeAndEnter(typed);
    QCOMPARE(f.shown(ScreenId::frm_db), opensEditor);
    QCOMPARE(f.shown(ScreenId::frm_login), !opensEditor);
}

// Five wrong passwords in a row cost nothing; after them the login checks nothing until the wait
// is over (even the right password), says so and counts down; every further wrong one doubles
// the wait. The clock is the test's: nothing sleeps.
void TestLogin::waitAfterWrongPasswords() {
    Fixture f;
    auto* message = f.child<QLabel>("lbl_meldung");
    for (int i = 0; i < 4; ++i) {
        f.typeAndEnter(QStringLiteral("falsch"));
        QCOMPARE(message->text(), QStringLiteral("Das Kennwort ist falsch."));
    }
    f.typeAndEnter(QStringLiteral("falsch"));
    QCOMPARE(message->text(), QStringLiteral("Das Kennwort ist falsch.\nZu viele falsche Versuche: "
                                             "Bitte warten Sie noch 30 Sekunden, bevor Sie das "
                                             "Kennwort noch einmal eingeben."));
    // Not even the right password is checked meanwhile.
    f.clock.at = f.clock.at.addSecs(29);
    f.login->tick_wartezeit();
    QVERIFY(message->text().contains(QStringLiteral("noch 1 Sekunde,")));
    f.typeAndEnter(QStringLiteral("mirv"));
    QVERIFY(!f.screen(ScreenId::frm_db));
    QVERIFY(f.shown(ScreenId::frm_login));
    QVERIFY(message->text().contains(QStringLiteral("noch 1 Sekunde,")));

    // Over: the next wrong one waits twice as long.
    f.clock.at = f.clock.at.addSecs(1);
    f.login->tick_wartezeit();
    QCOMPARE(message->text(), QStringLiteral("Sie können das Kennwort jetzt wieder eingeben."));
    f.child<QLineEdit>("Text2")->clear();
    f.typeAndEnter(QStringLiteral("falsch"));
    QVERIFY(message->text().contains(QStringLiteral("noch 60 Sekunden")));
    f.clock.at = f.clock.at.addSecs(60);
    f.typeAndEnter(QStringLiteral("mirv"));
    QVERIFY(f.shown(ScreenId::frm_db));
    QCOMPARE(f.game().context().loginThrottle->failures(), 0);
    QVERIFY(f.messages.asked().isEmpty());
}

// The wait holds when the login is closed and opened again in the same run, and in the next run
// of the same user.
void TestLogin::waitOutlivesTheScreen_data() {
    QTest::addColumn<bool>("nextRun");
    QTest::newRow("login opened again") << false;
    QTest::newRow("game started again") << true;
}

void TestLogin::waitOutlivesTheScreen() {
    QFETCH(bool, nextRun);
    QTemporaryDir folder;
    const GameDriverOptions options =
        gameOptions().withPassword(QStringLiteral("mirv")).inFolder(folder.path());
    auto first = std::make_unique<Fixture>(options);
    for (int i = 0; i < LoginThrottle::kFreeTries; ++i) first->typeAndEnter(QStringLiteral("x"));
    QVERIFY(first->child<QLabel>("lbl_meldung")->text().contains(QStringLiteral("30 Sekunden")));
    const QDateTime failedAt = first->clock.at;
    if (nextRun) {
        first.reset();
        first = std::make_unique<Fixture>(gameOptions().inFolder(folder.path()));
        first->clock.at = failedAt.addSecs(10);
        first->login->tick_wartezeit();
    } else {
        first->game().screens().close(ScreenId::frm_login);
        GameDriver::flush();
        first->clock.at = failedAt.addSecs(10);
        first->login = qobject_cast<frm_login*>(first->game().screens().show(ScreenId::frm_login));
    }
    Fixture& f = *first;
    QVERIFY(f.child<QLabel>("lbl_meldung")->text().contains(QStringLiteral("noch 20 Sekunden")));
    f.typeAndEnter(QStringLiteral("mirv"));
    QVERIFY(!f.screen(ScreenId::frm_db));
    f.clock.at = failedAt.addSecs(30);
    f.child<QLineEdit>("Text2")->clear();
    f.typeAndEnter(QStringLiteral("mirv"));
    QVERIFY(f.shown(ScreenId::frm_db));
}

// A password set for the data folder replaces the starting one.
void TestLogin::changedPassword_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opensEditor");
    QTest::newRow("new password") << "Tafel 7b" << true;
    QTest::newRow("old default") << "mirv" << false;
    QTest::newRow("new password, other case") << "tafel 7b" << false;
}

void TestLogin::changedPassword() {
    QFETCH(QString, typed);
    QFETCH(bool, opensEditor);
    Fixture f(
        gameOptions().withPassword(QStringLiteral("mirv")).preparing([](const QString& folder) {
            writePasswordRecord(folder, QStringLiteral("Tafel 7b"));
        }));
    f.typeAndEnter(typed);
    QCOMPARE(f.shown(ScreenId::frm_db), opensEditor);
    QCOMPARE(f.shown(ScreenId::frm_login), !opensEditor);
}

// Enter followed at once by a click (before the closed login is gone) opens one screen only.
void TestLogin::submitsOnce() {
    Fixture f;
    auto* box = f.child<QLineEdit>("Text2");
    auto* button = f.child<LabelButton>("lbl_login");
    QTest::keyClicks(box, QStringLiteral("mirv"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(f.shown(ScreenId::frm_db));
    box->setText(QStringLiteral("falsch"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(f.shown(ScreenId::frm_db));
    QVERIFY(!f.screen(ScreenId::frm_anleitung));
}

// Without a usable record no password opens the editor, not even the starting one; the screen
// says why and how the teacher sets a new password, and submitting returns to the menu.
void TestLogin::noUsableRecord_data() {
    QTest::addColumn<QByteArray>("content");  // of pelunar.ini; null: no file
    QTest::addColumn<bool>("directory");      // pelunar.ini is a folder
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("emptied") << QByteArray("") << false;
    QTest::newRow("garbled") << QByteArray("\x01\xff[editor\n=\x80\x80") << false;
    QTest::newRow("a folder") << QByteArray() << true;
    QTest::newRow("record cut short")
        << QByteArray("[editor]\nkennwort=pbkdf2-sha256$1000$c2FsdHNhbHQ=$AAAA\n") << false;
    QTest::newRow("absurd iteration count")
        << QByteArray(
               "[editor]\nkennwort=pbkdf2-sha256$2000000000$c2FsdHNhbHQ=$"
               "G6pffdvSZhspDJZD4hmAArLcBac7R4macMsXCsNiCZI=\n")
        << false;
}

void TestLogin::noUsableRecord() {
    QFETCH(QByteArray, content);
    QFETCH(bool, directory);
    Fixture f(gameOptions().preparing([content, directory](const QString& folder) {
        const QString path = QDir(folder).filePath(QLatin1String(kSettingsFile));
        if (directory && !QDir(folder).mkdir(QLatin1String(kSettingsFile)))
            qFatal("cannot make %s", qPrintable(path));
        if (!content.isNull()) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                qFatal("cannot write %s", qPrintable(path));
        }
    }));
    auto* notice = f.child<QLabel>("recordNotice");
    QVERIFY(notice->isVisible());
    QVERIFY(notice->text().contains(QStringLiteral("./pelunar-admin password")));
    QVERIFY(notice->text().contains(QStringLiteral("beschädigt")));
    QCOMPARE(notice->textFormat(), Qt::PlainText);
    f.typeAndEnter(QStringLiteral("mirv"));
    QVERIFY(!f.screen(ScreenId::frm_login));
    QVERIFY(!f.screen(ScreenId::frm_db));
    QVERIFY(f.shown(ScreenId::frm_anleitung));
    QVERIFY(f.messages.asked().isEmpty());
}

// The program's own runner: while the key is derived on another thread the login shows the
// wait cursor and takes no second submission; the result arrives on the GUI thread and hands
// over as a check inside the submission does.
void TestLogin::checkOffTheGuiThread_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opensEditor");
    QTest::newRow("right") << "mirv" << true;
    QTest::newRow("wrong") << "Mirv" << false;
}

void TestLogin::checkOffTheGuiThread() {
    QFETCH(QString, typed);
    QFETCH(bool, opensEditor);
    Fixture f(gameOptions().withPassword(QStringLiteral("mirv")).withBackgroundPasswordChecks());
    QSignalSpy checked(f.login, &frm_login::passwordChecked);
    QThread* resultThread = nullptr;
    connect(f.login, &frm_login::passwordChecked, this,
            [&resultThread] { resultThread = QThread::currentThread(); });
    auto* box = f.child<QLineEdit>("Text2");
    auto* button = f.child<LabelButton>("lbl_login");

    f.typeAndEnter(typed);
    // The result cannot be back before the event loop runs.
    QVERIFY(f.login->checking());
    QVERIFY(!button->isEnabled());
    QVERIFY(box->isReadOnly());
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QVERIFY(f.shown(ScreenId::frm_login));
    QVERIFY(!f.screen(ScreenId::frm_db));
    // A second submission, by Enter or by a click, starts nothing; the box takes no text.
    QTest::keyClicks(box, QStringLiteral("x"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(box->text(), typed);

    QVERIFY(checked.wait(10000));
    QCOMPARE(checked.count(), 1);
    QCOMPARE(checked.first().first().toBool(), opensEditor);
    QCOMPARE(resultThread, qApp->thread());
    QVERIFY(!QGuiApplication::overrideCursor());
    GameDriver::flush();
    QCOMPARE(f.shown(ScreenId::frm_login), !opensEditor);
    QCOMPARE(f.shown(ScreenId::frm_db), opensEditor);
    QVERIFY(!f.shown(ScreenId::frm_anleitung));
    // A wrong password gives the box back for the next try.
    if (!opensEditor) {
        QVERIFY(button->isEnabled());
        QVERIFY(!box->isReadOnly());
    }
}

// The login destroyed while its check runs (the program is ending): the late result is dropped
// and the wait cursor goes with the screen.
void TestLogin::closedWhileChecking() {
    Fixture f(gameOptions().withPassword(QStringLiteral("mirv")).withBackgroundPasswordChecks());
    QPointer<frm_login> login = f.login;
    f.typeAndEnter(QStringLiteral("mirv"));
    QVERIFY(login->checking());
    f.game().screens().close(ScreenId::frm_login);
    GameDriver::flush();
    QVERIFY(login.isNull());
    QVERIFY(!QGuiApplication::overrideCursor());
    // The derivation has ended and anything it posted has been delivered: nothing opened.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!f.screen(ScreenId::frm_db));
    QVERIFY(!f.screen(ScreenId::frm_anleitung));
}

QTEST_MAIN(TestLogin)
#include "test_login.moc"
