// The class lesson over a real mosquitto started on a free loopback port: outside clients,
// lost connections, a killed host, what a pupil cannot do, and a missing mosquitto.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

#include "game/board_number.h"
#include "game/word_trie.h"
#include "lesson/hosted_lesson.h"
#include "lesson/lesson_client.h"
#include "lesson/local_broker.h"
#include "lesson/mqtt_transport.h"
#include "lesson/protocol.h"
#include "state/clock.h"
#include "support/admin_program.h"
#include "support/fixture_data.h"

using namespace lesson;

namespace {

// The board every lesson here plays: hosts are started with it, wordOf reads its letters, and the
// outside client compares it with the state's board_number.
constexpr quint32 kBoard = 48213;
// Each path is a list of cell numbers, each followed by a space, as board::splitPath reads them;
// each path gives one fixture word. The path "51 53 " used later is not among them, so the host
// judges it wrong.
const QStringList kPaths{"11 12 13 ", "21 22 23 ", "31 32 33 34 ", "41 42 43 ", "61 62 63 "};

// Reads the deutsch letters of kBoard once, in a function-local static, then appends the letter at
// each cell of the path; the cell number is the index into the letters. For example, "11 12 13 "
// gives letters[11], letters[12] and letters[13].
QString wordOf(const QString& path) {
    static const board::Letters letters = board_number::lettersOfBoard(Language::deutsch, kBoard);
    QString word;
    for (int cell : board::splitPath(path)) word.append(QLatin1Char(letters[std::size_t(cell)]));
    return word;
}

// The sort and removeDuplicates shrink the list if two paths spell the same word; initTestCase
// compares its size with kPaths to catch that.
QStringList fixtureWords() {
    QStringList words;
    for (const QString& p : kPaths) words << wordOf(p);
    words.sort();
    words.removeDuplicates();
    return words;
}

// The in-process hosts use this solver index: each fixture word is added to the builder, finish()
// freezes it, and it is shared read-only.
std::shared_ptr<const SolverIndex> fixtureIndex() {
    SolverIndex::Builder builder;
    for (const QString& w : fixtureWords()) builder.add(w.toStdString());
    return std::make_shared<const SolverIndex>(builder.finish());
}

// Waits (bounded) until done() holds, looking every 20 ms.
template <typename F>
bool waitFor(F done, int ms) {
    // With ms = 5000 the loop checks 250 times, at 0, 20, …, 4980 ms.
    for (int waited = 0; waited < ms; waited += 20) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last check after the final sleep, so a condition that came true during it still counts.
    return done();
}

// A TCP relay on a loopback port in front of the broker that can cut the network: cut() closes
// every connection and refuses new ones until restore().
class Relay {
  public:
    // Binds to loopback with port 0, because a{} zeroes sin_port, so the system picks a free port.
    explicit Relay(int target) : m_target(target) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        // SO_REUSEADDR lets the address be bound again while old connections on it are still in
        // TIME_WAIT.
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        // getsockname reads back the port the system chose; pupils connect here instead of to the
        // broker's port.
        m_port = ntohs(a.sin_port);
        ::listen(m_listen, 16);
        // The thread starts last, because run() reads m_listen, m_target and m_stop, which must be
        // set first.
        m_thread = std::thread([this] { run(); });
    }
    // Joins the thread before closeAll, so the descriptors are never closed while the relay thread
    // still polls or reads them. Until that join, m_pairs is touched only by the relay thread.
    ~Relay() {
        m_stop = true;
        m_thread.join();
        closeAll();
        ::close(m_listen);
    }
    int port() const { return m_port; }
    // Only sets a flag; the relay thread closes the pairs on its next pass, which comes within
    // about the 50 ms poll timeout.
    void cut() { m_cut = true; }
    void restore() { m_cut = false; }

  private:
    // Closing both ends of each pair means the pupil and the broker each see their connection
    // drop.
    void closeAll() {
        for (auto [a, b] : m_pairs) {
            ::close(a);
            ::close(b);
        }
        m_pairs.clear();
    }
    // Each pass rebuilds the poll set. The listening socket is at index 0, and pair k's client and
    // broker sides are at 1+2k and 2+2k. That is why the forwarding loop below indexes fds this
    // way.
    void run() {
        char buffer[65536];
        while (!m_stop) {
            // While cut, every pair is closed on every pass, so nothing survives between cut() and
            // restore().
            if (m_cut)
                closeAll();
            // Entries are built from m_pairs before any accept, so a pair added later in this pass
            // has no poll entry yet.
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            for (auto [a, b] : m_pairs) {
                fds.push_back({a, POLLIN, 0});
                fds.push_back({b, POLLIN, 0});
            }
            // The 50 ms timeout brings the loop back to m_stop and m_cut even when no traffic
            // flows. A timeout or poll error just starts the next pass.
            if (::poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                // A connection accepted while cut is closed at once, so the pupil's connection
                // attempt fails until restore().
                const int client = ::accept(m_listen, nullptr, nullptr);
                if (client >= 0 && m_cut) {
                    ::close(client);
                } else if (client >= 0) {
                    // Each accepted pupil connection gets its own blocking connection to the
                    // broker's port on loopback. If that fails, both sockets are closed and
                    // nothing is forwarded.
                    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
                    sockaddr_in a{};
                    a.sin_family = AF_INET;
                    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    a.sin_port = htons(quint16(m_target));
                    if (::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                        m_pairs.push_back({client, server});
                    } else {
                        ::close(client);
                        ::close(server);
                    }
                }
            }
            std::vector<std::size_t> dead;
            // The second bound stops at pairs that have no poll entry. For example, with two
            // polled pairs fds has 5 entries; for a third pair added this pass, k = 2 gives 1+4+1
            // = 6, which is not below 5, so the loop ends.
            for (std::size_t k = 0; k < m_pairs.size() && 1 + 2 * k + 1 < fds.size(); ++k) {
                for (int side = 0; side < 2; ++side) {
                    // POLLHUP and POLLERR also lead to a read, which then returns 0 or an error
                    // and marks the pair dead.
                    if (!(fds[1 + 2 * k + side].revents & (POLLIN | POLLHUP | POLLERR)))
                        continue;
                    const int from = side == 0 ? m_pairs[k].first : m_pairs[k].second;
                    const int to = side == 0 ? m_pairs[k].second : m_pairs[k].first;
                    // One read of at most 64 KiB per ready side per pass. End of stream, a read
                    // error or a short write ends the whole pair, in both directions.
                    const ssize_t n = ::read(from, buffer, sizeof buffer);
                    if (n <= 0 || ::write(to, buffer, std::size_t(n)) != n) {
                        dead.push_back(k);
                        // The break records pair k at most once, even when both sides failed.
                        break;
                    }
                }
            }
            // dead is in ascending order because k only grows, so erasing from the back keeps the
            // remaining indices valid.
            for (auto it = dead.rbegin(); it != dead.rend(); ++it) {
                ::close(m_pairs[*it].first);
                ::close(m_pairs[*it].second);
                m_pairs.erase(m_pairs.begin() + std::ptrdiff_t(*it));
            }
        }
    }
    // This is the broker's port on loopback; every accepted pupil connection is forwarded there.
    int m_target;
    int m_listen = -1;
    int m_port = 0;
    // m_stop and m_cut are atomic because the test thread sets them while the relay thread reads
    // them.
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_cut{false};
    // Each entry holds the pupil-side and broker-side descriptors of one forwarded connection.
    // Only the relay thread touches this vector until the destructor has joined it.
    std::vector<std::pair<int, int>> m_pairs;
    std::thread m_thread;
};

// A pupil's computer in this process: the real client over the real transport.
struct Pupil {
    // Each pupil gets a fresh token. A restarted game can copy the old token in before start(), as
    // benAgain does.
    QString token = newToken();
    std::unique_ptr<MqttTransport> transport;
    std::unique_ptr<LessonClient> client;

    // The transport's client id is derived from the token. The client is created and attached
    // before transport->start(). The bool result and the error text are what the tests check, for
    // example that a wrong password gives an error naming "Code".
    bool start(const BrokerAddress& address, const QString& code, const QString& name, Clock& clock,
               QString& error) {
        transport = std::make_unique<MqttTransport>(address, clientIdForToken(token), 2);
        client = std::make_unique<LessonClient>(*transport, clock, code, name, token);
        client->attach();
        return transport->start(error);
    }
};

struct Run {
    // Stays -1 when the process did not exit normally, for example after the kill on timeout.
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to timeoutMs. On timeout it kills the process and waits up to 3 s more. Output is read
// only after the process stopped, so out and err hold everything it wrote.
Run runProcess(const QString& program, const QStringList& args, int timeoutMs = 20000) {
    QProcess process;
    process.start(program, args);
    Run run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(3000);
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// An empty result means the tool is not on the PATH; initTestCase skips on that.
QString findTool(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

// pelunar-admin lesson-host as its own process in a data folder holding the fixture dictionary.
struct HostProcess {
    // The host's output gathers in out: start() reads it for the code and port, and finish()
    // appends the rest. Failure messages print it.
    QProcess process;
    QString code;
    int port = 0;
    QString out;

    // The working directory and PELUNAR_DATA both point at the folder where writeDictionary put
    // the fixture words. runtime is remembered for the destructor's clean-up.
    bool start(const QString& folder, const QStringList& extra) {
        process.setWorkingDirectory(folder);
        runtime = folder + "/runtime";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PELUNAR_DATA", folder);
        process.setProcessEnvironment(env);
        // The --loopback, --board and --runtime arguments are fixed here; extra adds each case's
        // own timing and output arguments.
        process.start(adminProgram(),
                      QStringList{"lesson-host", "--loopback", "--board", QString::number(kBoard),
                                  "--runtime", folder + "/runtime"} +
                          extra);
        if (!process.waitForStarted(5000))
            return false;
        // The first lines name code and port.
        for (int k = 0; k < 200 && port == 0; ++k) {
            // Polls for up to 200 × 100 ms, about 20 s. The patterns are matched against all
            // output read so far, so a line split across two reads still matches.
            process.waitForReadyRead(100);
            out += QString::fromUtf8(process.readAllStandardOutput());
            const QRegularExpressionMatch c = QRegularExpression("code: (\\d+)").match(out);
            const QRegularExpressionMatch p = QRegularExpression("port: (\\d+)").match(out);
            if (c.hasMatch() && p.hasMatch()) {
                code = c.captured(1);
                port = p.captured(1).toInt();
            }
        }
        // Returns false when the port never appeared, for example when the host exited early; out
        // then holds what it printed.
        return port != 0;
    }
    QString runtime;
    // Waits up to ms for the process to end, then returns all of its output, including the startup
    // lines that start() already read.
    QString finish(int ms) {
        process.waitForFinished(ms);
        out += QString::fromUtf8(process.readAllStandardOutput());
        return out;
    }
    // Kills a host that is still running. Then stopLeftover clears the broker that host left in
    // runtime, unless keepBroker is set.
    ~HostProcess() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
        // A test that failed half-way leaves no broker behind.
        if (!keepBroker)
            LocalBroker::stopLeftover(runtime);
    }
    // killedHostLosesNothing sets this so the broker must end without help; the check would mean
    // nothing if the destructor stopped it.
    bool keepBroker = false;
};

// Each non-empty line is parsed on its own. Lines that are not JSON objects, such as plain text,
// are dropped.
QList<QJsonObject> objects(const QString& lines) {
    QList<QJsonObject> list;
    for (const QString& line : lines.split('\n', Qt::SkipEmptyParts)) {
        const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8());
        if (doc.isObject())
            list << doc.object();
    }
    return list;
}

}  // namespace

class TestLessonBroker : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    // Guards against the protocol document and the host parting ways: an outside MQTT client
    // joins and plays with mosquitto_pub and mosquitto_sub alone.
    void outsideClientPlaysByTheDocument();
    // Guards against a pupil doing what the broker's ACL or the host must refuse.
    void whatAPupilCannotDo();
    // Guards against lost words or double counts when a pupil's network drops for 30 s, when
    // a late word arrives within the grace, and when the pupil's game is thrown away and
    // started again.
    void outageLateWordAndRestart();
    // Guards against a killed host losing accepted words, and a killed host's broker staying
    // behind.
    void killedHostLosesNothing();
    // Guards against a killed and restarted pupil's game joining as someone new.
    void killedPupilRejoinsByToken();
    // Guards against a missing mosquitto program giving a failed start without a message that
    // names it.
    void missingMosquittoIsExplained();
    // Guards against a pupil's client going away while the transport's thread still runs its
    // handler (a crash at the end of a game): taking the handlers off waits for that handler.
    void clearingHandlersWaitsForARunningOne();
    // Guards against the clean-up of a leftover broker killing some other process whose number
    // a stale or forged marker names.
    void leftoverMarkerNeverKillsAStranger();

  private:
    // Set by initTestCase; when it is empty, the whole class is skipped.
    QString m_mosquitto;
};

// Skips every case when the broker or the command-line clients are missing. It also checks that
// the five paths give five distinct words.
void TestLessonBroker::initTestCase() {
    m_mosquitto = LocalBroker::findMosquitto();
    if (m_mosquitto.isEmpty() || findTool("mosquitto_pub").isEmpty())
        QSKIP("mosquitto and mosquitto-clients are not installed (scripts/setup.sh installs them)");
    QVERIFY(fixtureWords().size() == kPaths.size());
}

void TestLessonBroker::outsideClientPlaysByTheDocument() {
    if (adminProgram().isEmpty())
        QSKIP("pelunar-admin is not built");
    QTemporaryDir dir;
    writeDictionary(dir.path(), "deutsch", fixtureWords());
    HostProcess host;
    QVERIFY2(host.start(dir.path(),
                        {"--seconds", "8", "--grace", "2", "--rounds", "1", "--start-after", "1",
                         "--results", dir.filePath("r.sqlite"), "--csv", dir.filePath("r.csv")}),
             qPrintable(host.out + host.process.readAllStandardError()));
    // The code is the broker password for the "schueler" user and also part of every topic.
    const QString code = host.code;
    const QString port = QString::number(host.port);
    // A fixed 32-hex-digit token. The id is built by hand: "p" followed by the first 24 hex digits
    // of the token's SHA-256.
    const QString token = "0123456789abcdef0123456789abcdef";
    const QString id =
        "p" + QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    // Reading with the pupil's id in a persistent session, writing with a second connection.
    const QStringList b{"-h", "127.0.0.1", "-p", port, "-u", "schueler", "-P",
                        code, "-q",        "1",  "-c", "-i", id};
    // The writer has its own id, id + "-w", and publishes on the in topic named after that id.
    const QStringList w{"-h", "127.0.0.1", "-p", port, "-u", "schueler",
                        "-P", code,        "-q", "1",  "-i", id + "-w"};
    const QString base = "pelunar/v1/" + code + "/";
    // 1. the session, 2. join, 3. the board.
    runProcess("mosquitto_sub", b + QStringList{"-t", base + "out/" + id, "-W", "1"});
    QCOMPARE(
        runProcess("mosquitto_pub",
                   w + QStringList{"-t", base + "in/" + id + "-w", "-m",
                                   "{\"v\":1,\"type\":\"join\",\"name\":\"Anna\",\"token\":\"" +
                                       token + "\"}"})
            .exitCode,
        0);
    QJsonObject state;
    // Each attempt is a new subscriber that takes one message (-C 1) from the state topic within 2
    // s. Attempts repeat until the phase reads playing or 8 s pass.
    QVERIFY(waitFor(
        [&] {
            const Run r =
                runProcess("mosquitto_sub", {"-h", "127.0.0.1", "-p", port, "-u", "schueler", "-P",
                                             code, "-t", base + "state", "-C", "1", "-W", "2"});
            const auto list = objects(r.out);
            if (!list.isEmpty())
                state = list.front();
            return state.value("phase").toString() == "playing";
        },
        8000));
    // A board has 90 letters, the same count the forged state uses later.
    QCOMPARE(state.value("letters").toString().size(), 90);
    QCOMPARE(state.value("board_number").toInt(), int(kBoard));
    // 4. Two words, one of them twice.
    const auto submit = [&](int seq, const QString& path) {
        return runProcess("mosquitto_pub",
                          w + QStringList{"-t", base + "in/" + id + "-w", "-m",
                                          QString("{\"v\":1,\"type\":\"submit\",\"round\":1,"
                                                  "\"seq\":%1,\"path\":\"%2\"}")
                                              .arg(seq)
                                              .arg(path)})
            .exitCode;
    };
    // Seq 1 is sent twice with the same path; both copies get a "right" verdict. The host reports
    // "repeats 1" and Anna still scores only 20, so the repeat adds no points.
    QCOMPARE(submit(0, kPaths[0]), 0);
    QCOMPARE(submit(1, kPaths[1]), 0);
    QCOMPARE(submit(1, kPaths[1]), 0);
    QCOMPARE(submit(2, "51 53 "), 0);
    // 5. The answers the broker kept for the session.
    QList<QJsonObject> answers;
    // Each attempt reconnects with the persistent session for one second and appends whatever was
    // queued. answers grows across attempts until four verdicts have arrived.
    QVERIFY(waitFor(
        [&] {
            answers += objects(
                runProcess("mosquitto_sub", b + QStringList{"-t", base + "out/" + id, "-W", "1"})
                    .out);
            return std::count_if(answers.begin(), answers.end(), [](const QJsonObject& o) {
                       return o.value("type") == "verdict";
                   }) >= 4;
        },
        6000));
    // The welcome comes before any verdict and carries the name sent with join.
    QCOMPARE(answers.front().value("type").toString(), QStringLiteral("welcome"));
    QCOMPARE(answers.front().value("name").toString(), QStringLiteral("Anna"));
    QStringList outcomes;
    for (const QJsonObject& o : answers)
        if (o.value("type") == "verdict")
            outcomes << QString::number(o.value("seq").toInt()) + ":" +
                            o.value("outcome").toString();
    QCOMPARE(outcomes, (QStringList{"0:right", "1:right", "1:right", "2:wrong"}));
    // The lesson ends by itself; the ranking equals the recount and the export has the words.
    const QString out = host.finish(20000);
    QVERIFY2(out.contains("rank: 1\t20\tAnna"), qPrintable(out));
    QVERIFY2(out.contains("recount: equal"), qPrintable(out));
    QVERIFY2(out.contains("repeats 1"), qPrintable(out));
    QCOMPARE(host.process.exitCode(), 0);
    QFile csv(dir.filePath("r.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    // The CSV row is separated by semicolons: quoted name, points, word count, and the quoted
    // words in submission order, joined by spaces.
    QVERIFY2(text.contains("\"Anna\";20;2;\"" + wordOf(kPaths[0]) + " " + wordOf(kPaths[1]) + "\""),
             qPrintable(text));
}

void TestLessonBroker::whatAPupilCannotDo() {
    QTemporaryDir dir;
    SystemClock clock;
    // This host runs in this process, so the case reads its stats and ranking directly.
    HostedLesson hosted;
    HostedLesson::Options options;
    options.settings.firstBoard = kBoard;
    options.settings.seconds = 6;
    options.settings.graceMs = 1000;
    // A rate of 10 per second with a burst of 20 is what Ben's flood of 300 submissions has to
    // exceed.
    options.settings.ratePerSecond = 10;
    options.settings.burst = 20;
    options.loopbackOnly = true;
    options.runtimeFolder = dir.filePath("runtime");
    options.resultsFile = dir.filePath("r.sqlite");
    const data::Status started = hosted.start(options, fixtureIndex(), clock);
    QVERIFY2(started, qPrintable(started.error()));
    const BrokerAddress address = hosted.pupilAddress();
    QCOMPARE(address.host, QStringLiteral("127.0.0.1"));

    // Without the code there is no way in.
    {
        // A wrong password fails, and the error names the code.
        BrokerAddress wrong = address;
        wrong.password = "000000";
        Pupil stranger;
        QString error;
        QVERIFY(!stranger.start(wrong, hosted.code(), "Fremd", clock, error));
        QVERIFY2(error.contains("Code"), qPrintable(error));
        // An anonymous connection, with no user and no password, fails too.
        BrokerAddress anonymous = address;
        anonymous.user.clear();
        anonymous.password.clear();
        Pupil nobody;
        QVERIFY(!nobody.start(anonymous, hosted.code(), "Niemand", clock, error));
    }
    Pupil anna, ben;
    QString error;
    QVERIFY2(anna.start(address, hosted.code(), "Anna", clock, error), qPrintable(error));
    QVERIFY2(ben.start(address, hosted.code(), "Ben", clock, error), qPrintable(error));
    QVERIFY(
        waitFor([&] { return anna.client->view().welcomed && ben.client->view().welcomed; }, 5000));

    // Ben's raw connection: it reads whatever it may and tries to write where it must not.
    const Topics topics{hosted.code()};
    const QString benId = clientIdForToken(ben.token);
    MqttTransport spy(address, benId + "x", 2);
    std::mutex seenMutex;
    QStringList seen;
    spy.addSubscription(topics.base() + "#");
    spy.setHandlers({[&](const QString& topic, const QByteArray& payload) {
                         std::lock_guard lock(seenMutex);
                         seen << topic + " " + QString::fromUtf8(payload);
                     },
                     {},
                     {}});
    QVERIFY2(spy.start(error), qPrintable(error));

    QVERIFY(hosted.host().startTurn());
    QVERIFY(waitFor([&] { return anna.client->view().phase == "playing"; }, 5000));
    // Anna's only word that counts. Her ranking of 10 later shows that the forged submission below
    // added nothing.
    QVERIFY(anna.client->submit(kPaths[2]));
    QVERIFY(waitFor([&] { return anna.client->pending() == 0; }, 5000));
    const QString annaTopic = topics.in(clientIdForToken(anna.token));
    // Submit for Anna, on Anna's topic.
    spy.publish(annaTopic,
                encode({{"type", "submit"}, {"round", 1}, {"seq", 50}, {"path", kPaths[0]}}));
    // Change the board, the time or the ranking.
    const QByteArray fake = encode({{"type", "state"},
                                    {"phase", "playing"},
                                    {"seconds", 999},
                                    {"letters", QString(90, 'E')},
                                    {"ranking", QJsonArray{}}});
    // The forged state and results are retained. The loop at the end checks that no delivered
    // message carries their 999 seconds or 90 E's.
    spy.publish(topics.state(), fake, true);
    spy.publish(topics.results(), encode({{"type", "results"}, {"lesson", QJsonArray{}}}), true);
    // An oversized message, then a flood from Ben's own connection far beyond the rate.
    ben.transport->publish(topics.in(benId), QByteArray(100000, 'x'));
    // 300 wrong submissions, far beyond the burst. Waiting until flood reaches 200 shows most of
    // them were refused.
    for (int k = 0; k < 300; ++k)
        ben.transport->publish(
            topics.in(benId),
            encode({{"type", "submit"}, {"round", 1}, {"seq", 1000 + k}, {"path", "51 53 "}}));
    QVERIFY(waitFor([&] { return hosted.host().stats().flood >= 200; }, 10000));
    // The turn ends; a word after the end and the grace is late.
    QVERIFY(waitFor(
        [&] {
            hosted.host().tick();
            return hosted.host().phase() == Phase::Finished;
        },
        15000));
    // One raw submission after the end is counted as late. The client's own submit() refuses after
    // the finish, so late stays at exactly 1.
    ben.transport->publish(
        topics.in(benId),
        encode({{"type", "submit"}, {"round", 1}, {"seq", 5000}, {"path", kPaths[1]}}));
    QVERIFY(!ben.client->submit(kPaths[1]));
    QVERIFY(waitFor([&] { return hosted.host().stats().late == 1; }, 5000));

    const HostStats stats = hosted.host().stats();
    QVERIFY(stats.oversized == 1);
    // At most 23 verdicts in all, close to the burst of 20, although Ben sent more than 300
    // messages.
    QVERIFY(stats.verdicts <= 1 + 21 + 1);
    const auto ranking = hosted.host().ranking();
    QCOMPARE(ranking.size(), std::size_t(2));
    QCOMPARE(ranking[0].name, QStringLiteral("Anna"));
    // Anna's 10 come from her single word; Ben's flood and late word gave him nothing.
    QCOMPARE(ranking[0].points, 10);
    QCOMPARE(ranking[1].points, 0);
    // The state and results everyone reads are the host's own.
    const QString annaWord = '"' + wordOf(kPaths[2]) + '"';
    // Waits for the host's own results to reach the spy with Anna's word. This also proves that
    // the spy receives messages at all.
    QVERIFY(waitFor(
        [&] {
            std::lock_guard lock(seenMutex);
            return std::any_of(seen.begin(), seen.end(), [&](const QString& m) {
                return m.startsWith(topics.results()) && m.contains(annaWord);
            });
        },
        5000));
    // The lock is held for the rest of the case, because the transport's thread may still append
    // to seen.
    std::lock_guard lock(seenMutex);
    bool resultsSeen = false;
    for (const QString& message : seen) {
        QVERIFY2(!message.contains("\"seconds\":999") && !message.contains(QString(90, 'E')),
                 qPrintable(message));
        // Nothing of Anna's: no verdicts, no submissions; her word only in the results.
        QVERIFY2(!message.contains("/out/" + clientIdForToken(anna.token)), qPrintable(message));
        QVERIFY2(!message.contains("/in/"), qPrintable(message));
        if (message.startsWith(topics.results()))
            resultsSeen = resultsSeen || message.contains(annaWord);
        else
            QVERIFY2(!message.contains(annaWord), qPrintable(message));
    }
    QVERIFY(resultsSeen);
}

void TestLessonBroker::outageLateWordAndRestart() {
    QTemporaryDir dir;
    SystemClock clock;
    HostedLesson hosted;
    HostedLesson::Options options;
    options.settings.firstBoard = kBoard;
    // A 45-second turn and a 10-second grace leave room for a 30-second outage and a word that
    // arrives late.
    options.settings.seconds = 45;
    options.settings.graceMs = 10000;
    options.loopbackOnly = true;
    // A 2-second keep-alive lets the broker notice a cut connection within seconds.
    options.keepAliveSeconds = 2;
    options.runtimeFolder = dir.filePath("runtime");
    options.resultsFile = dir.filePath("r.sqlite");
    const data::Status started = hosted.start(options, fixtureIndex(), clock);
    QVERIFY2(started, qPrintable(started.error()));
    // Only the pupils go through the relay; the host keeps its direct connection, so cutting the
    // relay leaves the host running.
    Relay relay(hosted.port());
    BrokerAddress address = hosted.pupilAddress();
    address.port = relay.port();

    Pupil anna, ben;
    QString error;
    QVERIFY2(anna.start(address, hosted.code(), "Anna", clock, error), qPrintable(error));
    QVERIFY2(ben.start(address, hosted.code(), "Ben", clock, error), qPrintable(error));
    QVERIFY(waitFor([&] { return hosted.host().pupils().size() == 2; }, 5000));
    QVERIFY(hosted.host().startTurn());
    QVERIFY(waitFor([&] { return anna.client->view().phase == "playing"; }, 5000));
    // The turn is timed from here, so the outage can end at a known point in the turn.
    const qint64 turnStart = clock.steadyMsecs();
    QVERIFY(anna.client->submit(kPaths[0]));
    QVERIFY(waitFor([&] { return anna.client->pending() == 0; }, 5000));

    // 30 seconds without network; the broker notices through the keep-alive and Anna's will.
    relay.cut();
    QVERIFY(waitFor(
        [&] {
            hosted.host().tick();
            return hosted.host().playing() == 0;
        },
        20000));
    // While cut off, a submission is still accepted locally and stays pending until the connection
    // returns.
    QVERIFY(anna.client->submit(kPaths[1]));
    QCOMPARE(anna.client->pending(), 1);
    // Sleeps until about 32 s after turnStart, since 30000 − elapsed + 2000 = 32000 − elapsed. For
    // example, with 6000 ms elapsed it sleeps 26000 ms.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(30000 - (clock.steadyMsecs() - turnStart) + 2000));
    relay.restore();
    // After the reconnect the queued word is judged: 20 points, the same name, and time left in
    // the 45-second turn.
    QVERIFY(waitFor([&] { return anna.client->pending() == 0; }, 10000));
    QCOMPARE(anna.client->view().points, 20);
    QCOMPARE(anna.client->view().name, QStringLiteral("Anna"));
    QVERIFY(anna.client->remainingMs() > 0);

    // Ben's game is thrown away without a goodbye and started again with its token.
    relay.cut();
    ben.client.reset();
    ben.transport.reset();
    relay.restore();
    // Same token, new name: the host keeps the name it first saw, so the view says "Ben", not
    // "Benjamin".
    Pupil benAgain;
    benAgain.token = ben.token;
    QVERIFY2(benAgain.start(address, hosted.code(), "Benjamin", clock, error), qPrintable(error));
    QVERIFY(waitFor([&] { return benAgain.client->view().welcomed; }, 5000));
    QCOMPARE(benAgain.client->view().name, QStringLiteral("Ben"));
    QCOMPARE(benAgain.client->view().letters.size(), 90);
    const long long left = benAgain.client->remainingMs();
    // At least 30 s of the 45-second turn have passed, so at most 15000 ms can remain.
    QVERIFY2(left > 0 && left <= 45000 - 30000, qPrintable(QString::number(left)));
    QVERIFY(benAgain.client->submit(kPaths[3]));
    QVERIFY(waitFor([&] { return benAgain.client->pending() == 0; }, 5000));
    QCOMPARE(benAgain.client->view().total, 10);

    // A word sent just before the end while cut off arrives in the grace and counts once.
    const long long toEnd = anna.client->remainingMs();
    // Sleeps until about 1.5 s before the end; std::max keeps the duration from going negative
    // when the end is nearer than that.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max<long long>(0, toEnd - 1500)));
    relay.cut();
    QVERIFY(anna.client->submit(kPaths[2]));
    QVERIFY(waitFor(
        [&] {
            hosted.host().tick();
            return hosted.host().phase() == Phase::Grace;
        },
        5000));
    // Three more seconds cut off put the word's arrival inside the 10-second grace.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    relay.restore();
    QVERIFY(waitFor([&] { return anna.client->pending() == 0; }, 8000));
    QCOMPARE(anna.client->verdicts().back().outcome, QStringLiteral("right"));
    QVERIFY(waitFor(
        [&] {
            hosted.host().tick();
            return hosted.host().phase() == Phase::Finished;
        },
        15000));

    // Anna has three words for 30 points and Ben one for 10. The stored record's recount gives
    // each pupil the same points as the live ranking.
    const auto ranking = hosted.host().ranking();
    QCOMPARE(ranking.front().name, QStringLiteral("Anna"));
    QCOMPARE(ranking.front().points, 30);
    QCOMPARE(ranking.back().points, 10);
    data::Status status = data::Status::success();
    const auto record = hosted.store().read(hosted.host().lessonId(), status);
    QVERIFY(record);
    const auto recount = record->recount();
    for (const RankRow& row : ranking) QCOMPARE(recount.at(row.pupil), row.points);
    int right = 0;
    // Counts stored verdicts with outcome 1; 4 matches Anna's three words and Ben's one, so the
    // late and re-sent words were stored once each.
    for (const StoredVerdict& v : record->verdicts) right += v.outcome == 1;
    QCOMPARE(right, 4);
}

void TestLessonBroker::killedHostLosesNothing() {
    if (adminProgram().isEmpty())
        QSKIP("pelunar-admin is not built");
    QTemporaryDir dir;
    writeDictionary(dir.path(), "deutsch", fixtureWords());
    SystemClock clock;
    qint64 oldBroker = 0;
    QString oldFolder;
    QStringList accepted;
    {
        HostProcess host;
        QVERIFY2(host.start(dir.path(), {"--seconds", "120", "--start-after", "2", "--results",
                                         dir.filePath("r.sqlite")}),
                 qPrintable(host.out));
        // Built by hand, the way an outside pupil would: the pupil user with the code as its
        // password.
        BrokerAddress address;
        address.host = "127.0.0.1";
        address.port = host.port;
        address.user = LocalBroker::pupilUser();
        address.password = host.code;
        Pupil anna, ben;
        QString error;
        QVERIFY2(anna.start(address, host.code, "Anna", clock, error), qPrintable(error));
        QVERIFY2(ben.start(address, host.code, "Ben", clock, error), qPrintable(error));
        QVERIFY(waitFor([&] { return anna.client->view().phase == "playing"; }, 8000));
        // Both pupils submit all five paths: 10 verdicts, all right, 50 points each.
        for (const QString& path : kPaths) {
            anna.client->submit(path);
            ben.client->submit(path);
        }
        QVERIFY(waitFor([&] { return anna.client->pending() == 0 && ben.client->pending() == 0; },
                        8000));
        for (const Verdict& v : anna.client->verdicts())
            accepted << "Anna " + v.word + " " + v.outcome;
        for (const Verdict& v : ben.client->verdicts())
            accepted << "Ben " + v.word + " " + v.outcome;
        // The marker's first line is the broker's process number. The second names a file inside
        // the broker's private folder, so that file's directory is the folder.
        QFile marker(LocalBroker::markerPath(dir.filePath("runtime")));
        QVERIFY(marker.open(QIODevice::ReadOnly));
        oldBroker = marker.readLine().trimmed().toLongLong();
        oldFolder = QFileInfo(QString::fromLocal8Bit(marker.readLine().trimmed())).absolutePath();
        ::kill(pid_t(host.process.processId()), SIGKILL);
        host.process.waitForFinished(5000);
        host.keepBroker = true;
    }
    // The killed host's broker ends with it; its private folder (passwords, configuration) is
    // left until the next start cleans up.
    QVERIFY(waitFor([&] { return !QFile::exists(QString("/proc/%1").arg(oldBroker)); }, 5000));
    QVERIFY(QFileInfo::exists(oldFolder));
    // lesson-results reads the stored results: 50 points each shows that every accepted verdict
    // reached storage before the kill.
    const Run results = runProcess(adminProgram(), {"lesson-results", dir.filePath("r.sqlite"),
                                                    "--csv", dir.filePath("r.csv")});
    QCOMPARE(results.exitCode, 0);
    QVERIFY2(results.out.contains("1\t50\tAnna") && results.out.contains("1\t50\tBen"),
             qPrintable(results.out));
    QFile csv(dir.filePath("r.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    for (const QString& line : accepted) {
        const QStringList parts = line.split(' ');
        QCOMPARE(parts[2], QStringLiteral("right"));
        QVERIFY2(text.contains(parts[1]), qPrintable(text));
    }
    // Ten accepted verdicts, one per pupil and path, each of them right and each word in the
    // export.
    QCOMPARE(accepted.size(), 2 * kPaths.size());

    // The next host's start removes the killed host's private folder. terminate() then ends it
    // normally, and its recount still matches.
    HostProcess next;
    QVERIFY(next.start(dir.path(), {"--seconds", "5", "--results", dir.filePath("r.sqlite")}));
    QVERIFY(waitFor([&] { return !QFileInfo::exists(oldFolder); }, 5000));
    next.process.terminate();
    const QString out = next.finish(10000);
    QVERIFY2(out.contains("recount: equal"), qPrintable(out));
}

void TestLessonBroker::killedPupilRejoinsByToken() {
    if (adminProgram().isEmpty())
        QSKIP("pelunar-admin is not built");
    QTemporaryDir dir;
    writeDictionary(dir.path(), "deutsch", fixtureWords());
    HostProcess host;
    QVERIFY2(host.start(dir.path(), {"--seconds", "60", "--start-after", "1", "--results",
                                     dir.filePath("r.sqlite")}),
             qPrintable(host.out));
    const QString where = QStringLiteral("127.0.0.1:%1").arg(host.port);
    const QString tokenFile = dir.filePath("token");
    // Reads the pupil's output until it holds pattern (bounded).
    const auto readUntil = [](QProcess& p, QString& text, const QString& pattern) {
        for (int k = 0; k < 150 && !text.contains(pattern); ++k) {
            p.waitForReadyRead(100);
            text += QString::fromUtf8(p.readAllStandardOutput());
        }
        return text.contains(pattern);
    };
    QProcess first;
    first.start(adminProgram(), {"lesson-join", where, host.code, "Anna", "--token-file", tokenFile,
                                 "--submit", kPaths[0], "--max-seconds", "60"});
    QString firstOut;
    // The verdict line shows seq, word, outcome, points and total; the first join's first word has
    // seq 0.
    QVERIFY2(readUntil(first, firstOut, "verdict: 0 " + wordOf(kPaths[0]) + " right 10 total 10"),
             qPrintable(firstOut + first.readAllStandardError()));
    ::kill(pid_t(first.processId()), SIGKILL);
    first.waitForFinished(5000);
    QVERIFY(QFileInfo(tokenFile).permissions().testFlag(QFileDevice::ReadOwner));
    QVERIFY(!QFileInfo(tokenFile).permissions().testFlag(QFileDevice::ReadOther));

    // The same token file with a different name: the host welcomes "Anna" with her 10 points and
    // her found word. The next verdict continues at seq 1 with total 20.
    QProcess again;
    again.start(adminProgram(), {"lesson-join", where, host.code, "Zorro", "--token-file",
                                 tokenFile, "--submit", kPaths[1], "--max-seconds", "60"});
    QString againOut;
    QVERIFY2(readUntil(again, againOut, "verdict: 1 " + wordOf(kPaths[1]) + " right 10 total 20"),
             qPrintable(againOut + again.readAllStandardError()));
    QVERIFY2(
        againOut.contains("welcome: Anna round 1 points 10 total 10 found " + wordOf(kPaths[0])),
        qPrintable(againOut));
    again.terminate();
    again.waitForFinished(5000);
    host.process.terminate();
    const QString out = host.finish(10000);
    QVERIFY2(out.contains("rank: 1\t20\tAnna"), qPrintable(out));
    // The new name never reaches the host, and the ranking still equals the recount.
    QVERIFY2(!out.contains("Zorro"), qPrintable(out));
    QVERIFY2(out.contains("recount: equal"), qPrintable(out));
}

void TestLessonBroker::missingMosquittoIsExplained() {
    QTemporaryDir dir;
    LocalBroker broker;
    LocalBroker::Options options;
    options.code = "123456";
    options.loopbackOnly = true;
    options.runtimeFolder = dir.filePath("runtime");
    // A path that does not exist inside the temporary folder stands for a missing program.
    options.mosquitto = dir.filePath("no-such/mosquitto");
    const data::Status status = broker.start(options);
    QVERIFY(!status);
    // The error must name mosquitto and tell the user to install it, in German ("installieren");
    // nothing is left running.
    QVERIFY2(status.error().contains("mosquitto") && status.error().contains("installieren"),
             qPrintable(status.error()));
    QVERIFY(!broker.running());
}

void TestLessonBroker::clearingHandlersWaitsForARunningOne() {
    QTemporaryDir dir;
    SystemClock clock;
    HostedLesson hosted;
    HostedLesson::Options options;
    options.settings.firstBoard = kBoard;
    options.loopbackOnly = true;
    options.runtimeFolder = dir.filePath("runtime");
    const data::Status started = hosted.start(options, fixtureIndex(), clock);
    QVERIFY2(started, qPrintable(started.error()));
    // The lesson's retained state reaches the pupil's connection as soon as it subscribes; its
    // handler takes a while.
    MqttTransport pupil(hosted.pupilAddress(), clientIdForToken(newToken()), 2);
    pupil.addSubscription(Topics{hosted.code()}.state());
    std::atomic<bool> inside{false};
    std::atomic<bool> done{false};
    pupil.setHandlers({[&](const QString&, const QByteArray&) {
                           inside = true;
                           std::this_thread::sleep_for(std::chrono::milliseconds(300));
                           done = true;
                       },
                       {},
                       {}});
    QString error;
    QVERIFY2(pupil.start(error), qPrintable(error));
    // Once the handler has begun, clearing the handlers must block until it returns. So done is
    // already true on the very next line.
    QVERIFY(waitFor([&] { return inside.load(); }, 5000));
    pupil.setHandlers({});
    QVERIFY(done);
}

// A plain "sleep 30" stands for an unrelated process whose number a marker might name.
void TestLessonBroker::leftoverMarkerNeverKillsAStranger() {
    QTemporaryDir dir;
    const QString runtime = dir.filePath("runtime");
    QVERIFY(QDir().mkpath(runtime));
    QProcess stranger;
    stranger.start("sleep", {"30"});
    QVERIFY(stranger.waitForStarted(5000));
    // WriteOnly truncates the file, so each call replaces the marker's process number and second
    // line.
    const auto writeMarker = [&](const QByteArray& config) {
        QFile marker(LocalBroker::markerPath(runtime));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write(QByteArray::number(stranger.processId()) + "\n" + config + "\n");
    };
    // The stranger's command line names neither mosquitto nor the configuration.
    writeMarker(QFile::encodeName(dir.filePath("pelunar-broker-x/mosquitto.conf")));
    // The second line names a file that is not on the stranger's command line, so stopLeftover
    // refuses.
    QVERIFY(!LocalBroker::stopLeftover(runtime));
    // Naming something that does stand in its command line is not enough either.
    writeMarker("30");
    QVERIFY(!LocalBroker::stopLeftover(runtime));
    // The marker is removed even though nothing was killed, and the stranger is still running.
    QVERIFY(!QFile::exists(LocalBroker::markerPath(runtime)));
    QCOMPARE(stranger.state(), QProcess::Running);
    stranger.kill();
    stranger.waitForFinished(3000);
}

QTEST_GUILESS_MAIN(TestLessonBroker)
#include "test_lesson_broker.moc"
