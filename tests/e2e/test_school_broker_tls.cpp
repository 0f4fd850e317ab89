// The class lesson through a school's own broker with TLS, as the README tells a school to set it
// up: a mosquitto with a TLS listener on a free loopback port, a throwaway CA and server
// certificate, a password file and the README's ACL; teacher and pupil connect through
// pelunar.conf entries.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <thread>

#include "game/board_number.h"
#include "game/word_trie.h"
#include "lesson/local_broker.h"
#include "lesson/mqtt_lesson_network.h"
#include "state/clock.h"

using namespace lesson;

namespace {

constexpr quint32 kBoard = 48213;
const QString kRightPath = QStringLiteral("10 11 12 13 ");
const QString kTeacherPassword = QStringLiteral("lehrer-geheim");
const QString kPupilPassword = QStringLiteral("schueler-geheim");

QString wordOf(const QString& path) {
    const board::Letters letters = board_number::lettersOfBoard(Language::deutsch, kBoard);
    QString word;
    for (int cell : board::splitPath(path)) word.append(QLatin1Char(letters[std::size_t(cell)]));
    return word;
}

// Waits (bounded) until done() holds, looking every 20 ms.
template <typename F>
bool waitFor(F done, int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

QString findTool(const QString& name) {
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    return found;
}

// True when a TCP connection to the loopback port is taken.
bool takesConnections(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// Runs a program to its end (at most 30 s); its error output when it failed, else empty.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(findTool(program), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(3000);
        return program + QStringLiteral(" did not finish");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(": ") +
               QString::fromLocal8Bit(process.readAllStandardError());
    return {};
}

bool writeText(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// A throwaway certificate authority in folder/name.crt (key name.key); empty, else the error.
QString makeCa(const QString& folder, const QString& name) {
    return run("openssl",
               {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                "-nodes", "-days", "2", "-subj", "/CN=" + name, "-keyout",
                folder + "/" + name + ".key", "-out", folder + "/" + name + ".crt"});
}

// The README's configuration and ACL for a school's broker, from README.md.
struct ReadmeBrokerText {
    QString config;
    QString acl;
};
ReadmeBrokerText readmeBroker(QString& error) {
    QFile readme(QDir(qEnvironmentVariable("PELUNAR_SOURCE_DIR")).filePath("README.md"));
    if (!readme.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("README.md not found (PELUNAR_SOURCE_DIR)");
        return {};
    }
    const QString text = QString::fromUtf8(readme.readAll());
    // The block that starts with the configuration file's name, up to the block's end.
    static const QRegularExpression block(
        QStringLiteral("```\\n\\s*# /etc/mosquitto/conf.d/pelunar.conf\\n(.*?)```"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = block.match(text);
    if (!m.hasMatch()) {
        error = QStringLiteral("README.md has no school broker configuration");
        return {};
    }
    QStringList config, acl;
    QStringList* into = &config;
    for (QString line : m.captured(1).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QStringLiteral("# /etc/mosquitto/pelunar.acl"))) {
            into = &acl;
            continue;
        }
        *into << line;
    }
    return {config.join(QLatin1Char('\n')), acl.join(QLatin1Char('\n'))};
}

}  // namespace

class TestSchoolBrokerTls : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    // Guards against the TLS path of the school's broker not working at all: teacher and pupil
    // connect through pelunar.conf with tls and the CA file, and a word is judged.
    void tlsLessonPlaysAWord();
    // Guards against a connection that cannot be trusted or spoken going through, hanging, or
    // being explained as the wrong problem.
    void refusedConnectionsAreExplained_data();
    void refusedConnectionsAreExplained();

  private:
    // Writes a pelunar.conf for the broker; its path.
    QString conf(const QString& name, const QString& user, const QString& password, bool tls,
                 const QString& ca);

    QTemporaryDir m_dir;
    QProcess m_broker;
    int m_port = 0;
    std::shared_ptr<const SolverIndex> m_index;
};

void TestSchoolBrokerTls::initTestCase() {
    for (const char* tool : {"mosquitto", "mosquitto_passwd", "openssl"}) {
        if (findTool(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/setup.sh installs it)")
                                 .arg(QLatin1String(tool))));
    }
    QVERIFY(m_dir.isValid());
    const QString d = m_dir.path();
    // The school's CA, the broker's certificate for 127.0.0.1 signed by it, and a stranger's CA.
    QCOMPARE(makeCa(d, "schule-ca"), QString());
    QCOMPARE(makeCa(d, "fremde-ca"), QString());
    QCOMPARE(run("openssl", {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                             "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", d + "/server.key",
                             "-out", d + "/server.csr"}),
             QString());
    QVERIFY(writeText(d + "/server.ext", "subjectAltName=IP:127.0.0.1,DNS:localhost\n"));
    QCOMPARE(run("openssl", {"x509", "-req", "-in", d + "/server.csr", "-CA", d + "/schule-ca.crt",
                             "-CAkey", d + "/schule-ca.key", "-CAcreateserial", "-days", "2",
                             "-extfile", d + "/server.ext", "-out", d + "/server.crt"}),
             QString());
    QCOMPARE(
        run("mosquitto_passwd", {"-b", "-c", d + "/pelunar.passwd", "lehrer", kTeacherPassword}),
        QString());
    QCOMPARE(run("mosquitto_passwd", {"-b", d + "/pelunar.passwd", "schueler", kPupilPassword}),
             QString());

    // The README's configuration, with this test's port, files and folder.
    QString error;
    const ReadmeBrokerText readme = readmeBroker(error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    m_port = freePort(true);
    QVERIFY(m_port > 0);
    QString config = readme.config;
    config.replace(QStringLiteral("listener 8883"),
                   QStringLiteral("listener %1 127.0.0.1").arg(m_port));
    config.replace(QStringLiteral("/etc/mosquitto/certs/"), d + "/");
    config.replace(QStringLiteral("/etc/mosquitto/"), d + "/");
    QVERIFY2(config.contains(d + "/server.crt") && config.contains(d + "/pelunar.acl") &&
                 config.contains(QStringLiteral("allow_anonymous false")),
             qPrintable(config));
    QVERIFY(writeText(d + "/pelunar.acl", readme.acl + "\n"));
    // Started as root, mosquitto would drop to its own account, which cannot read this folder.
    if (::geteuid() == 0)
        config += QStringLiteral("\nuser root");
    QVERIFY(writeText(d + "/mosquitto.conf", config + "\n"));

    m_broker.setProcessChannelMode(QProcess::MergedChannels);
    m_broker.start(findTool("mosquitto"), {"-c", d + "/mosquitto.conf"});
    QVERIFY(m_broker.waitForStarted(5000));
    // Bounded: until the port takes connections, at most 10 s.
    const bool listening = waitFor([this] { return takesConnections(m_port); }, 10000);
    QVERIFY2(listening && m_broker.state() == QProcess::Running,
             qPrintable(QString::fromLocal8Bit(m_broker.readAll()) + "\n" + config));

    SolverIndex::Builder builder;
    builder.add(wordOf(kRightPath).toStdString());
    m_index = std::make_shared<const SolverIndex>(builder.finish());
}

void TestSchoolBrokerTls::cleanupTestCase() {
    if (m_broker.state() != QProcess::NotRunning) {
        m_broker.terminate();
        if (!m_broker.waitForFinished(5000)) {
            m_broker.kill();
            m_broker.waitForFinished(3000);
        }
    }
}

QString TestSchoolBrokerTls::conf(const QString& name, const QString& user, const QString& password,
                                  bool tls, const QString& ca) {
    const QString path = m_dir.filePath(name);
    QString text = QStringLiteral("[Klassenspiel]\nhost=127.0.0.1\nport=%1\ntls=%2\n")
                       .arg(m_port)
                       .arg(tls ? QStringLiteral("true") : QStringLiteral("false"));
    if (!ca.isEmpty())
        text += QStringLiteral("ca=%1\n").arg(m_dir.filePath(ca));
    text += QStringLiteral("user=%1\npassword=%2\n").arg(user, password);
    writeText(path, text);
    return path;
}

void TestSchoolBrokerTls::tlsLessonPlaysAWord() {
    SystemClock clock;
    MqttLessonNetwork teacherNet(
        conf("lehrer.conf", "lehrer", kTeacherPassword, true, "schule-ca.crt"),
        m_dir.filePath("ergebnisse.sqlite"));
    MqttLessonNetwork pupilNet(
        conf("schueler.conf", "schueler", kPupilPassword, true, "schule-ca.crt"), QString(),
        m_dir.filePath("token"));
    QVERIFY(teacherNet.readiness().schoolBroker);

    LessonSettings settings;
    settings.seconds = 60;
    settings.rounds = 1;
    settings.firstBoard = kBoard;
    std::unique_ptr<LedLesson> led;
    const data::Status opened = teacherNet.lead(settings, m_index, clock, led);
    QVERIFY2(opened, qPrintable(opened.error()));
    QVERIFY(led->joinAddress().isEmpty());  // the pupils' games know the school's broker
    LessonHost& host = led->host();

    std::unique_ptr<JoinedLesson> joined;
    const data::Status in =
        pupilNet.join(host.code(), QString(), QStringLiteral("Anna"), clock, joined);
    QVERIFY2(in, qPrintable(in.error()));
    LessonClient& pupil = joined->client();
    QVERIFY(waitFor([&] { return pupil.view().welcomed && host.pupils().size() == 1; }, 10000));

    QVERIFY(host.startTurn());
    QVERIFY(waitFor([&] { return pupil.view().phase == QStringLiteral("playing"); }, 10000));
    QCOMPARE(pupil.view().boardNumber, kBoard);
    QVERIFY(pupil.submit(kRightPath));
    QVERIFY(waitFor([&] { return !pupil.verdicts().empty(); }, 10000));
    const Verdict verdict = pupil.verdicts().front();
    QCOMPARE(verdict.outcome, QStringLiteral("right"));
    QCOMPARE(verdict.word, wordOf(kRightPath));
    QCOMPARE(host.ranking(1).front().points, verdict.points);
    QVERIFY(verdict.points > 0);
}

void TestSchoolBrokerTls::refusedConnectionsAreExplained_data() {
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("ca");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("explained");  // texts the German explanation holds
    QTest::newRow("a stranger's CA")
        << true << "fremde-ca.crt" << kPupilPassword
        << QStringList{"verschlüsselte Verbindung", "CA-Datei", "127.0.0.1:"};
    QTest::newRow("tls off against the TLS listener")
        << false << "" << kPupilPassword << QStringList{"tls=true", "127.0.0.1:"};
    QTest::newRow("wrong password") << true << "schule-ca.crt"
                                    << "falsch" << QStringList{"abgelehnt", "127.0.0.1:"};
}

void TestSchoolBrokerTls::refusedConnectionsAreExplained() {
    QFETCH(bool, tls);
    QFETCH(QString, ca);
    QFETCH(QString, password);
    QFETCH(QStringList, explained);
    SystemClock clock;
    LessonSettings settings;
    settings.rounds = 1;
    // Both sides: the teacher's lead and the pupil's join.
    MqttLessonNetwork teacherNet(conf("lehrer-x.conf", "lehrer", password, tls, ca),
                                 m_dir.filePath("ergebnisse-x.sqlite"));
    std::unique_ptr<LedLesson> led;
    const data::Status opened = teacherNet.lead(settings, m_index, clock, led);
    QVERIFY(!opened);
    MqttLessonNetwork pupilNet(conf("schueler-x.conf", "schueler", password, tls, ca), QString(),
                               m_dir.filePath("token-x"));
    std::unique_ptr<JoinedLesson> joined;
    const data::Status in =
        pupilNet.join(QStringLiteral("123456"), QString(), QStringLiteral("Anna"), clock, joined);
    QVERIFY(!in);
    QVERIFY(!joined);
    for (const QString& error : {opened.error(), in.error()}) {
        for (const QString& text : explained) QVERIFY2(error.contains(text), qPrintable(error));
    }
    QCOMPARE(m_broker.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestSchoolBrokerTls)
#include "test_school_broker_tls.moc"
