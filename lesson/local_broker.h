#pragma once

#include <QProcess>
#include <QString>
#include <memory>

#include "data/status.h"

class QTemporaryDir;

namespace lesson {

// The lesson's own mosquitto, started by the teacher's game when the school has no broker of its
// own: a configuration generated in a private temporary folder (one listener on a free port, no
// anonymous access, a password file and an ACL made for this lesson), stopped when the lesson
// ends. A marker in the runtime folder names the running broker, so that a later start stops a
// broker left behind by a game that crashed.
//
// Accounts: the host as "lehrer" with a random password; the pupils as "schueler" with the
// lesson's code as password, so that only who knows the code can connect. The ACL lets a pupil
// write only to its own in/<client id> topic and read the lesson's state, results and its own
// out/<client id> topic.
class LocalBroker {
  public:
    struct Options {
        QString code;               // the lesson's code
        bool loopbackOnly = false;  // listen on 127.0.0.1 only (tests); else on every address
        QString runtimeFolder;      // where the marker lives; empty: the user's runtime folder
        QString mosquitto;          // the program; empty: found on the path and in /usr/sbin
        // Many lessons on one broker, as a school runs it: the ACL holds for every lesson code
        // and the pupils' password is pupilPassword instead of the code.
        bool anyLesson = false;
        QString pupilPassword;
    };

    LocalBroker();
    ~LocalBroker();  // stops the broker
    LocalBroker(const LocalBroker&) = delete;
    LocalBroker& operator=(const LocalBroker&) = delete;

    // Stops a leftover broker, writes the configuration and starts mosquitto; returns once it
    // takes connections (at most 10 seconds).
    data::Status start(const Options& options);
    void stop();
    bool running() const;

    int port() const { return m_port; }
    qint64 pid() const;
    static QString hostUser() { return QStringLiteral("lehrer"); }
    static QString pupilUser() { return QStringLiteral("schueler"); }
    const QString& hostPassword() const { return m_hostPassword; }
    QString configFolder() const;

    // The mosquitto program, or empty when it is not installed.
    static QString findMosquitto();
    // What is missing and how to get it, in German, when the mosquitto package is not installed.
    static QString missingMessage();
    // The marker file in runtimeFolder (empty: the user's runtime folder).
    static QString markerPath(const QString& runtimeFolder);
    // Stops the broker a marker names when it is still running as started (its command line
    // names the configuration the marker names) and removes its private folder; true when a
    // broker was stopped.
    static bool stopLeftover(const QString& runtimeFolder);

  private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_marker;
    QString m_hostPassword;
    int m_port = 0;
};

// A free TCP port on the loopback address (or on every address), as the system hands it out.
int freePort(bool loopbackOnly);

}  // namespace lesson
