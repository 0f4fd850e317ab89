/*
 * Load test of class play on one machine. The parent builds the solver index, writes a board's
 * solutions as valid chains and up to 200 two-letter non-words as invalid chains into a paths
 * file, starts a loopback broker and one headless `pelunar-admin lesson-host` per lesson, then
 * runs copies of itself as workers, each driving up to 200 simulated pupils through the real
 * client. Workers print per-pupil lines on stdout. The parent parses these together with each
 * host's ranking lines, samples host processor time and memory from /proc meanwhile, and reports
 * throughput, latency percentiles and whether rankings match what pupils were told.
 */
#include "bench_class.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "bench_support.h"
#include "game/board_number.h"
#include "game/mdl_prosuche.h"
#include "game/word_cache.h"
#include "game/word_trie.h"
#include "lesson/lesson_client.h"
#include "lesson/local_broker.h"
#include "lesson/mqtt_transport.h"
#include "lesson/protocol.h"
#include "state/clock.h"

namespace {

using namespace lesson;
using Ms = std::chrono::milliseconds;

// Defaults of a run; runClassMode overrides them from the command line and hands the same values
// to each worker as flags.
struct Config {
    int pupils = 30;
    int lessons = 0;  // 0: one per 30 pupils
    int seconds = 30;
    // Each pupil's next word comes paceMs/2 plus a random part below paceMs after the last one, so
    // the mean gap is paceMs: with 3000 the gap is 1500 to 4499 ms.
    int paceMs = 3000;
    // Share of pupils that stop and restart their transport once mid-turn; which pupils is chosen
    // by a fixed formula in the driver, not at random.
    int dropPercent = 5;
    // Board number given to every host via --board and used here to derive the chains, so pupils
    // submit paths of the board the hosts actually play.
    quint32 board = 48213;
};

// One simulated pupil: the real client over its own connection, the times its submissions
// left, and the latencies of their verdicts.
struct SimPupil {
    // Gives the pupil's client ID through clientIdForToken and identifies it to its LessonClient.
    QString token = newToken();
    QString name;
    int lesson = 0;
    std::unique_ptr<MqttTransport> transport;
    std::unique_ptr<LessonClient> client;
    // Guards sentAt, latencies, resent and answered, which the driver thread and the onVerdict
    // callback both touch.
    std::mutex mutex;
    std::map<qint64, qint64> sentAt;  // seq -> steady microseconds
    std::vector<double> latencies;
    std::set<qint64> resent;  // sent before a drop: their latency includes the outage
    std::set<qint64> answered;
    // Counts only submissions for which submit returned a sequence number.
    int sent = 0;
};

// Microseconds on a steady clock, for latencies finer than the game's millisecond clock.
qint64 nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Nearest-rank percentile on a sorted copy, index rounded from p·(n−1). With 4 values and p 0.5:
// 1.5+0.5 gives index 2, the third smallest; with 100 values and p 0.99 index 98. An empty list
// gives 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t k =
        std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[k];
}

// One lesson host process: its lesson code, all stdout read so far, and the last processor time
// and peak memory sampled while it ran.
struct HostRun {
    QString code;
    std::unique_ptr<QProcess> process;
    QString out;
    double cpuSeconds = 0;
    long peakKb = 0;
    // Does nothing once the process has ended, so the values of the last sample taken while
    // running are kept.
    void sample() {
        if (!process || process->state() != QProcess::Running)
            return;
        const qint64 pid = process->processId();
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            // The command name in parentheses may contain spaces, so fields are split after the
            // last ')'. There field 0 is the process state, which makes 11 and 12 the user and
            // system times in clock ticks, converted to seconds.
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 13)
                cpuSeconds = double(fields[11].toLongLong() + fields[12].toLongLong()) /
                             double(sysconf(_SC_CLK_TCK));
        }
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peakKb = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
};

// Prefers the admin program next to the benchmark executable, then the run folder; runClassMode
// checks the result is executable.
QString adminProgramPath() {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("pelunar-admin");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QDir(runFolder()).filePath("pelunar-admin");
}

// The pupils run in worker processes of at most this many: libmosquitto's loop waits with
// select(), which takes no descriptor above 1023, and each client holds three.
constexpr int kPupilsPerWorker = 200;

struct WorkerArgs {
    Config config;
    int port = 0;
    QString password;
    QStringList codes;  // one per lesson
    int first = 0;      // the first pupil's number (0-based) of this worker
    int count = 0;
    // Each worker gets the same paths file, written by the parent.
    QString pathsFile;  // "v PATH" and "i PATH" lines: valid and invalid chains
};

// One worker: its pupils join, play the turn and wait for their verdicts; the results go to
// stdout as lines the parent reads.
int runWorker(const WorkerArgs& w) {
    // Returns 1 when the paths file cannot be read or holds no invalid chains, since the driver
    // falls back to the invalid list whenever no valid chain is available.
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList valid, invalid;
    QFile paths(w.pathsFile);
    if (!paths.open(QIODevice::ReadOnly))
        return 1;
    for (const QByteArray& line : paths.readAll().split('\n')) {
        if (line.startsWith("v "))
            valid << QString::fromLatin1(line.mid(2));
        else if (line.startsWith("i "))
            invalid << QString::fromLatin1(line.mid(2));
    }
    if (invalid.isEmpty())
        return 1;
    const Config& config = w.config;
    SystemClock clock;
    BrokerAddress address;
    address.host = "127.0.0.1";
    address.port = w.port;
    address.user = LocalBroker::pupilUser();
    address.password = w.password;
    std::vector<std::unique_ptr<SimPupil>> pupils;
    for (int p = w.first; p < w.first + w.count; ++p) {
        auto pupil = std::make_unique<SimPupil>();
        // Pupil p plays lesson p modulo the lesson count, the same split the parent uses for each
        // host's --start-after, so every host waits for exactly its pupils.
        pupil->lesson = p % int(w.codes.size());
        // Numbered from the global index, so names are unique across workers and lessons; the
        // parent matches pupils to host rankings by lesson code and name.
        pupil->name = QStringLiteral("Schüler %1").arg(p + 1);
        pupils.push_back(std::move(pupil));
    }
    const auto connect = [&](SimPupil& pupil) {
        pupil.transport =
            std::make_unique<MqttTransport>(address, clientIdForToken(pupil.token), 10);
        pupil.client = std::make_unique<LessonClient>(
            *pupil.transport, clock, w.codes[pupil.lesson], pupil.name, pupil.token);
        SimPupil* self = &pupil;
        // Latency is recorded only for a sequence number this pupil sent and that was not
        // outstanding during a drop; answered includes every verdict.
        pupil.client->onVerdict = [self](const Verdict& v) {
            std::lock_guard lock(self->mutex);
            self->answered.insert(v.seq);
            auto it = self->sentAt.find(v.seq);
            if (it != self->sentAt.end() && !self->resent.count(v.seq))
                self->latencies.push_back(double(nowUs() - it->second) / 1000.0);
        };
        // The client is attached before its transport starts.
        pupil.client->attach();
        QString error;
        const bool ok = pupil.transport->start(error);
        if (!ok)
            err << pupil.name << ": " << error << "\n";
        return ok;
    };
    for (auto& pupil : pupils)
        if (!connect(*pupil))
            return 1;
    out << "joined\n";
    out.flush();
    // The turn has started on every pupil's computer (bounded wait).
    for (int k = 0; k < 1200; ++k) {
        if (std::all_of(pupils.begin(), pupils.end(),
                        [](const auto& p) { return p->client->remainingMs() > 0; }))
            break;
        std::this_thread::sleep_for(Ms(100));
    }

    // One driver thread per 50 pupils, from 1 to 4: 30 pupils give 1 thread, 120 give 2, 200 give
    // 4.
    const int threads = std::clamp(w.count / 50, 1, 4);
    std::atomic<int> dropped{0};
    const qint64 playStart = clock.steadyMsecs();
    std::vector<std::thread> drivers;
    for (int t = 0; t < threads; ++t) {
        drivers.emplace_back([&, t] {
            // Seeded from the worker's first pupil and the thread number, so a run repeats the
            // same choices.
            std::mt19937 random(1234u + unsigned(w.first) + unsigned(t));
            std::vector<SimPupil*> mine;
            // Thread t takes pupils t, t+threads, t+2·threads and so on.
            for (std::size_t p = std::size_t(t); p < pupils.size(); p += std::size_t(threads))
                mine.push_back(pupils[p].get());
            std::vector<qint64> next(mine.size());
            std::vector<QStringList> history(mine.size());
            for (std::size_t i = 0; i < mine.size(); ++i)
                next[i] = playStart + qint64(random() % unsigned(config.paceMs));
            std::vector<bool> dropDone(mine.size(), false);
            // 40% into the turn: with 30 seconds the drops come 12 s after play starts.
            const qint64 dropAt = playStart + qint64(config.seconds) * 400;
            for (int loops = 0; loops < 10000000; ++loops) {
                const qint64 now = clock.steadyMsecs();
                bool anyLeft = false;
                for (std::size_t i = 0; i < mine.size(); ++i) {
                    SimPupil& pupil = *mine[i];
                    // A pupil with at most one second left submits nothing more; the thread ends
                    // once none of its pupils have more than that.
                    if (pupil.client->remainingMs() <= 1000)
                        continue;
                    anyLeft = true;
                    // Some pupils lose their connection for a moment mid-turn and come back.
                    if (!dropDone[i] && now >= dropAt &&
                        int((std::size_t(w.first) + i * 37 + std::size_t(t)) % 100) <
                            config.dropPercent) {
                        dropDone[i] = true;
                        {
                            std::lock_guard lock(pupil.mutex);
                            // Words still unanswered at the drop are marked resent so the outage
                            // does not enter the latency figures.
                            for (const auto& [seq, at] : pupil.sentAt)
                                if (!pupil.answered.count(seq))
                                    pupil.resent.insert(seq);
                        }
                        pupil.transport->stop();
                        std::this_thread::sleep_for(Ms(200));
                        QString error;
                        pupil.transport->start(error);
                        ++dropped;
                        continue;
                    }
                    if (now < next[i])
                        continue;
                    next[i] = now + config.paceMs / 2 + qint64(random() % unsigned(config.paceMs));
                    // 60 in 100 words are valid chains, 25 invalid ones and 15 a repeat of one
                    // this pupil already sent; a pupil's first word is always valid when any valid
                    // chain exists.
                    const unsigned kind = random() % 100;
                    QString path;
                    if ((kind < 60 || history[i].isEmpty()) && !valid.isEmpty())
                        path = valid[int(random() % unsigned(valid.size()))];
                    else if (kind < 85 || history[i].isEmpty())
                        path = invalid[int(random() % unsigned(invalid.size()))];
                    else
                        path = history[i][int(random() % unsigned(history[i].size()))];
                    history[i] << path;
                    // The lock is held across submit so a verdict arriving at once waits for
                    // sentAt to hold the sequence number.
                    std::lock_guard lock(pupil.mutex);
                    const qint64 sentAt = nowUs();
                    const auto seq = pupil.client->submit(path);
                    if (seq) {
                        pupil.sentAt[*seq] = sentAt;
                        ++pupil.sent;
                    }
                }
                if (!anyLeft)
                    break;
                std::this_thread::sleep_for(Ms(2));
            }
        });
    }
    for (auto& d : drivers) d.join();
    const double playSeconds = double(clock.steadyMsecs() - playStart) / 1000.0;
    // The last verdicts, and the turn's end with its grace (bounded wait).
    for (int k = 0; k < 600; ++k) {
        const bool done = std::all_of(pupils.begin(), pupils.end(), [](const auto& p) {
            return p->client->pending() == 0 &&
                   p->client->view().phase != QLatin1String("playing") &&
                   p->client->view().phase != QLatin1String("grace");
        });
        if (done)
            break;
        std::this_thread::sleep_for(Ms(100));
    }
    // Line protocol the parent parses: play_seconds, dropped, per pupil a tab-separated line of
    // lesson code, name, total, sent, answered and lost, and a lat line of its latencies in ms.
    out << "play_seconds " << playSeconds << "\n"
        << "dropped " << dropped.load() << "\n";
    for (auto& pupil : pupils) {
        std::lock_guard lock(pupil->mutex);
        // Sent words that never got a verdict, resent ones included.
        long long lost = 0;
        for (const auto& [seq, at] : pupil->sentAt)
            if (!pupil->answered.count(seq))
                ++lost;
        const ClientView view = pupil->client->view();
        out << "pupil\t" << w.codes[pupil->lesson] << '\t' << view.name << '\t' << view.total
            << '\t' << pupil->sent << '\t' << pupil->answered.size() << '\t' << lost << "\n";
        out << "lat";
        for (double l : pupil->latencies) out << ' ' << l;
        out << "\n";
    }
    out.flush();
    for (auto& pupil : pupils) pupil->transport->stop();
    return 0;
}

}  // namespace

// True for either the parent's or the worker's flag.
bool classModeRequested(int argc, char** argv) {
    for (int k = 1; k < argc; ++k)
        if (std::strcmp(argv[k], "--class") == 0 || std::strcmp(argv[k], "--class-worker") == 0)
            return true;
    return false;
}

// Each flag reads the following argument; text that is no number reads as 0 and is clamped, so
// "--class x" asks for 1 pupil. The value token is itself checked as a flag on the next pass.
int runClassMode(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    Config config;
    WorkerArgs worker;
    bool isWorker = false;
    const QStringList args = app.arguments();
    for (int k = 1; k < args.size(); ++k) {
        const QString next = k + 1 < args.size() ? args[k + 1] : QString();
        const int value = next.toInt();
        if (args[k] == "--class")
            config.pupils = std::clamp(value, 1, 5000);
        else if (args[k] == "--class-worker")
            isWorker = true;
        else if (args[k] == "--lessons")
            config.lessons = std::clamp(value, 1, 200);
        else if (args[k] == "--seconds")
            config.seconds = std::clamp(value, 5, 600);
        else if (args[k] == "--pace")
            config.paceMs = std::clamp(value, 10, 60000);
        else if (args[k] == "--drop")
            config.dropPercent = std::clamp(value, 0, 100);
        else if (args[k] == "--port")
            worker.port = value;
        else if (args[k] == "--password")
            worker.password = next;
        else if (args[k] == "--codes")
            worker.codes = next.split(',');
        else if (args[k] == "--first")
            worker.first = value;
        else if (args[k] == "--count")
            worker.count = value;
        else if (args[k] == "--paths")
            worker.pathsFile = next;
    }
    if (isWorker) {
        worker.config = config;
        return runWorker(worker);
    }
    // One lesson per 30 pupils, rounded up: 30 pupils give 1, 31 give 2.
    if (config.lessons == 0)
        config.lessons = std::max(1, (config.pupils + 29) / 30);
    const QString admin = adminProgramPath();
    const QString dictionary = QDir(runFolder()).filePath("deutsch.mdb");
    if (!QFileInfo(admin).isExecutable() || !QFile::exists(dictionary)) {
        err << "pelunar-bench --class: needs pelunar-admin and deutsch.mdb in " << runFolder()
            << " (PELUNAR_RUN_DIR)\n";
        return 1;
    }
    if (LocalBroker::findMosquitto().isEmpty()) {
        err << LocalBroker::missingMessage() << "\n";
        return 1;
    }

    // The board every lesson plays: its solutions, and chains that are no word.
    SolverIndex index;
    data::DictionaryVersion version;
    if (const data::Status status = buildSolverIndex(dictionary, index, version); !status) {
        err << status.error() << "\n";
        return 1;
    }
    const board::Letters letters = board_number::lettersOfBoard(Language::deutsch, config.board);
    const SolutionList solutions = findSolutions(letters, index);
    QTemporaryDir dir;
    QByteArray pathLines;
    for (std::int32_t k = 0; k < solutions.size(); ++k)
        pathLines += "v " + solutions.path(k).toLatin1() + "\n";
    int invalidCount = 0;
    // Invalid chains: neighbouring cells whose two letters do not form a string the index
    // contains, capped at 200.
    for (int a = 10; a <= 99 && invalidCount < 200; ++a)
        for (int b = 10; b <= 99 && invalidCount < 200; ++b) {
            if (!board::areNeighbours(a, b))
                continue;
            const std::string word{letters[std::size_t(a)], letters[std::size_t(b)]};
            if (index.contains(word))
                continue;
            pathLines += "i " + (board::pathEntry(a) + board::pathEntry(b)).toLatin1() + "\n";
            ++invalidCount;
        }
    QFile pathsFile(dir.filePath("paths"));
    pathsFile.open(QIODevice::WriteOnly);
    pathsFile.write(pathLines);
    pathsFile.close();

    LocalBroker broker;
    LocalBroker::Options brokerOptions;
    // Loopback only and any lesson code; the pupil password is new for the run and passed to
    // workers by flag.
    brokerOptions.loopbackOnly = true;
    brokerOptions.anyLesson = true;
    brokerOptions.pupilPassword = newToken();
    brokerOptions.runtimeFolder = dir.filePath("runtime");
    if (const data::Status started = broker.start(brokerOptions); !started) {
        err << started.error() << "\n";
        return 1;
    }
    // Host user and password on two lines, read by each host through --broker-login.
    QFile login(dir.filePath("login"));
    login.open(QIODevice::WriteOnly);
    login.write((LocalBroker::hostUser() + "\n" + broker.hostPassword() + "\n").toUtf8());
    login.close();

    // The headless hosts, one per lesson, each starting its turn once its pupils have joined.
    std::vector<HostRun> hosts(std::size_t(config.lessons));
    std::vector<int> perLesson(std::size_t(config.lessons), 0);
    for (int p = 0; p < config.pupils; ++p) ++perLesson[std::size_t(p % config.lessons)];
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PELUNAR_DATA", runFolder());
    QStringList codes;
    for (int l = 0; l < config.lessons; ++l) {
        HostRun& h = hosts[std::size_t(l)];
        // Evaluated as 100000 + (l·7919 mod 900000): lesson 0 gets 100000, lesson 1 gets 107919.
        // Since 7919 is prime and does not divide 900000, the codes stay distinct and six digits.
        h.code = QString::number(100000 + l * 7919 % 900000);
        codes << h.code;
        h.process = std::make_unique<QProcess>();
        h.process->setProcessEnvironment(env);
        h.process->start(admin, {"lesson-host",
                                 "--broker",
                                 QStringLiteral("127.0.0.1:%1").arg(broker.port()),
                                 "--broker-login",
                                 login.fileName(),
                                 "--code",
                                 h.code,
                                 "--seconds",
                                 QString::number(config.seconds),
                                 "--grace",
                                 "5",
                                 "--rounds",
                                 "1",
                                 "--board",
                                 QString::number(config.board),
                                 "--start-after",
                                 QString::number(perLesson[std::size_t(l)]),
                                 "--results",
                                 dir.filePath(QStringLiteral("r%1.sqlite").arg(l)),
                                 "--max-minutes",
                                 "30"});
        // Up to 10 s per host for its "lesson:" line; hosts start one after another, each
        // confirmed before the next.
        for (int k = 0; k < 100 && !h.out.contains("lesson:"); ++k) {
            h.process->waitForReadyRead(100);
            h.out += QString::fromUtf8(h.process->readAllStandardOutput());
        }
        if (!h.out.contains("lesson:")) {
            err << "host " << l << " did not start: " << h.process->readAllStandardError() << "\n";
            return 1;
        }
    }

    // The pupils, in worker processes.
    std::vector<std::unique_ptr<QProcess>> workers;
    const QString self = QCoreApplication::applicationFilePath();
    // Workers of up to 200 pupils: 450 pupils give workers of 200, 200 and 50.
    for (int first = 0; first < config.pupils; first += kPupilsPerWorker) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        // Worker errors go straight to this process's stderr; only stdout is collected for
        // parsing.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(
            self, {"--class-worker", "--port", QString::number(broker.port()), "--password",
                   brokerOptions.pupilPassword, "--codes", codes.join(','), "--first",
                   QString::number(first), "--count",
                   QString::number(std::min(kPupilsPerWorker, config.pupils - first)), "--paths",
                   pathsFile.fileName(), "--seconds", QString::number(config.seconds), "--pace",
                   QString::number(config.paceMs), "--drop", QString::number(config.dropPercent)});
        workers.push_back(std::move(process));
    }
    std::atomic<bool> running{true};
    // Samples every host every 200 ms until all workers and hosts have been waited for.
    std::thread sampler([&] {
        while (running) {
            for (HostRun& h : hosts) h.sample();
            std::this_thread::sleep_for(Ms(200));
        }
    });
    QString workerOut;
    bool workersOk = true;
    for (auto& process : workers) {
        // The wait comes first in the expression, so every worker is waited for and read even
        // after one has failed; likewise the hosts below.
        workersOk = process->waitForFinished(600000) && process->exitCode() == 0 && workersOk;
        workerOut += QString::fromUtf8(process->readAllStandardOutput());
    }
    bool hostsEnded = true;
    for (HostRun& h : hosts) {
        hostsEnded = h.process->waitForFinished(120000) && hostsEnded;
        h.out += QString::fromUtf8(h.process->readAllStandardOutput());
    }
    running = false;
    sampler.join();

    bool recountEqual = hostsEnded && workersOk;
    std::map<QString, std::map<QString, long long>> hostPoints;  // code -> name -> points
    for (HostRun& h : hosts) {
        recountEqual = recountEqual && h.out.contains("recount: equal");
        // Host lines "rank: N<tab>points<tab>name" fill hostPoints per lesson code and pupil name.
        static const QRegularExpression rank("^rank: \\d+\\t(\\d+)\\t(.*)$",
                                             QRegularExpression::MultilineOption);
        auto it = rank.globalMatch(h.out);
        while (it.hasNext()) {
            const auto m = it.next();
            hostPoints[h.code][m.captured(2)] = m.captured(1).toLongLong();
        }
    }
    long long sent = 0, verdicts = 0, lost = 0, dropped = 0, pupilsSeen = 0;
    double playSeconds = 0;
    std::vector<double> latencies;
    for (const QString& line : workerOut.split('\n', Qt::SkipEmptyParts)) {
        // The longest worker's play time is the divisor for verdicts per second.
        if (line.startsWith("play_seconds "))
            playSeconds = std::max(playSeconds, line.mid(13).toDouble());
        else if (line.startsWith("dropped "))
            dropped += line.mid(8).toLongLong();
        else if (line.startsWith("lat")) {
            for (const QString& v : line.mid(3).split(' ', Qt::SkipEmptyParts))
                latencies.push_back(v.toDouble());
        } else if (line.startsWith("pupil\t")) {
            const QStringList f = line.split('\t');
            ++pupilsSeen;
            // The host's ranking, its recount and what the pupil's computer was told agree.
            const auto& points = hostPoints[f.value(1)];
            const auto found = points.find(f.value(2));
            if (found == points.end() || found->second != f.value(3).toLongLong())
                recountEqual = false;
            sent += f.value(4).toLongLong();
            verdicts += f.value(5).toLongLong();
            lost += f.value(6).toLongLong();
        }
    }
    // A pupil that never reported counts its words as lost: it cannot say otherwise.
    if (pupilsSeen != config.pupils)
        recountEqual = false;

    double hostCpu = 0;
    long hostPeak = 0;
    for (const HostRun& h : hosts) {
        hostCpu += h.cpuSeconds;
        hostPeak = std::max(hostPeak, h.peakKb);
    }
    const double p50 = percentile(latencies, 0.5);
    const double p99 = percentile(latencies, 0.99);
    out << "pupils: " << config.pupils << " (" << pupilsSeen << " reported) in " << config.lessons
        << " lessons on one broker, " << workers.size() << " pupil processes\n"
        << "pace: one word per pupil every " << config.paceMs << " ms on average, turn "
        << config.seconds << " s\n"
        << "dropped and rejoined mid-turn: " << dropped << "\n"
        << "submitted: " << sent << ", verdicts: " << verdicts << ", judged per second: "
        << QString::number(double(verdicts) / std::max(0.001, playSeconds), 'f', 1) << "\n"
        << "latency submission -> verdict: p50 " << QString::number(p50, 'f', 2) << " ms, p99 "
        << QString::number(p99, 'f', 2) << " ms, max "
        << QString::number(
               latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end()), 'f',
               1)
        << " ms (" << latencies.size() << " measured; resent words after a drop left out)\n"
        << "hosts: processor time " << QString::number(hostCpu, 'f', 2) << " s in all ("
        << QString::number(hostCpu / config.lessons, 'f', 2) << " s per lesson), peak memory "
        << QString::number(double(hostPeak) / 1024.0, 'f', 1) << " MB (largest host)\n"
        << "ranking vs recount: " << (recountEqual ? "equal" : "differs") << "\n"
        << "class: pupils=" << config.pupils << " verdicts=" << verdicts
        << " p50_ms=" << QString::number(p50, 'f', 2) << " p99_ms=" << QString::number(p99, 'f', 2)
        << " lost=" << lost << " recount=" << (recountEqual ? "equal" : "differs") << "\n";
    out.flush();
    broker.stop();
    // Exits 0 only when no word went unanswered and every ranking agreed with its recount and with
    // the pupils.
    return lost == 0 && recountEqual ? 0 : 1;
}
