// pelunar-admin lesson-host: hosts a class lesson without a screen (a school server, the tests);
// pelunar-admin lesson-results: reads a lesson's results file back and exports it.
#include <csignal>

#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QThread>
#include <atomic>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/data_folder.h"
#include "game/board_number.h"
#include "lesson/hosted_lesson.h"
#include "lesson/lesson_client.h"
#include "lesson/token_store.h"
#include "state/clock.h"

namespace {

// Usage texts passed to admin::wrongUse when a call is wrong, and to the command registrations at
// the end of the file.
constexpr const char* kHostUsage =
    "lesson-host [--language deutsch|english] [--seconds N] [--rounds N] [--board NUMMER] "
    "[--once] [--start-after N] [--pause SEKUNDEN] [--grace SEKUNDEN] [--results DATEI] "
    "[--csv DATEI] [--code CODE] [--loopback] [--runtime ORDNER] [--school-broker | --broker "
    "RECHNER:PORT --broker-login DATEI] "
    "[--max-minutes N]   (leitet ein Klassenspiel ohne Bildschirm: nennt Code, Rechner und Port, "
    "beginnt den ersten Zug, sobald N Schüler beigetreten sind, die nächsten SEKUNDEN nach den "
    "Ergebnissen jedes Zugs; mit dem Broker der Schule aus /etc/pelunar/pelunar.conf oder dem "
    "genannten, dessen Anmeldedatei Benutzer und Kennwort in zwei Zeilen hält)";
constexpr const char* kResultsUsage =
    "lesson-results DATEI [--lesson ID] [--csv AUSGABE]   (das letzte (oder genannte) "
    "Klassenspiel einer Ergebnisdatei: Rangliste und Nachzählung; mit --csv die Ausgabe, eine "
    "Zeile je Schüler und Runde)";

constexpr const char* kJoinUsage =
    "lesson-join RECHNER:PORT CODE NAME [--token-file DATEI] [--login DATEI] [--submit PFAD]... "
    "[--max-seconds N]   (tritt einem Klassenspiel als Schüler ohne Bildschirm bei, mit dem "
    "Schlüssel in DATEI; schickt jeden PFAD (\"11 12 13 \") sobald der Zug läuft und gibt die "
    "Antworten der Lehrkraft aus)";

// Set by onSignal on SIGINT or SIGTERM. The polling loops of runHost and runJoin check it on every
// pass and leave their loop, so the host still prints its stats and the client still leaves. Being
// atomic, the store made in the handler is seen by the loop.
std::atomic<bool> g_stop{false};
void onSignal(int) {
    g_stop = true;
}

// QSaveFile writes to a temporary file and replaces path only on commit, so a failed write or
// commit leaves any earlier file at path as it was. A failure prints a message on err and returns
// false.
bool writeCsv(const QString& path, const QByteArray& csv, QTextStream& err) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        err << "pelunar-admin: " << path << " kann nicht geschrieben werden.\n";
        return false;
    }
    return true;
}

// The ranking and whether it equals the recount from the stored verdicts.
bool printRecord(const lesson::LessonRecord& record, QTextStream& out) {
    const auto points = record.recount();
    std::vector<std::pair<long long, const lesson::StoredPupil*>> rows;
    // Points come from the recount of the stored verdicts, and removed pupils are left out of the
    // ranking.
    for (const lesson::StoredPupil& p : record.pupils)
        if (!p.removed)
            rows.push_back({points.at(p.number), &p});
    // Highest points come first; stable_sort keeps pupils with equal points in the order of
    // record.pupils.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    out << "lesson " << record.info.id << " code " << record.info.code << " rounds "
        << record.boards.size() << "/" << record.info.rounds << " verdicts "
        << record.verdicts.size() << "\n";
    // Ties share a rank: the rank becomes i + 1 only when the points differ from the row before,
    // so totals 50, 50 and 30 print ranks 1, 1 and 3.
    int rank = 0;
    long long previous = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].first != previous)
            rank = int(i) + 1;
        previous = rows[i].first;
        out << rank << '\t' << rows[i].first << '\t' << rows[i].second->name << '\n';
    }
    return true;
}

int runResults(const QStringList& args) {
    QTextStream err(stderr);
    if (args.isEmpty())
        return admin::wrongUse(QStringLiteral("Ergebnisdatei fehlt."), kResultsUsage);
    // The results file comes first; --lesson and --csv may follow in either order, each needs a
    // value, and anything else is a wrong call.
    const QString file = args.front();
    std::optional<qint64> id;
    QString csv;
    for (int k = 1; k < args.size(); ++k) {
        if (args[k] == QLatin1String("--lesson") && k + 1 < args.size())
            id = args[++k].toLongLong();
        else if (args[k] == QLatin1String("--csv") && k + 1 < args.size())
            csv = args[++k];
        else
            return admin::wrongUse(QStringLiteral("Falsches Argument \"%1\".").arg(args[k]),
                                   kResultsUsage);
    }
    // The file's existence is checked before the store opens it, so the message names the file
    // itself.
    if (!QFile::exists(file)) {
        err << "pelunar-admin lesson-results: " << file << " gibt es nicht.\n";
        return 1;
    }
    lesson::LessonStore store;
    data::Status status = store.open(file);
    if (!status) {
        err << "pelunar-admin lesson-results: " << status.error() << "\n";
        return 1;
    }
    // Without --lesson the last lesson stored in the file is read; a file holding no lesson gives
    // exit code 1.
    if (!id)
        id = store.lastLesson();
    if (!id) {
        err << "pelunar-admin lesson-results: In " << file << " ist keine Stunde gespeichert.\n";
        return 1;
    }
    const auto record = store.read(*id, status);
    if (!record) {
        err << "pelunar-admin lesson-results: " << status.error() << "\n";
        return 1;
    }
    QTextStream out(stdout);
    printRecord(*record, out);
    // The CSV is written after the ranking is printed, so a failed write still leaves the ranking
    // on stdout but makes the exit code 1.
    if (!csv.isEmpty() && !writeCsv(csv, record->csv(), err))
        return 1;
    return admin::finishOutput(out);
}

int runHost(const QStringList& args) {
    QTextStream err(stderr);
    lesson::HostedLesson::Options options;
    lesson::LessonSettings& s = options.settings;
    // Defaults that the options may override: a 10 s pause between rounds, the first round
    // starting once one pupil has joined, and a 240-minute limit on the whole run.
    s.pauseMs = 10000;
    s.startAfter = 1;
    QString csv;
    bool schoolBroker = false;
    int maxMinutes = 240;
    // Reads the argument after k as an integer in [low, high] and moves k past it. It returns
    // false and leaves value as it was when no argument follows, the argument is not a number or
    // it is out of range. For example, --seconds 3 fails the lower bound of 5 and ends the run
    // with the usage.
    auto number = [&](int& k, int low, int high, int& value) {
        bool ok = false;
        if (k + 1 >= args.size())
            return false;
        const int v = args[++k].toInt(&ok);
        if (!ok || v < low || v > high)
            return false;
        value = v;
        return true;
    };
    for (int k = 0; k < args.size(); ++k) {
        const QString& a = args[k];
        int value = 0;
        // Each branch sets ok; when ok is false after the branch, the run ends with the usage
        // naming the option.
        bool ok = true;
        if (a == QLatin1String("--language") && k + 1 < args.size()) {
            const QString language = args[++k];
            ok = admin::isLanguage(language);
            // languageFromText runs even for an unknown name, but ok is already false then, so the
            // run stops before s.language is used.
            s.language = languageFromText(language);
        } else if (a == QLatin1String("--seconds")) {
            ok = number(k, 5, 3600, s.seconds);
        } else if (a == QLatin1String("--rounds")) {
            ok = number(k, 1, limits::kMaxRounds, s.rounds);
        } else if (a == QLatin1String("--board") && k + 1 < args.size()) {
            const auto board = board_number::parse(args[++k]);
            ok = board.has_value();
            s.firstBoard = board;
        } else if (a == QLatin1String("--once")) {
            s.eachWordOnce = true;
        } else if (a == QLatin1String("--start-after")) {
            ok = number(k, 1, 100000, s.startAfter);
        } else if (a == QLatin1String("--pause")) {
            ok = number(k, 0, 3600, value);
            // Seconds from the command line become milliseconds: --pause 30 gives pauseMs 30000.
            s.pauseMs = value * 1000;
        } else if (a == QLatin1String("--grace")) {
            ok = number(k, 0, 120, value);
            s.graceMs = value * 1000;
        } else if (a == QLatin1String("--results") && k + 1 < args.size()) {
            options.resultsFile = args[++k];
        } else if (a == QLatin1String("--csv") && k + 1 < args.size()) {
            csv = args[++k];
        } else if (a == QLatin1String("--code") && k + 1 < args.size()) {
            options.code = args[++k];
            ok = lesson::isLessonCode(options.code);
        } else if (a == QLatin1String("--loopback")) {
            options.loopbackOnly = true;
        } else if (a == QLatin1String("--runtime") && k + 1 < args.size()) {
            options.runtimeFolder = args[++k];
        } else if (a == QLatin1String("--school-broker")) {
            schoolBroker = true;
        } else if (a == QLatin1String("--broker") && k + 1 < args.size()) {
            // RECHNER:PORT must split into exactly two parts, with a non-empty host and a port
            // from 1 to 65535. A login read earlier by --broker-login is carried over, so the two
            // options may come in either order.
            const QStringList parts = args[++k].split(QLatin1Char(':'));
            lesson::BrokerAddress given;
            given.host = parts.value(0);
            given.port = parts.value(1).toInt(&ok);
            ok = ok && parts.size() == 2 && !given.host.isEmpty() && given.port > 0 &&
                 given.port < 65536;
            if (options.schoolBroker) {
                given.user = options.schoolBroker->user;
                given.password = options.schoolBroker->password;
            }
            options.schoolBroker = given;
        } else if (a == QLatin1String("--broker-login") && k + 1 < args.size()) {
            // The login file holds the user on its first line and the password on its second, both
            // trimmed, and a file that cannot be opened makes ok false. When no --broker came
            // before, an empty address is created here for a later --broker to fill.
            QFile login(args[++k]);
            ok = login.open(QIODevice::ReadOnly);
            const QList<QByteArray> lines = login.readAll().split('\n');
            if (!options.schoolBroker)
                options.schoolBroker = lesson::BrokerAddress{};
            options.schoolBroker->user = QString::fromUtf8(lines.value(0)).trimmed();
            options.schoolBroker->password = QString::fromUtf8(lines.value(1)).trimmed();
        } else if (a == QLatin1String("--max-minutes")) {
            ok = number(k, 1, 24 * 60, maxMinutes);
        } else {
            ok = false;
        }
        if (!ok)
            return admin::wrongUse(QStringLiteral("Falsches Argument \"%1\".").arg(a), kHostUsage);
    }
    // --school-broker replaces the whole address given by --broker and --broker-login, login
    // included, with the one read from the configuration file that dataFolderInputs names. A file
    // without a server entry ends the run with exit code 1.
    if (schoolBroker) {
        lesson::SchoolBroker school;
        QString problem;
        const QString conf =
            data::dataFolderInputs(QCoreApplication::applicationDirPath()).configFile;
        if (!lesson::readSchoolBroker(conf, school, problem)) {
            err << "pelunar-admin lesson-host: "
                << (problem.isEmpty() ? QStringLiteral("In %1 ist kein Klassenspiel-Server "
                                                       "eingetragen.")
                                            .arg(conf)
                                      : problem)
                << "\n";
            return 1;
        }
        options.schoolBroker = school.address;
    }
    // Without --results the lesson is stored in klassenspiel.sqlite in the data folder.
    if (options.resultsFile.isEmpty())
        options.resultsFile =
            QDir(admin::dataFolder()).filePath(QStringLiteral("klassenspiel.sqlite"));

    // The word index of the chosen language must load before the lesson starts; the shared pointer
    // hands it on to the hosted lesson.
    auto index = std::make_shared<SolverIndex>();
    if (!admin::loadSolverIndex("lesson-host", dictionaryName(s.language), *index))
        return 1;

    SystemClock clock;
    lesson::HostedLesson hosted;
    const data::Status started = hosted.start(options, index, clock);
    if (!started) {
        err << "pelunar-admin lesson-host: " << started.error() << "\n";
        return 1;
    }
    // The handlers are installed only once the lesson has started; a signal before that ends the
    // process in the default way.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    {
        QTextStream out(stdout);
        const lesson::BrokerAddress pupils = hosted.pupilAddress();
        // The connection details are flushed at once, so a script or test reading stdout can pass
        // the code, host and port on to pupils while the lesson runs.
        out << "code: " << hosted.code() << "\n"
            << "host: " << pupils.host << "\n"
            << "addresses: " << lesson::localAddresses().join(QLatin1Char(' ')) << "\n"
            << "port: " << pupils.port << "\n"
            << "results: " << options.resultsFile << "\n"
            << "lesson: " << hosted.host().lessonId() << "\n";
        out.flush();
    }
    // The lesson runs until it is over, a signal ends it, or its time is up.
    const qint64 deadline = clock.steadyMsecs() + qint64(maxMinutes) * 60000;
    // Phase and round are printed only when one of them changes, starting from Waiting and round
    // 0, and each such line is flushed at once.
    int lastRound = 0;
    lesson::Phase lastPhase = lesson::Phase::Waiting;
    // Each pass ticks the host and then sleeps 50 ms. With the default 240 minutes the deadline
    // lies 14,400,000 ms after this point on the steady clock, and the loop also ends once the
    // phase reaches Finished.
    while (!g_stop && clock.steadyMsecs() < deadline) {
        hosted.host().tick();
        const lesson::Phase phase = hosted.host().phase();
        const int round = hosted.host().round();
        if (phase != lastPhase || round != lastRound) {
            QTextStream(stdout) << "phase: " << lesson::phaseName(phase) << " round " << round
                                << "\n";
            std::fflush(stdout);
            lastPhase = phase;
            lastRound = round;
        }
        if (phase == lesson::Phase::Finished)
            break;
        QThread::msleep(50);
    }
    const lesson::HostStats stats = hosted.host().stats();
    QTextStream out(stdout);
    out << "stats: received " << stats.received << " verdicts " << stats.verdicts << " accepted "
        << stats.accepted << " late " << stats.late << " repeats " << stats.repeatsOfSeq
        << " dropped " << stats.dropped() << " (oversized " << stats.oversized << " junk "
        << stats.junk << " malformed " << stats.malformed << " version " << stats.wrongVersion
        << " flood " << stats.flood << " unknown " << stats.unknownPupil << " foreign "
        << stats.foreignTopic << ") store-errors " << stats.storeErrors << "\n";
    // The live ranking is checked against a recount from the stored verdicts. The result counts as
    // equal only when the lesson can be read back and every ranked pupil has exactly the same
    // points there; a difference makes the exit code 1.
    const auto ranking = hosted.host().ranking();
    data::Status status = data::Status::success();
    const auto record = hosted.store().read(hosted.host().lessonId(), status);
    bool equal = record.has_value();
    if (record) {
        const auto recount = record->recount();
        for (const lesson::RankRow& row : ranking)
            equal = equal && recount.count(row.pupil) && recount.at(row.pupil) == row.points;
    }
    for (const lesson::RankRow& row : ranking)
        out << "rank: " << row.rank << '\t' << row.points << '\t' << row.name << '\n';
    out << "recount: " << (equal ? "equal" : "differs") << "\n";
    out.flush();
    // The CSV comes from the stored record, so it is written only when the lesson could be read
    // back.
    if (!csv.isEmpty() && record && !writeCsv(csv, record->csv(), err))
        return 1;
    hosted.stop();
    return admin::finishOutput(out, equal ? 0 : 1);
}

int runJoin(const QStringList& args) {
    QTextStream err(stderr);
    // The first three arguments are fixed: RECHNER:PORT, the lesson code and the pupil's name.
    // Options follow from the fourth argument on.
    if (args.size() < 3)
        return admin::wrongUse(QStringLiteral("Server, Code oder Name fehlt."), kJoinUsage);
    lesson::BrokerAddress address;
    const QStringList where = args[0].split(QLatin1Char(':'));
    bool ok = where.size() == 2;
    address.host = where.value(0);
    address.port = where.value(1).toInt(&ok) * (ok ? 1 : 0);
    const QString code = args[1];
    const QString name = args[2];
    if (!ok || address.port <= 0 || address.port > 65535 || !lesson::isLessonCode(code))
        return admin::wrongUse(QStringLiteral("Server oder Code ungültig."), kJoinUsage);
    // Unless --login replaces both, the pupil logs in as pupilUser with the lesson code as
    // password.
    address.user = lesson::LocalBroker::pupilUser();
    address.password = code;
    QString tokenFile;
    QStringList paths;
    int maxSeconds = 600;
    for (int k = 3; k < args.size(); ++k) {
        if (args[k] == QLatin1String("--token-file") && k + 1 < args.size()) {
            tokenFile = args[++k];
        } else if (args[k] == QLatin1String("--submit") && k + 1 < args.size()) {
            paths << args[++k];
        } else if (args[k] == QLatin1String("--login") && k + 1 < args.size()) {
            QFile login(args[++k]);
            if (!login.open(QIODevice::ReadOnly))
                return admin::wrongUse(QStringLiteral("Anmeldedatei fehlt."), kJoinUsage);
            const QList<QByteArray> lines = login.readAll().split('\n');
            address.user = QString::fromUtf8(lines.value(0)).trimmed();
            address.password = QString::fromUtf8(lines.value(1)).trimmed();
        } else if (args[k] == QLatin1String("--max-seconds") && k + 1 < args.size()) {
            // The limit is clamped to 1 through 86400 seconds; a value that is not a number reads
            // as 0 and so becomes 1.
            maxSeconds = std::clamp(args[++k].toInt(), 1, 24 * 3600);
        } else {
            return admin::wrongUse(QStringLiteral("Falsches Argument \"%1\".").arg(args[k]),
                                   kJoinUsage);
        }
    }
    QString error;
    // An empty token means loading or creating it failed, and error says why.
    const QString token = lesson::loadOrCreateToken(tokenFile, error);
    if (token.isEmpty()) {
        err << "pelunar-admin lesson-join: " << error << "\n";
        return 1;
    }
    SystemClock clock;
    lesson::MqttTransport transport(address, lesson::clientIdForToken(token), 5);
    lesson::LessonClient client(transport, clock, code, name, token);
    // answers is filled by onVerdict and emptied by the loop below, and the mutex guards it, so
    // verdicts that arrive while the loop prints are kept for the next pass.
    std::mutex mutex;
    std::vector<lesson::Verdict> answers;
    client.onVerdict = [&](const lesson::Verdict& v) {
        std::lock_guard lock(mutex);
        answers.push_back(v);
    };
    client.attach();
    if (!transport.start(error)) {
        err << "pelunar-admin lesson-join: " << error << "\n";
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    QTextStream out(stdout);
    bool welcomed = false;
    const qint64 deadline = clock.steadyMsecs() + qint64(maxSeconds) * 1000;
    while (!g_stop && clock.steadyMsecs() < deadline) {
        const lesson::ClientView view = client.view();
        // A refusal ends the run at once with exit code 1, after the transport is stopped.
        if (!view.refused.isEmpty()) {
            out << "refused: " << view.refused << "\n";
            out.flush();
            transport.stop();
            return 1;
        }
        if (view.welcomed && !welcomed) {
            welcomed = true;
            out << "welcome: " << view.name << " round " << view.round << " points " << view.points
                << " total " << view.total << " found " << view.found.join(QLatin1Char(','))
                << " remaining_ms " << client.remainingMs() << "\n";
        }
        // Paths are sent one per pass and only while the round has time left. A path leaves the
        // queue only when submit returns a sequence number, so one that returns nothing is tried
        // again on the next pass.
        if (!paths.isEmpty() && client.remainingMs() > 0) {
            if (const auto seq = client.submit(paths.front())) {
                out << "sent: " << *seq << " " << paths.front() << "\n";
                paths.removeFirst();
            }
        }
        {
            std::lock_guard lock(mutex);
            for (const lesson::Verdict& v : answers)
                out << "verdict: " << v.seq << " " << v.word << " " << v.outcome << " " << v.award
                    << " total " << v.total << "\n";
            answers.clear();
        }
        out.flush();
        // The client leaves only once the phase is "finished" and client.pending() is 0; otherwise
        // it keeps polling until a signal or the deadline.
        if (view.phase == QLatin1String("finished") && client.pending() == 0)
            break;
        QThread::msleep(50);
    }
    // Reached after the finish, a signal or the deadline alike, and the exit code is 0 in each of
    // these cases.
    out << "end: " << client.view().phase << " total " << client.view().total << "\n";
    out.flush();
    client.leave();
    transport.stop();
    return 0;
}

// Each registration object adds one command, with its usage and handler, to the admin tool.
AdminCommandRegistration host{{"lesson-host", kHostUsage, runHost}};
AdminCommandRegistration join{{"lesson-join", kJoinUsage, runJoin}};
AdminCommandRegistration results{{"lesson-results", kResultsUsage, runResults}};

}  // namespace
