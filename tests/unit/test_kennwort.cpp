/*
 * Qt tests for the editor password record, which has the form scheme$iterations$salt$key. They
 * check key derivation against known PBKDF2-SHA256 vectors, exact matching, reading the record
 * from the settings file, and refusal of damaged or weakened records. They also drive the separate
 * admin program. Each test works in a fresh QTemporaryDir: it writes, corrupts or replaces the
 * settings file, then reads it back through loadPasswordRecord and judges the result with
 * isUsablePasswordRecord and checkPassword. The admin tests start the program through QProcess,
 * feed lines on a pipe and compare the file's bytes before and after each run.
 */
#include <sys/stat.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/kennwort.h"
#include "support/admin_program.h"
#include "support/fixture_data.h"

// The editor password record: key derivation, exact comparison, the settings file, the refusal
// of missing, damaged or weakened records, and the admin commands that write records.
class TestPasswordRecord : public QObject {
    Q_OBJECT

    static QString settingsFile(const QTemporaryDir& dir) {
        // Every test keeps its settings file at this path inside its own temporary folder, so rows
        // never see each other's records.
        return dir.filePath(QLatin1String(kSettingsFile));
    }
    // Gives an empty array when the file cannot be opened. A missing file therefore compares equal
    // before and after a run that must leave the folder untouched.
    static QByteArray fileContent(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // exitCode stays -1 when the program fails to start, times out or crashes. Such a run then
    // never matches the expected codes 0, 1 or 2.
    struct AdminRun {
        int exitCode = -1;
        QString errors;
    };
    // Runs pelunar-admin in folder with input on standard input (a pipe, not a terminal).
    static AdminRun runAdmin(const QString& folder, const QStringList& args,
                             const QByteArray& input = QByteArray()) {
        // Standard output is never read; only the exit code and the error stream decide the
        // outcome.
        QProcess process;
        process.setWorkingDirectory(folder);
        process.start(adminProgram(), args);
        // The empty brace result carries exitCode -1 and no error text.
        if (!process.waitForStarted())
            return {};
        process.write(input);
        // Closing the pipe gives the program end of input. The "no line end" and "no input" rows
        // depend on this to finish instead of waiting for more lines.
        process.closeWriteChannel();
        // Waits up to sixty seconds. A crash counts as a failure just like a timeout.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    }

  private slots:
    // Each _data slot fills a table, and QtTest runs the matching test once per row.
    void derivesPublishedVectors_data();
    void derivesPublishedVectors();
    void exactComparison_data();
    void exactComparison();
    void earlierRecordsStillVerify_data();
    void earlierRecordsStillVerify();
    void newPasswordReplacesOld();
    void settingsFileNotAFile_data();
    void settingsFileNotAFile();
    void recordNeverHoldsClearText();
    void noRecordOpensNothing_data();
    void noRecordOpensNothing();
    void refusesDamagedRecords_data();
    void refusesDamagedRecords();
    void refusesUntypablePasswords_data();
    void refusesUntypablePasswords();
    void adminCommand_data();
    void adminCommand();
    void adminInitPassword_data();
    void adminInitPassword();
};

// Published PBKDF2-HMAC-SHA256 test vectors (RFC 7914 section 11 and the widely used
// extension of the RFC 6070 cases to SHA-256).
void TestPasswordRecord::derivesPublishedVectors_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("expectedHex");

    // One iteration is the smallest count and isolates a single HMAC chain.
    QTest::newRow("password/salt c=1") << QByteArray("password") << QByteArray("salt") << 1
                                       << QByteArray(
                                              "120fb6cffcf8b32c43e7225256c4f837"
                                              "a86548c92ccc35480805987cb70be17b");
    QTest::newRow("password/salt c=4096") << QByteArray("password") << QByteArray("salt") << 4096
                                          << QByteArray(
                                                 "c5e478d59288c841aa530db6845c4c8d"
                                                 "962893a001ce4e11a4963873aa98134a");
    // Forty bytes of output take two 32-byte SHA-256 blocks, the second cut to 8 bytes, so block
    // counting and truncation are both exercised.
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
    // 80000 rounds makes this the slowest row, and the only one whose count is neither 1 nor 4096.
    QTest::newRow("RFC 7914 Password/NaCl c=80000, 64 bytes")
        << QByteArray("Password") << QByteArray("NaCl") << 80000
        << QByteArray(
               "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
               "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

void TestPasswordRecord::derivesPublishedVectors() {
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, expectedHex);
    // The requested key length comes from the vector. For example, 80 hex digits give 40 bytes, so
    // each row asks for exactly as many bytes as it checks.
    const QByteArray expected = QByteArray::fromHex(expectedHex);
    // Comparing hex strings makes a failure print readable digits instead of raw bytes.
    QCOMPARE(pbkdf2_sha256(password, salt, iterations, expected.size()).toHex(), expectedHex);
}

// With the starting password stored, only its exact text matches.
void TestPasswordRecord::exactComparison_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // The rows differ from the stored password by case, one blank or one letter, so any trimming,
    // case folding or prefix match would accept one of them.
    QTest::newRow("right") << QStringLiteral("mirv") << true;
    QTest::newRow("upper case") << QStringLiteral("MIRV") << false;
    QTest::newRow("one capital") << QStringLiteral("Mirv") << false;
    QTest::newRow("trailing blank") << QStringLiteral("mirv ") << false;
    QTest::newRow("leading blank") << QStringLiteral(" mirv") << false;
    QTest::newRow("too short") << QStringLiteral("mir") << false;
    QTest::newRow("too long") << QStringLiteral("mirvv") << false;
    // A null string is the empty input; it must fail even though a password was stored.
    QTest::newRow("empty") << QString() << false;
}

void TestPasswordRecord::exactComparison() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // writePasswordRecord is the fixture helper that stores a record for the given password in the
    // folder's settings file.
    writePasswordRecord(dir.path(), QStringLiteral("mirv"));
    QCOMPARE(checkPassword(loadPasswordRecord(dir.path()), typed), accepted);
}

// Records written before the key derivation moved to OpenSSL keep working, each with its own
// iteration count: the starting password's record of earlier versions, 200000 rounds.
void TestPasswordRecord::earlierRecordsStillVerify_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << QStringLiteral("mirv") << true;
    QTest::newRow("wrong") << QStringLiteral("MIRV") << false;
}

void TestPasswordRecord::earlierRecordsStillVerify() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(settingsFile(dir));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The record is written as raw text, not made by the current code. Its fixed salt and key must
    // still verify, and its count of 200000 differs from the 600000 that new records get, so the
    // count has to be taken from the record itself.
    file.write(
        "[editor]\n"
        "kennwort=pbkdf2-sha256$200000$UGVsdW5hci1MZWhyZXItMQ==$"
        "G6pffdvSZhspDJZD4hmAArLcBac7R4macMsXCsNiCZI=\n");
    file.close();
    const QString record = loadPasswordRecord(dir.path());
    // 200000 lies inside the accepted range of iteration counts, so the record counts as usable
    // and not as damaged.
    QVERIFY(isUsablePasswordRecord(record));
    QCOMPARE(checkPassword(record, typed), accepted);
}

void TestPasswordRecord::newPasswordReplacesOld() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writePasswordRecord(dir.path(), QStringLiteral("mirv"));
    // storePassword returns an empty string on success and a message otherwise, so comparing
    // against QString() asserts success.
    QCOMPARE(storePassword(dir.path(), QStringLiteral("Schule 2024"), kFixturePasswordIterations),
             QString());
    const QString record = loadPasswordRecord(dir.path());
    QVERIFY(checkPassword(record, QStringLiteral("Schule 2024")));
    QVERIFY(!checkPassword(record, QStringLiteral("mirv")));
    // Changes of case and a trailing blank are refused after replacement as well, so the new
    // record is also compared exactly.
    QVERIFY(!checkPassword(record, QStringLiteral("schule 2024")));
    QVERIFY(!checkPassword(record, QStringLiteral("Schule 2024 ")));
}

// pelunar.ini replaced by something that is no file: reading finds no record without following
// a link or waiting on a FIFO, and a new password is not written through it.
void TestPasswordRecord::settingsFileNotAFile_data() {
    QTest::addColumn<bool>("fifo");
    QTest::newRow("link to a private file") << false;
    QTest::newRow("FIFO") << true;
}

void TestPasswordRecord::settingsFileNotAFile() {
    QFETCH(bool, fifo);
    QTemporaryDir dir;
    // The second folder holds a genuine record; the link row points at it, which puts a readable,
    // valid record behind the link.
    QTemporaryDir other;
    writePasswordRecord(other.path(), QStringLiteral("mirv"));
    const QString privateFile = settingsFile(other);
    // The target's bytes are saved first so the test can show the store did not write through the
    // link.
    const QByteArray before = fileContent(privateFile);
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(settingsFile(dir)).constData(), 0666), 0);
    else
        QVERIFY(QFile::link(privateFile, settingsFile(dir)));
    // Even though the link leads to a valid record, reading gives none, so the path is refused for
    // not being a regular file.
    QCOMPARE(loadPasswordRecord(dir.path()), QString());
    const QString message =
        storePassword(dir.path(), QStringLiteral("Schule 2024"), kFixturePasswordIterations);
    // The refusal message must say that the path is not a regular file.
    QVERIFY2(message.contains(QStringLiteral("keine gewöhnliche Datei")), qPrintable(message));
    QCOMPARE(fileContent(privateFile), before);
    // After the refused store the path is still not a usable file; it was not replaced by a fresh
    // record.
    QCOMPARE(loadPasswordRecord(dir.path()), QString());
}

// Only a salted derived key reaches the file: the password's text is nowhere in it, new
// records get the full 600000 rounds, and the same password twice gives two different records.
void TestPasswordRecord::recordNeverHoldsClearText() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString password = QStringLiteral("Geheimwort");
    QCOMPARE(storePassword(dir.path(), password), QString());
    const QByteArray content = fileContent(settingsFile(dir));
    QVERIFY(!content.isEmpty());
    // Both the raw UTF-8 bytes and their base64 form are checked, since the record stores its
    // fields in base64.
    QVERIFY(!content.contains(password.toUtf8()));
    QVERIFY(!content.contains(password.toUtf8().toBase64()));

    const QString record = loadPasswordRecord(dir.path());
    const QStringList parts = record.split(QLatin1Char('$'));
    // Splitting on the dollar sign must give exactly scheme, iteration count, salt and key.
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts[0], QStringLiteral("pbkdf2-sha256"));
    QCOMPARE(parts[1], QStringLiteral("600000"));
    // The salt decodes to 16 bytes.
    QCOMPARE(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
    QVERIFY(checkPassword(record, password));

    const QString other = makePasswordRecord(password, kFixturePasswordIterations);
    // A second record for the same password gets a different salt, so salts are not fixed or
    // derived from the password.
    QVERIFY(other.split(QLatin1Char('$'))[2] != parts[2]);
    QVERIFY(checkPassword(other, password));
}

// The program has no password of its own: a settings file that is missing, emptied, garbled,
// unreadable or a folder gives no record, and then nothing matches, the starting password
// included.
void TestPasswordRecord::noRecordOpensNothing_data() {
    // A null QByteArray means no file is written; QByteArray("") is empty but not null, so the
    // "emptied" row writes a zero-byte file.
    QTest::addColumn<QByteArray>("content");  // of pelunar.ini; null: no file
    QTest::addColumn<QString>("kind");        // "", "folder" or "unreadable"
    QTest::newRow("no file") << QByteArray() << QString();
    QTest::newRow("emptied") << QByteArray("") << QString();
    QTest::newRow("garbled") << QByteArray("\x01\xff[editor\n=\x80\x80 kennwort") << QString();
    QTest::newRow("other settings only") << QByteArray("[editor]\nfarbe=rot\n") << QString();
    QTest::newRow("a folder") << QByteArray() << QStringLiteral("folder");
    // The content is never read here, because the file loses read permission before loading.
    QTest::newRow("unreadable") << QByteArray(
                                       "[editor]\nkennwort=pbkdf2-sha256$1000$c2FsdA==$AAAA\n")
                                << QStringLiteral("unreadable");
}

void TestPasswordRecord::noRecordOpensNothing() {
    QFETCH(QByteArray, content);
    QFETCH(QString, kind);
    // The process owner can always read when running as root, so the unreadable row would test
    // nothing and is skipped.
    if (kind == QLatin1String("unreadable") && geteuid() == 0)
        QSKIP("file permissions do not keep root out");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = settingsFile(dir);
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QLatin1String(kSettingsFile)));
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        file.close();
        if (kind == QLatin1String("unreadable"))
            QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    }
    const QString record = loadPasswordRecord(dir.path());
    QVERIFY(!isUsablePasswordRecord(record));
    // Both the starting password and the empty string must fail, so an absent record never falls
    // back to any password.
    QVERIFY(!checkPassword(record, QStringLiteral("mirv")));
    QVERIFY(!checkPassword(record, QString()));
}

// A damaged or weakened record matches no password; an absurd iteration count is refused
// before any key is derived.
void TestPasswordRecord::refusesDamagedRecords_data() {
    QTest::addColumn<QString>("stored");
    // The rows are built from a genuine record, so each row breaks only one field while the others
    // stay valid.
    const QStringList parts = makePasswordRecord(QStringLiteral("mirv"), kFixturePasswordIterations)
                                  .split(QLatin1Char('$'));
    // Swaps only the iteration field and keeps the genuine salt and key.
    const auto withIterations = [&parts](const QString& iterations) {
        return QStringLiteral("pbkdf2-sha256$%1$%2$%3").arg(iterations, parts[2], parts[3]);
    };
    QTest::newRow("garbage") << QStringLiteral("kaputt");
    QTest::newRow("clear text") << QStringLiteral("mirv");
    QTest::newRow("empty") << QString();
    QTest::newRow("unknown scheme")
        << QStringLiteral("md5$%1$%2$%3").arg(parts[1], parts[2], parts[3]);
    // Together with the 1000 accepted by the admin rows, this row puts the lower bound between 999
    // and 1000.
    QTest::newRow("too few iterations") << withIterations(QStringLiteral("999"));
    QTest::newRow("no iterations") << withIterations(QStringLiteral("0"));
    QTest::newRow("negative iterations") << withIterations(QStringLiteral("-1000"));
    QTest::newRow("iterations not a number") << withIterations(QStringLiteral("viele"));
    // The upper bound is crossed by a single iteration, so the largest accepted count is 10000000.
    QTest::newRow("one iteration too many") << withIterations(QStringLiteral("10000001"));
    // The record file's comment says counts this large are refused before any key is derived;
    // deriving with them would make the row run very long.
    QTest::newRow("absurd iterations") << withIterations(QStringLiteral("2147483647"));
    // Too large for an int, so the count has to be refused when it is parsed, not treated as a
    // wrapped value.
    QTest::newRow("iterations beyond int") << withIterations(QStringLiteral("99999999999"));
    // The key is cut to its first 20 base64 characters, so comparison must demand the full key
    // length.
    QTest::newRow("truncated key")
        << QStringLiteral("pbkdf2-sha256$%1$%2$%3").arg(parts[1], parts[2], parts[3].left(20));
    QTest::newRow("bad base64")
        << QStringLiteral("pbkdf2-sha256$%1$%2$!!!!").arg(parts[1], parts[2]);
    // The empty salt field still leaves four parts, so the check must be on content and not only
    // on the field count.
    QTest::newRow("no salt") << QStringLiteral("pbkdf2-sha256$%1$$%2").arg(parts[1], parts[3]);
}

void TestPasswordRecord::refusesDamagedRecords() {
    QFETCH(QString, stored);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QSettings settings(settingsFile(dir), QSettings::IniFormat);
        settings.setValue(QLatin1String(kPasswordKey), stored);
    }
    const QString record = loadPasswordRecord(dir.path());
    // Loading returns the stored text unchanged, so refusal happens in isUsablePasswordRecord and
    // checkPassword, not while reading.
    QCOMPARE(record, stored);
    QVERIFY(!isUsablePasswordRecord(record));
    QVERIFY(!checkPassword(record, QStringLiteral("mirv")));
    // Typing the stored text itself must fail too, which rules out any clear-text comparison with
    // a broken record.
    QVERIFY(!checkPassword(record, stored));
}

// Passwords the login box cannot take are refused with a message and nothing is written; what
// can be typed is stored.
void TestPasswordRecord::refusesUntypablePasswords_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("stored");
    QTest::newRow("empty") << QString() << false;
    // Tab, line feed, carriage return, NUL, escape, DEL and the C1 control NEL are all control
    // characters that the login box cannot take.
    QTest::newRow("tab") << QStringLiteral("Tafel\t7b") << false;
    QTest::newRow("line break") << QStringLiteral("eins\nzwei") << false;
    QTest::newRow("carriage return") << QStringLiteral("Kreide\r") << false;
    QTest::newRow("NUL") << QString(QStringLiteral("ab") + QChar(0) + QStringLiteral("c")) << false;
    QTest::newRow("escape") << QString(QStringLiteral("ab") + QChar(0x1b)) << false;
    QTest::newRow("DEL") << QString(QStringLiteral("ab") + QChar(0x7f)) << false;
    QTest::newRow("C1 control NEL") << QString(QStringLiteral("ab") + QChar(0x85)) << false;
    QTest::newRow("umlauts and sharp s") << QStringLiteral("Schüler größer") << true;
    // Blanks alone are allowed; only control characters and the empty password are refused.
    QTest::newRow("only blanks") << QStringLiteral("   ") << true;
    // A character outside the BMP is held as two UTF-16 units in QString and must still be stored
    // and verified.
    QTest::newRow("outside the BMP") << QString::fromUtf8("Stern \xF0\x9F\x8C\x9F") << true;
}

void TestPasswordRecord::refusesUntypablePasswords() {
    QFETCH(QString, password);
    QFETCH(bool, stored);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString message = storePassword(dir.path(), password, kFixturePasswordIterations);
    QCOMPARE(message.isEmpty(), stored);
    // passwordProblem gives the same message as storePassword, or an empty one, so a password can
    // be checked before anything is written.
    QCOMPARE(passwordProblem(password), message);
    // A refused password leaves no settings file at all in the fresh folder.
    QCOMPARE(QFile::exists(settingsFile(dir)), stored);
    if (stored)
        QVERIFY(checkPassword(loadPasswordRecord(dir.path()), password));
}

// pelunar-admin password, fed from a pipe (not a terminal): one line is the password. The
// folder starts with the starting password, which a refused input leaves in place. A refused
// password fails (exit code 1); only wrong arguments are a wrong call (2).
void TestPasswordRecord::adminCommand_data() {
    QTest::addColumn<QStringList>("args");
    // The current password the command asks for first (the first line of standard input).
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    // An empty accepted value marks a row where the command must refuse and leave the file byte
    // for byte as it was.
    QTest::addColumn<QString>("accepted");  // empty: the file is unchanged
    // 1000 is the lowest count the admin program accepts; 999 is a wrong call, as the "iterations
    // below the bound" row shows. Using 1000 keeps the runs fast.
    const QStringList fast{QStringLiteral("password"), QStringLiteral("--iterations"),
                           QStringLiteral("1000")};
    QTest::newRow("line with blanks")
        << fast << QByteArray("mirv\n") << QByteArray("neu und lang \n") << 0
        << QStringLiteral("neu und lang ");
    QTest::newRow("windows line end")
        << fast << QByteArray("mirv\n") << QByteArray("Tafel\r\n") << 0 << QStringLiteral("Tafel");
    QTest::newRow("no line end") << fast << QByteArray("mirv\n") << QByteArray("Kreide") << 0
                                 << QStringLiteral("Kreide");
    QTest::newRow("only the first line")
        << fast << QByteArray("mirv\n") << QByteArray("eins\nzwei\n") << 0
        << QStringLiteral("eins");
    // The source literal is UTF-8, so the pipe carries valid UTF-8 bytes, unlike the Latin-1 row
    // below.
    QTest::newRow("UTF-8 umlauts") << fast << QByteArray("mirv\n") << QByteArray("Schüler\n") << 0
                                   << QStringLiteral("Schüler");
    QTest::newRow("empty line refused")
        << fast << QByteArray("mirv\n") << QByteArray("\n") << 1 << QString();
    QTest::newRow("no input refused")
        << fast << QByteArray("mirv\n") << QByteArray() << 1 << QString();
    QTest::newRow("tab refused") << fast << QByteArray("mirv\n") << QByteArray("Tafel\t7b\n") << 1
                                 << QString();
    QTest::newRow("lone carriage return refused")
        << fast << QByteArray("mirv\n") << QByteArray("Tafel\r7b\n") << 1 << QString();
    QTest::newRow("NUL refused") << fast << QByteArray("mirv\n") << QByteArray("ab\0c\n", 5) << 1
                                 << QString();
    // A single Latin-1 byte for ü is not valid UTF-8, and the whole input is refused instead of
    // being guessed.
    QTest::newRow("Latin-1 umlaut refused")
        << fast << QByteArray("mirv\n") << QByteArray("Sch\xfcler\n") << 1 << QString();
    // A lead byte with no continuation byte before the line end is an incomplete UTF-8 sequence.
    QTest::newRow("cut UTF-8 sequence refused")
        << fast << QByteArray("mirv\n") << QByteArray("Sch\xc3\n") << 1 << QString();
    QTest::newRow("iterations below the bound")
        << QStringList{QStringLiteral("password"), QStringLiteral("--iterations"),
                       QStringLiteral("999")}
        << QByteArray("mirv\n") << QByteArray("Tafel\n") << 2 << QString();
    QTest::newRow("iterations not a number")
        << QStringList{QStringLiteral("password"), QStringLiteral("--iterations"),
                       QStringLiteral("viele")}
        << QByteArray("mirv\n") << QByteArray("Tafel\n") << 2 << QString();
    QTest::newRow("unknown argument")
        << QStringList{QStringLiteral("password"), QStringLiteral("Tafel")} << QByteArray("mirv\n")
        << QByteArray("Tafel\n") << 2 << QString();
    // Whoever does not know the current password changes nothing.
    QTest::newRow("wrong current password refused")
        << fast << QByteArray("MIRV\n") << QByteArray("Tafel\n") << 1 << QString();
    // Without a current password there is nothing to check against, so even empty input fails with
    // exit code 1, not 2.
    QTest::newRow("no current password refused")
        << fast << QByteArray() << QByteArray() << 1 << QString();
    // The folder's owner (this test's account) may set a new one without the old.
    QTest::newRow("reset by the folder's owner")
        << (fast + QStringList{QStringLiteral("--reset")}) << QByteArray() << QByteArray("Tafel\n")
        << 0 << QStringLiteral("Tafel");
}

void TestPasswordRecord::adminCommand() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, current);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, accepted);
    if (adminProgram().isEmpty())
        QSKIP("pelunar-admin is not built");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writePasswordRecord(dir.path(), QStringLiteral("mirv"));
    const QByteArray before = fileContent(settingsFile(dir));

    // The current password and the new one go down the same pipe, so the current password is the
    // first line the program reads.
    const AdminRun run = runAdmin(dir.path(), args, current + input);
    QCOMPARE(run.exitCode, exitCode);
    const QString record = loadPasswordRecord(dir.path());
    if (accepted.isEmpty()) {
        // The refusal text must start with the program's prefix or with the usage prefix. These
        // two prefixes separate a refused input from a wrong call.
        QVERIFY2(run.errors.startsWith(QStringLiteral("pelunar-admin: ")) ||
                     run.errors.startsWith(QStringLiteral("Aufruf: ")),
                 qPrintable(run.errors));
        QCOMPARE(fileContent(settingsFile(dir)), before);
    } else {
        // The record must carry the count given by --iterations, so the option reaches the stored
        // record.
        QCOMPARE(record.split(QLatin1Char('$')).value(1), QStringLiteral("1000"));
        QVERIFY(checkPassword(record, accepted));
        // The starting password no longer matches, so the old record was replaced and not kept
        // next to the new one.
        QVERIFY(!checkPassword(record, QStringLiteral("mirv")));
    }
}

// pelunar-admin init-password, as the set-up runs it: a folder without pelunar.ini gets the
// starting password with the full rounds; any pelunar.ini there stays as it is, a damaged one
// included, with a warning.
void TestPasswordRecord::adminInitPassword_data() {
    // "teacher" is a marker, not file content: that row writes a genuine record for a different
    // password.
    QTest::addColumn<QByteArray>("content");  // of pelunar.ini; null: no file
    QTest::addColumn<bool>("created");
    QTest::addColumn<bool>("warns");
    QTest::newRow("fresh folder") << QByteArray() << true << false;
    // A valid record for another password is kept silently; only a missing or unusable record
    // triggers a warning.
    QTest::newRow("teacher's password kept") << QByteArray("teacher") << false << false;
    QTest::newRow("emptied file kept") << QByteArray("") << false << true;
    QTest::newRow("damaged record kept")
        << QByteArray("[editor]\nkennwort=kaputt\n") << false << true;
}

void TestPasswordRecord::adminInitPassword() {
    QFETCH(QByteArray, content);
    QFETCH(bool, created);
    QFETCH(bool, warns);
    if (adminProgram().isEmpty())
        QSKIP("pelunar-admin is not built");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (content == "teacher") {
        writePasswordRecord(dir.path(), QStringLiteral("Tafel 7b"));
    } else if (!content.isNull()) {
        QFile file(settingsFile(dir));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QByteArray before = fileContent(settingsFile(dir));

    // No standard input is needed; init-password never asks for a password.
    const AdminRun run = runAdmin(dir.path(), {QStringLiteral("init-password")});
    // The command exits with 0 in every row, even when it keeps a damaged file and warns about it.
    QCOMPARE(run.exitCode, 0);
    // The warning names the command that sets a new password; valid or newly created records
    // produce no such text.
    QCOMPARE(run.errors.contains(QStringLiteral("./pelunar-admin password")), warns);
    const QString record = loadPasswordRecord(dir.path());
    if (created) {
        // A created record uses the full default count, not the reduced count used elsewhere in
        // the tests.
        QCOMPARE(record.split(QLatin1Char('$')).value(1), QString::number(kPasswordIterations));
        QVERIFY(checkPassword(record, QStringLiteral("mirv")));
    } else {
        QCOMPARE(fileContent(settingsFile(dir)), before);
        // A kept file must not accept the starting password: a damaged record stays unusable, and
        // the teacher's record holds another password.
        QVERIFY(!checkPassword(record, QStringLiteral("mirv")));
    }
}

// The suite runs with a QCoreApplication and no GUI, and each private slot is run as a test.
QTEST_GUILESS_MAIN(TestPasswordRecord)
#include "test_kennwort.moc"
