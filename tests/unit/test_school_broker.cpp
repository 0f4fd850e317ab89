// The school's broker as /etc/pelunar/pelunar.conf names it.
#include <QTemporaryDir>
#include <QtTest>

#include "lesson/broker_address.h"
#include "lesson/lesson_readiness.h"

using lesson::readSchoolBroker;
using lesson::SchoolBroker;

// Each slot writes any file it needs into its own temporary folder, so no case reads the machine's
// real configuration; each data slot feeds its rows, one at a time, to the slot of the same name
// without "_data".
class TestSchoolBroker : public QObject {
    Q_OBJECT
  private slots:
    // Guards against a wrong port, TLS switch or login being taken from the file, and against
    // a broken entry being used half-read.
    void entries_data();
    void entries();
    // A configuration file that does not exist is the normal case of a teacher using their own
    // broker, so it must read as not configured with no explanation, unlike a broken entry.
    void missingFileMeansOwnBroker();
    // Guards against the menu offering to lead a lesson that cannot start, hiding a broken
    // school entry behind a working mosquitto, or telling a teacher to install mosquitto when
    // the school's broker is there.
    void readiness_data();
    void readiness();
    // Guards against a pupil's typed address being split wrongly (an IPv6 address, a missing or
    // impossible port) and connecting somewhere else than the projector says.
    void typedAddress_data();
    void typedAddress();
};

// Only a non-empty host in the [Klassenspiel] section counts as configured; an empty host reads
// like no section at all, with no problem reported. Without a port the rows expect 1883, or 8883
// once tls is on; "true" and "ja" turn tls on, "off" leaves it off.
void TestSchoolBroker::entries_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("problem");
    QTest::newRow("no section") << "[Klasse]\nOrdner=/srv/klasse\n"
                                << false << "" << 0 << false << "" << false;
    QTest::newRow("empty host") << "[Klassenspiel]\nhost=\nport=1883\n"
                                << false << "" << 0 << false << "" << false;
    QTest::newRow("host only") << "[Klassenspiel]\nhost=mqtt.schule\n"
                               << true << "mqtt.schule" << 1883 << false << "" << false;
    QTest::newRow("tls default port") << "[Klassenspiel]\nhost=mqtt.schule\ntls=true\n"
                                      << true << "mqtt.schule" << 8883 << true << "" << false;
    QTest::newRow("tls ja") << "[Klassenspiel]\nhost=h\ntls=ja\nport=9000\n"
                            << true << "h" << 9000 << true << "" << false;
    QTest::newRow("tls off") << "[Klassenspiel]\nhost=h\ntls=off\n"
                             << true << "h" << 1883 << false << "" << false;
    QTest::newRow("login") << "[Klassenspiel]\nhost=h\nuser=schueler\npassword=geheim\n"
                           << true << "h" << 1883 << false << "schueler" << false;
    // On a port that is not a number, a port above 65535 or an unreadable ca file the entry is
    // both not configured and explained, so a broken entry is never used half-read.
    QTest::newRow("port not a number") << "[Klassenspiel]\nhost=h\nport=abc\n"
                                       << false << "" << 0 << false << "" << true;
    QTest::newRow("port too large") << "[Klassenspiel]\nhost=h\nport=70000\n"
                                    << false << "" << 0 << false << "" << true;
    QTest::newRow("unreadable ca") << "[Klassenspiel]\nhost=h\ntls=true\nca=/no/such/ca.pem\n"
                                   << false << "" << 0 << false << "" << true;
}

void TestSchoolBroker::entries() {
    QFETCH(QString, text);
    QFETCH(bool, configured);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, tls);
    QFETCH(QString, user);
    QFETCH(bool, problem);
    // The folder and the file in it live until the slot ends, so the file is still there when it
    // is read.
    QTemporaryDir dir;
    const QString path = dir.filePath("pelunar.conf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closing flushes the written text to disk before readSchoolBroker opens the same path.
    file.close();
    SchoolBroker broker;
    QString why;
    QCOMPARE(readSchoolBroker(path, broker, why), configured);
    // A non-empty reason must appear exactly on the rows marked as a problem, and never for a
    // section that is merely absent.
    QCOMPARE(!why.isEmpty(), problem);
    // A failed read promises nothing about broker, so its fields are compared only when
    // configured; the password line only has to be accepted and is not compared.
    if (configured) {
        QCOMPARE(broker.address.host, host);
        QCOMPARE(broker.address.port, port);
        QCOMPARE(broker.address.tls, tls);
        QCOMPARE(broker.address.user, user);
    }
}

void TestSchoolBroker::missingFileMeansOwnBroker() {
    SchoolBroker broker;
    QString why;
    QVERIFY(!readSchoolBroker("/no/such/pelunar.conf", broker, why));
    QVERIFY(why.isEmpty());
}

void TestSchoolBroker::readiness_data() {
    // An empty conf means no file is written at all, so the path names a file that does not exist.
    QTest::addColumn<QString>("conf");  // empty: no configuration file
    QTest::addColumn<QString>("mosquitto");
    QTest::addColumn<bool>("canLead");
    QTest::addColumn<bool>("school");
    QTest::addColumn<QStringList>("explained");  // texts the explanation must hold
    const QString good = "[Klassenspiel]\nhost=mqtt.schule\n";
    const QString broken = "[Klassenspiel]\nhost=h\nport=abc\n";
    const QString prog = "/usr/sbin/mosquitto";
    // For example, the first row has no file but mosquitto is installed, so the lesson can be led
    // on the teacher's own broker and there is nothing to explain. The second row can be led
    // through the school's broker even with no mosquitto.
    QTest::newRow("own broker") << "" << prog << true << false << QStringList{};
    QTest::newRow("school broker, no mosquitto") << good << "" << true << true << QStringList{};
    QTest::newRow("nothing") << "" << "" << false << false
                             << QStringList{"mosquitto", "sudo apt install mosquitto"};
    // A broken entry never counts as the school's broker; with mosquitto it still leads on the own
    // broker but explains the entry, without mosquitto it also gives the install command.
    QTest::newRow("broken entry, mosquitto")
        << broken << prog << true << false << QStringList{"Server der Schule", "Port"};
    QTest::newRow("broken entry, no mosquitto")
        << broken << "" << false << false
        << QStringList{"Server der Schule", "sudo apt install mosquitto"};
}

void TestSchoolBroker::readiness() {
    QFETCH(QString, conf);
    QFETCH(QString, mosquitto);
    QFETCH(bool, canLead);
    QFETCH(bool, school);
    QFETCH(QStringList, explained);
    QTemporaryDir dir;
    const QString path = dir.filePath("pelunar.conf");
    if (!conf.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(conf.toUtf8());
    }
    const lesson::LessonReadiness r = lesson::lessonReadiness(mosquitto, path);
    QCOMPARE(r.canLead, canLead);
    QCOMPARE(r.schoolBroker, school);
    // Every row expects canJoin, whatever the state of both brokers.
    QVERIFY(r.canJoin);
    // The explanation is empty exactly when no texts are listed; on a failed check the whole
    // explanation is printed.
    QCOMPARE(r.explanation.isEmpty(), explained.isEmpty());
    for (const QString& text : explained)
        QVERIFY2(r.explanation.contains(text), qPrintable(r.explanation));
}

void TestSchoolBroker::typedAddress_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // Spaces around the text are dropped, IPv6 brackets are taken off the host, and only ports 1
    // to 65535 are accepted.
    QTest::newRow("name") << " raum12:40231 " << true << "raum12" << 40231;
    QTest::newRow("ipv4") << "10.0.0.5:1883" << true << "10.0.0.5" << 1883;
    QTest::newRow("ipv6") << "[fd00::5]:40231" << true << "fd00::5" << 40231;
    // Without brackets the colons of an IPv6 address cannot be told from the port's colon, so the
    // text is refused.
    QTest::newRow("ipv6 without brackets") << "fd00::5:40231" << false << "" << 0;
    QTest::newRow("no port") << "raum12" << false << "" << 0;
    QTest::newRow("empty port") << "raum12:" << false << "" << 0;
    QTest::newRow("port zero") << "raum12:0" << false << "" << 0;
    QTest::newRow("port too large") << "raum12:65536" << false << "" << 0;
    QTest::newRow("no name") << ":1883" << false << "" << 0;
    QTest::newRow("space in name") << "raum 12:1883" << false << "" << 0;
    QTest::newRow("empty") << "" << false << "" << 0;
}

void TestSchoolBroker::typedAddress() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, host);
    QFETCH(int, port);
    // The output is preset so that a refused text can be shown to leave the host untouched.
    QString gotHost = QStringLiteral("unchanged");
    int gotPort = -1;
    QString problem;
    QCOMPARE(lesson::readHostAddress(text, gotHost, gotPort, problem), ok);
    // A problem text is given exactly when the address is refused.
    QCOMPARE(problem.isEmpty(), ok);
    if (ok) {
        QCOMPARE(gotHost, host);
        QCOMPARE(gotPort, port);
    } else {
        QCOMPARE(gotHost, QStringLiteral("unchanged"));
    }
}

// Runs the slots with a core application only, with no windows needed.
QTEST_GUILESS_MAIN(TestSchoolBroker)
#include "test_school_broker.moc"
