#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "editor/frm_login.h"
#include "editor/kennwort.h"
#include "support/game_driver.h"
#include "ui/label_button.h"

// The editor login: its controls, and that only the exact password opens the editor.
class TestLogin : public QObject {
    Q_OBJECT

    struct Fixture : GameDriver {
        frm_login* login = nullptr;

        // newPassword, when given, is stored for the working folder first.
        explicit Fixture(const QString& newPassword = QString())
            : GameDriver(GameDriverOptions()
                             .at(QDate(2026, 5, 4), QTime(9, 30))
                             .withDictionary(QStringLiteral("deutsch"), {"HAUS", "MAUS"})
                             .withDictionary(QStringLiteral("english"), {"HOUSE"})
                             .preparing([newPassword](const QString& folder) {
                                 if (!newPassword.isEmpty() &&
                                     !kennwort_setzen(folder, newPassword).isEmpty()) {
                                     qFatal("cannot store the password");
                                 }
                             })
                             .notStarted()) {
            // What the main menu's load puts there.
            state().kennwort = kennwort_laden(folder());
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
    };

  private slots:
    void controls();
    void submit_data();
    void submit();
    void otherKeysOnlyEdit();
    void changedPassword_data();
    void changedPassword();
    void submitsOnce();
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
}

// Enter in the box and a click on "Login" submit alike; only the exact text opens the editor,
// anything else returns to the main menu; the login closes either way and says nothing.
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
    QVERIFY(!f.screen(ScreenId::frm_login));
    QCOMPARE(f.shown(ScreenId::frm_db), opensEditor);
    QCOMPARE(f.shown(ScreenId::frm_anleitung), !opensEditor);
    QVERIFY(f.messages.asked().isEmpty());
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

// A password set for the working folder replaces the default one.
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
    Fixture f(QStringLiteral("Tafel 7b"));
    auto* box = f.child<QLineEdit>("Text2");
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(f.shown(ScreenId::frm_db), opensEditor);
    QCOMPARE(f.shown(ScreenId::frm_anleitung), !opensEditor);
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

QTEST_MAIN(TestLogin)
#include "test_login.moc"
