#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "editor/kennwort.h"
#include "support/admin_program.h"

// The editor password store: key derivation, the default record, exact comparison, the
// settings file and the admin command that sets a new password.
class TestKennwort : public QObject {
    Q_OBJECT
  private slots:
    void derivesPublishedVectors_data();
    void derivesPublishedVectors();
    void defaultPassword_data();
    void defaultPassword();
    void newPasswordReplacesDefault();
    void recordNeverHoldsClearText();
    void refusesDamagedRecords_data();
    void refusesDamagedRecords();
    void refusesEmptyPassword();
    void adminCommand_data();
    void adminCommand();
};

// Published PBKDF2-HMAC-SHA256 test vectors (RFC 7914 section 11 and the widely used
// extension of the RFC 6070 cases to SHA-256).
void TestKennwort::derivesPublishedVectors_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("expectedHex");

    QTest::newRow("password/salt c=1") << QByteArray("password") << QByteArray("salt") << 1
                                       << QByteArray(
                                              "120fb6cffcf8b32c43e7225256c4f837"
                                              "a86548c92ccc35480805987cb70be17b");
    QTest::newRow("password/salt c=4096") << QByteArray("password") << QByteArray("salt") << 4096
                                          << QByteArray(
                                                 "c5e478d59288c841aa530db6845c4c8d"
                                                 "962893a001ce4e11a4963873aa98134a");
    QTest::newRow("long inputs, 40 bytes (two blocks)")
        << QByteArray("passwordPASSWORDpassword")
        << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
        << QByteArray(
               "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7d"
               "ac47e9");
    QTest::newRow("RFC 7914 passwd/salt c=1, 64 bytes")
        << QByteArray("passwd") << QByteArray("salt") << 1
        << QByteArray(
               "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
               "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    QTest::newRow("RFC 7914 Password/NaCl c=80000, 64 bytes")
        << QByteArray("Password") << QByteArray("NaCl") << 80000
        << QByteArray(
               "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
               "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

void TestKennwort::derivesPublishedVectors() {
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, expectedHex);
    const QByteArray expected = QByteArray::fromHex(expectedHex);
    QCOMPARE(pbkdf2_sha256(password, salt, iterations, expected.size()).toHex(), expectedHex);
}

// Without a settings file the teacher's default password opens the editor, and nothing else.
void TestKennwort::defaultPassword_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << QStringLiteral("mirv") << true;
    QTest::newRow("upper case") << QStringLiteral("MIRV") << false;
    QTest::newRow("one capital") << QStringLiteral("Mirv") << false;
    QTest::newRow("trailing blank") << QStringLiteral("mirv ") << false;
    QTest::newRow("leading blank") << QStringLiteral(" mirv") << false;
    QTest::newRow("too short") << QStringLiteral("mir") << false;
    QTest::newRow("too long") << QStringLiteral("mirvv") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestKennwort::defaultPassword() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString record = kennwort_laden(dir.path());
    QCOMPARE(kennwort_pruefen(record, typed), accepted);
    QVERIFY(!QFile::exists(dir.filePath(QLatin1String(kEinstellungsDatei))));
}

void TestKennwort::newPasswordReplacesDefault() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(kennwort_setzen(dir.path(), QStringLiteral("Schule 2024")), QString());
    const QString record = kennwort_laden(dir.path());
    QVERIFY(kennwort_pruefen(record, QStringLiteral("Schule 2024")));
    QVERIFY(!kennwort_pruefen(record, QStringLiteral("mirv")));
    QVERIFY(!kennwort_pruefen(record, QStringLiteral("schule 2024")));
    QVERIFY(!kennwort_pruefen(record, QStringLiteral("Schule 2024 ")));
}

// Only a salted derived key reaches the file: the password's text is nowhere in it, the
// iteration count is high, and the same password twice gives two different records.
void TestKennwort::recordNeverHoldsClearText() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString password = QStringLiteral("Geheimwort");
    QCOMPARE(kennwort_setzen(dir.path(), password), QString());
    QFile file(dir.filePath(QLatin1String(kEinstellungsDatei)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(!content.contains(password.toUtf8()));
    QVERIFY(!content.contains(password.toUtf8().toBase64()));

    const QString record = kennwort_laden(dir.path());
    const QStringList parts = record.split(QLatin1Char('$'));
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts[0], QStringLiteral("pbkdf2-sha256"));
    QVERIFY(parts[1].toInt() >= 100000);
    QCOMPARE(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);

    const QString other = kennwort_record(password);
    QVERIFY(other != record);
    QVERIFY(other.split(QLatin1Char('$'))[2] != parts[2]);
    QVERIFY(kennwort_pruefen(other, password));
}

// A damaged or weakened record matches no password, and never falls back to the default.
void TestKennwort::refusesDamagedRecords_data() {
    QTest::addColumn<QString>("stored");
    const QString good = kennwort_laden(QStringLiteral("/nonexistent-folder"));
    const QStringList parts = good.split(QLatin1Char('$'));
    QTest::newRow("garbage") << QStringLiteral("kaputt");
    QTest::newRow("clear text") << QStringLiteral("mirv");
    QTest::newRow("empty") << QString();
    QTest::newRow("unknown scheme")
        << QStringLiteral("md5$%1$%2$%3").arg(parts[1], parts[2], parts[3]);
    QTest::newRow("too few iterations")
        << QStringLiteral("pbkdf2-sha256$1000$%1$%2").arg(parts[2], parts[3]);
    QTest::newRow("truncated key")
        << QStringLiteral("pbkdf2-sha256$%1$%2$%3").arg(parts[1], parts[2], parts[3].left(20));
    QTest::newRow("bad base64")
        << QStringLiteral("pbkdf2-sha256$%1$%2$!!!!").arg(parts[1], parts[2]);
}

void TestKennwort::refusesDamagedRecords() {
    QFETCH(QString, stored);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QSettings settings(dir.filePath(QLatin1String(kEinstellungsDatei)), QSettings::IniFormat);
        settings.setValue(QLatin1String(kKennwortSchluessel), stored);
    }
    const QString record = kennwort_laden(dir.path());
    QCOMPARE(record, stored);
    QVERIFY(!kennwort_pruefen(record, QStringLiteral("mirv")));
    QVERIFY(!kennwort_pruefen(record, stored));
}

void TestKennwort::refusesEmptyPassword() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!kennwort_setzen(dir.path(), QString()).isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QLatin1String(kEinstellungsDatei))));
    QVERIFY(kennwort_pruefen(kennwort_laden(dir.path()), QStringLiteral("mirv")));
}

// pelunar-admin password, fed from a pipe (not a terminal): one line is the password.
void TestKennwort::adminCommand_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("accepted");  // empty: the default still holds
    QTest::newRow("line with blanks")
        << QByteArray("neu und lang \n") << 0 << QStringLiteral("neu und lang ");
    QTest::newRow("windows line end") << QByteArray("Tafel\r\n") << 0 << QStringLiteral("Tafel");
    QTest::newRow("no line end") << QByteArray("Kreide") << 0 << QStringLiteral("Kreide");
    QTest::newRow("only the first line")
        << QByteArray("eins\nzwei\n") << 0 << QStringLiteral("eins");
    QTest::newRow("empty line refused") << QByteArray("\n") << 2 << QString();
    QTest::newRow("no input refused") << QByteArray() << 2 << QString();
}

void TestKennwort::adminCommand() {
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, accepted);
    const QString admin = adminProgram();
    if (admin.isEmpty())
        QSKIP("pelunar-admin is not built");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(admin, {QStringLiteral("password")});
    QVERIFY(process.waitForStarted());
    process.write(input);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QString record = kennwort_laden(dir.path());
    if (accepted.isEmpty()) {
        QVERIFY(kennwort_pruefen(record, QStringLiteral("mirv")));
    } else {
        QVERIFY(kennwort_pruefen(record, accepted));
        QVERIFY(!kennwort_pruefen(record, QStringLiteral("mirv")));
    }
}

QTEST_GUILESS_MAIN(TestKennwort)
#include "test_kennwort.moc"
