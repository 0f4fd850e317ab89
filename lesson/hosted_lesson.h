#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

#include "data/status.h"
#include "lesson/broker_address.h"
#include "lesson/lesson_host.h"
#include "lesson/lesson_store.h"
#include "lesson/local_broker.h"
#include "lesson/mqtt_transport.h"

class Clock;
class SolverIndex;

namespace lesson {

// A lesson as the teacher's computer (or a school server) hosts it: the broker (the school's, or
// a mosquitto of its own), the host's connection, the judge and the results file, started and
// stopped together. Used by the teacher's screens, by pelunar-admin lesson-host and by the
// benchmark.
class HostedLesson {
  public:
    struct Options {
        LessonSettings settings;
        QString code;         // empty: a new random code
        QString resultsFile;  // the SQLite results file (created when missing)
        // The school's broker; none: a mosquitto of the lesson's own.
        std::optional<BrokerAddress> schoolBroker;
        bool loopbackOnly = false;  // the own broker listens on 127.0.0.1 only
        QString runtimeFolder;      // see LocalBroker::Options
        int keepAliveSeconds = 10;
    };

    HostedLesson() = default;
    ~HostedLesson();
    HostedLesson(const HostedLesson&) = delete;
    HostedLesson& operator=(const HostedLesson&) = delete;

    data::Status start(const Options& options, std::shared_ptr<const SolverIndex> index,
                       const Clock& clock);
    // Ends the lesson (the state says so), disconnects and stops the own broker.
    void stop();

    LessonHost& host() { return *m_host; }
    LessonStore& store() { return m_store; }
    const QString& code() const { return m_code; }
    // How a pupil's computer connects: the broker's address (the own broker: this computer's
    // name), the pupils' account and, for the own broker, the code as password.
    BrokerAddress pupilAddress() const { return m_pupilAddress; }
    // The own broker's port (0 with a school broker).
    int port() const { return m_broker.port(); }
    LocalBroker& localBroker() { return m_broker; }

  private:
    LocalBroker m_broker;
    std::unique_ptr<MqttTransport> m_transport;
    std::unique_ptr<LessonHost> m_host;
    LessonStore m_store;
    QString m_code;
    BrokerAddress m_pupilAddress;
    std::atomic<bool> m_opened{
        false};  // the host has opened the lesson: a reconnection announces it again
};

// A new random lesson code of kCodeDigits digits (no leading zero).
QString newLessonCode();
// This computer's name, and its addresses (IPv4 first, loopback last) for the projector.
QString computerName();
QStringList localAddresses();

}  // namespace lesson
