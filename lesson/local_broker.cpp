/*
 * Runs a private mosquitto broker for one lesson. start() first ends any broker a crashed game
 * left behind. It then writes an owner-only password file (hashed in place by mosquitto_passwd),
 * an ACL and a configuration into a fresh temporary folder, launches mosquitto on a free port and
 * polls that port until it accepts connections. A marker file in the runtime folder records the
 * broker's process id and configuration path, which stopLeftover() reads on a later start. stop()
 * ends the process, removes the marker and deletes the folder; it runs from the destructor and at
 * the beginning of start().
 */
#include "lesson/local_broker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "lesson/protocol.h"

namespace lesson {

// Binds port 0 so the kernel picks a free port, reads it back with getsockname and closes the
// socket again; returns 0 when any step fails. start() asks for a new port on each of its
// attempts.
int freePort(bool loopbackOnly) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(loopbackOnly ? INADDR_LOOPBACK : INADDR_ANY);
    address.sin_port = 0;
    int port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

namespace {
// Readiness probe: a plain TCP connect to the loopback address, which also reaches a broker
// listening on every address.
bool acceptsConnections(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed write
// leaves no half-written file; the owner-only permissions are set before any content is written.
bool writeFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(content);
    return file.commit();
}

// Appends newToken() results until there are at least twice as many characters as bytes, then cuts
// to exactly that length: 16 bytes give 32 characters.
QString randomHex(int bytes) {
    QString text;
    while (text.size() < bytes * 2) text += newToken();
    return text.left(bytes * 2);
}

// An explicit folder wins; otherwise a "pelunar" subfolder of the runtime location, or of the
// temporary folder when the system reports no runtime location.
QString runtimeFolderOr(const QString& folder) {
    if (!folder.isEmpty())
        return folder;
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return QDir(base).filePath(QStringLiteral("pelunar"));
}
}  // namespace

LocalBroker::LocalBroker() = default;
LocalBroker::~LocalBroker() {
    stop();
}

QString LocalBroker::findMosquitto() {
    QString found = QStandardPaths::findExecutable(QStringLiteral("mosquitto"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(
            QStringLiteral("mosquitto"),
            {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    return found;
}

QString LocalBroker::missingMessage() {
    return QStringLiteral(
        "Für das Klassenspiel fehlt das Programm „mosquitto“ (der Nachrichten-Server, über den "
        "die Rechner der Klasse verbunden werden).\n"
        "Bitte lassen Sie das Paket „mosquitto“ installieren, zum Beispiel mit\n"
        "    sudo apt install mosquitto\n"
        "oder tragen Sie den Server der Schule in /etc/pelunar/pelunar.conf ein "
        "(Abschnitt [Klassenspiel]).\n"
        "Das normale Spiel an einem Rechner ist davon nicht betroffen.");
}

QString LocalBroker::markerPath(const QString& runtimeFolder) {
    return QDir(runtimeFolderOr(runtimeFolder)).filePath(QStringLiteral("klassenspiel-broker.pid"));
}

bool LocalBroker::stopLeftover(const QString& runtimeFolder) {
    const QString marker = markerPath(runtimeFolder);
    QFile file(marker);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The marker holds the process id on its first line and the configuration path on its second,
    // as start() writes it. It is removed before being checked, so a broken marker is not read
    // again.
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    QFile::remove(marker);
    if (lines.size() < 2)
        return false;
    bool ok = false;
    const qint64 pid = lines[0].trimmed().toLongLong(&ok);
    const QByteArray config = lines[1].trimmed();
    // Rejecting ids of 1 and below keeps kill() away from init, the own process group and every
    // process.
    if (!ok || pid <= 1 || config.isEmpty())
        return false;
    // Only the broker the marker names: its command line holds the configuration's path.
    bool stopped = false;
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray command = cmdline.readAll();
        // The process id may belong to an unrelated program by now, so both checks must pass
        // before any signal is sent.
        if (command.contains(config) && command.contains("mosquitto")) {
            ::kill(pid_t(pid), SIGTERM);
            // Waits up to 30 × 100 ms, about 3 seconds, for the process to vanish from /proc
            // before forcing it with SIGKILL.
            for (int k = 0; k < 30 && QFile::exists(QStringLiteral("/proc/%1").arg(pid)); ++k)
                QThread::msleep(100);
            if (QFile::exists(QStringLiteral("/proc/%1").arg(pid)))
                ::kill(pid_t(pid), SIGKILL);
            stopped = true;
        }
    }
    // The leftover's private folder (its password file), also when its broker has already
    // ended with its game: only a folder of ours, as start() makes them.
    const QFileInfo folder(QFileInfo(QString::fromLocal8Bit(config)).absolutePath());
    // Each check guards removeRecursively: the name must carry start()'s prefix, and the entry
    // must be a real directory rather than a symlink, belong to the effective user and sit
    // directly in the temporary folder.
    if (folder.fileName().startsWith(QStringLiteral("pelunar-broker-")) && !folder.isSymLink() &&
        folder.isDir() && folder.ownerId() == ::geteuid() &&
        QFileInfo(folder.absolutePath()).canonicalFilePath() ==
            QFileInfo(QDir::tempPath()).canonicalFilePath())
        QDir(folder.absoluteFilePath()).removeRecursively();
    return stopped;
}

data::Status LocalBroker::start(const Options& options) {
    stop();
    const QString program = options.mosquitto.isEmpty() ? findMosquitto() : options.mosquitto;
    if (program.isEmpty())
        return data::Status::failure(missingMessage());
    // A shared broker needs an explicit pupil password; a single lesson needs a valid code, which
    // then becomes the pupil password.
    if (options.anyLesson ? options.pupilPassword.isEmpty() : !isLessonCode(options.code))
        return data::Status::failure(QStringLiteral("Der Code der Stunde ist ungültig."));
    const QString pupilPassword = options.anyLesson ? options.pupilPassword : options.code;
    const QString runtime = runtimeFolderOr(options.runtimeFolder);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Must run before m_marker is written below, because it removes whatever marker it finds.
    stopLeftover(options.runtimeFolder);

    // QTemporaryDir replaces XXXXXX with random characters and deletes the folder, password files
    // included, when m_dir is reset.
    m_dir = std::make_unique<QTemporaryDir>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("pelunar-broker-XXXXXX")));
    if (!m_dir->isValid())
        return data::Status::failure(
            QStringLiteral("Der Ordner für den Klassenspiel-Server kann nicht angelegt werden."));
    const QDir dir(m_dir->path());
    m_hostPassword = randomHex(16);

    // Passwords are written in plain text and hashed in place by mosquitto_passwd, so that no
    // password shows on a command line.
    const QString passwd = dir.filePath(QStringLiteral("passwd"));
    if (!writeFile(passwd, (hostUser() + QLatin1Char(':') + m_hostPassword + QLatin1Char('\n') +
                            pupilUser() + QLatin1Char(':') + pupilPassword + QLatin1Char('\n'))
                               .toUtf8()))
        return data::Status::failure(
            QStringLiteral("Die Kennwortdatei kann nicht geschrieben werden."));
    QString passwdTool = QStandardPaths::findExecutable(QStringLiteral("mosquitto_passwd"));
    if (passwdTool.isEmpty())
        passwdTool = QFileInfo(program).dir().filePath(QStringLiteral("mosquitto_passwd"));
    {
        QProcess hash;
        hash.start(passwdTool, {QStringLiteral("-U"), passwd});
        // Waits at most 10 seconds; on any failure the plain-text password file is removed before
        // returning.
        if (!hash.waitForFinished(10000) || hash.exitStatus() != QProcess::NormalExit ||
            hash.exitCode() != 0) {
            QFile::remove(passwd);
            return data::Status::failure(QStringLiteral(
                "Das Programm „mosquitto_passwd“ (Paket mosquitto) fehlt oder schlug fehl."));
        }
    }
    // With anyLesson the base holds the MQTT single-level wildcard "+", so the ACL covers every
    // lesson code.
    const QString base = Topics{options.anyLesson ? QStringLiteral("+") : options.code}.base();
    const QString acl = dir.filePath(QStringLiteral("acl"));
    // The host may read and write everything under the base, and the pupil account may only read
    // state and results. In the patterns, %c is the connecting client id, so each client may write
    // only to its own in/ topic and read its own out/ topic.
    const QByteArray aclText =
        (QStringLiteral("user %1\ntopic readwrite %2#\n\n"
                        "user %3\ntopic read %4state\ntopic read %4results\n\n"
                        "pattern write %4in/%c\npattern read %4out/%c\n")
             .arg(hostUser(), base, pupilUser(), base))
            .toUtf8();
    if (!writeFile(acl, aclText))
        return data::Status::failure(
            QStringLiteral("Die ACL-Datei kann nicht geschrieben werden."));

    const QString config = dir.filePath(QStringLiteral("mosquitto.conf"));
    const QString log = dir.filePath(QStringLiteral("mosquitto.log"));
    // Up to three attempts, each with a fresh port and a rewritten configuration; a broker that
    // exits or never accepts connections is killed before the next attempt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = freePort(options.loopbackOnly);
        QString text = QStringLiteral(
                           "per_listener_settings false\nallow_anonymous false\n"
                           "password_file %1\nacl_file %2\npersistence false\n"
                           "max_queued_messages 0\nmax_inflight_messages 0\nset_tcp_nodelay true\n"
                           "log_dest file %3\nlog_type error\nlog_type warning\n"
                           "listener %4%5\n")
                           .arg(passwd, acl, log)
                           .arg(m_port)
                           .arg(options.loopbackOnly ? QStringLiteral(" 127.0.0.1") : QString());
        // When started as root, mosquitto otherwise switches to another user, and that user could
        // not read the owner-only files in the private folder.
        if (::geteuid() == 0)
            text += QStringLiteral("user root\n");
        if (!writeFile(config, text.toUtf8()))
            return data::Status::failure(
                QStringLiteral("Die Server-Einstellungen können nicht geschrieben werden."));

        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        // The broker ends with the program that started it, also when that is killed or ended by
        // the session's logout: no lesson's broker stays open on the network after its game.
        // (The kernel sends the signal when the starting thread ends; this is the main thread.)
        m_process->setChildProcessModifier([parent = ::getpid()] {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // Covers a parent that died between the fork and prctl(): the death signal would then
            // never come, so the child exits by itself.
            if (::getppid() != parent)
                ::_exit(1);
        });
        m_process->start(program, {QStringLiteral("-c"), config});
        // A program that cannot be started at all is reported like a missing installation.
        if (!m_process->waitForStarted(5000)) {
            m_process.reset();
            return data::Status::failure(missingMessage());
        }
        m_marker = markerPath(options.runtimeFolder);
        // The same two-line layout that stopLeftover() parses.
        writeFile(m_marker, QByteArray::number(m_process->processId()) + '\n' +
                                QFile::encodeName(config) + '\n');
        // Polls every 100 ms for up to 100 rounds, about 10 seconds, and gives up early when
        // mosquitto has already exited, for example over a configuration it rejects.
        for (int k = 0; k < 100; ++k) {
            if (m_process->state() != QProcess::Running)
                break;
            if (acceptsConnections(m_port))
                return data::Status::success();
            QThread::msleep(100);
        }
        m_process->kill();
        m_process->waitForFinished(3000);
        m_process.reset();
    }
    // The log is read before stop(), which deletes the temporary folder holding it; when the log
    // is not empty, its text is appended on a new line.
    QFile logFile(log);
    QString detail;
    if (logFile.open(QIODevice::ReadOnly))
        detail = QString::fromUtf8(logFile.readAll()).trimmed();
    stop();
    return data::Status::failure(
        QStringLiteral("Der Klassenspiel-Server (mosquitto) startet nicht.%1")
            .arg(detail.isEmpty() ? QString() : QStringLiteral("\n") + detail));
}

void LocalBroker::stop() {
    if (m_process) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
        m_process.reset();
    }
    if (!m_marker.isEmpty()) {
        QFile::remove(m_marker);
        m_marker.clear();
    }
    // Resetting the temporary directory deletes the configuration and password files.
    m_dir.reset();
    m_port = 0;
}

bool LocalBroker::running() const {
    return m_process && m_process->state() == QProcess::Running;
}

qint64 LocalBroker::pid() const {
    return m_process ? m_process->processId() : 0;
}

QString LocalBroker::configFolder() const {
    return m_dir ? m_dir->path() : QString();
}

}  // namespace lesson
