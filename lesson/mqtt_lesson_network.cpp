/*
 * Opens lessons over MQTT. lead() starts a HostedLesson, on the school's broker when the
 * configuration file names one and otherwise on its own broker. join() connects a pupil's
 * LessonClient through an MqttTransport, either to the school's broker or to the host address the
 * pupil typed in. Both hand the result back through the out-parameter only on success, so a failed
 * call leaves the caller's pointer untouched. The wrapper classes own all objects of one lesson
 * behind that single pointer.
 */
#include "lesson/mqtt_lesson_network.h"

#include "lesson/broker_address.h"
#include "lesson/hosted_lesson.h"
#include "lesson/local_broker.h"
#include "lesson/mqtt_transport.h"
#include "lesson/protocol.h"
#include "lesson/token_store.h"

namespace lesson {

namespace {

class MqttLedLesson : public LedLesson {
  public:
    LessonHost& host() override { return hosted.host(); }
    LessonStore* store() override { return hosted.store().isOpen() ? &hosted.store() : nullptr; }
    // With a school broker, pupils are not given an address, so none is shown.
    QString joinAddress() const override {
        if (school)
            return {};
        const BrokerAddress a = hosted.pupilAddress();
        return QStringLiteral("%1:%2").arg(a.host).arg(a.port);
    }
    QStringList numericAddresses() const override {
        QStringList list;
        if (school)
            return list;
        for (const QString& address : localAddresses()) {
            // Addresses containing a colon are IPv6 and get brackets so the port stays separate,
            // as in "[::1]:1883".
            list << (address.contains(QLatin1Char(':'))
                         ? QStringLiteral("[%1]:%2").arg(address).arg(hosted.port())
                         : QStringLiteral("%1:%2").arg(address).arg(hosted.port()));
        }
        return list;
    }

    HostedLesson hosted;
    bool school = false;
};

class MqttJoinedLesson : public JoinedLesson {
  public:
    MqttJoinedLesson(const BrokerAddress& address, const QString& token, const Clock& clock,
                     const QString& code, const QString& name)
        : transport(address, clientIdForToken(token), 5),
          lessonClient(transport, clock, code, name, token) {}
    ~MqttJoinedLesson() override { transport.stop(); }
    LessonClient& client() override { return lessonClient; }

    // Declared before lessonClient, so the transport is built first and outlives the client that
    // refers to it; the destructor stops it before either member is destroyed.
    MqttTransport transport;
    LessonClient lessonClient;
};

}  // namespace

MqttLessonNetwork::MqttLessonNetwork(QString configFile, QString resultsFile, QString tokenFile)
    : m_configFile(std::move(configFile)),
      m_resultsFile(std::move(resultsFile)),
      m_tokenFile(std::move(tokenFile)) {}

LessonReadiness MqttLessonNetwork::readiness() const {
    return lessonReadiness(LocalBroker::findMosquitto(), m_configFile);
}

data::Status MqttLessonNetwork::lead(const LessonSettings& settings,
                                     std::shared_ptr<const SolverIndex> index, const Clock& clock,
                                     std::unique_ptr<LedLesson>& lesson) {
    auto led = std::make_unique<MqttLedLesson>();
    HostedLesson::Options options;
    options.settings = settings;
    options.resultsFile = m_resultsFile;
    options.loopbackOnly = m_loopbackOnly;
    options.runtimeFolder = m_runtimeFolder;
    SchoolBroker school;
    QString problem;
    // A configuration without a usable school broker falls back to the own broker; the reason left
    // in problem is not used here.
    if (readSchoolBroker(m_configFile, school, problem)) {
        options.schoolBroker = school.address;
        led->school = true;
    }
    const data::Status started = led->hosted.start(options, std::move(index), clock);
    if (!started)
        return started;
    lesson = std::move(led);
    return data::Status::success();
}

data::Status MqttLessonNetwork::join(const QString& code, const QString& where,
                                     const QString& name, const Clock& clock,
                                     std::unique_ptr<JoinedLesson>& lesson) {
    if (!isLessonCode(code))
        return data::Status::failure(
            QStringLiteral("Der Code der Stunde hat %1 Ziffern.").arg(kCodeDigits));
    BrokerAddress address;
    SchoolBroker school;
    QString problem;
    if (readSchoolBroker(m_configFile, school, problem)) {
        address = school.address;
    } else {
        QString why;
        // where is parsed into host and port. The pupil then logs in with LocalBroker's pupil
        // account and the lesson code as password, matching the password file a hosting
        // LocalBroker writes for a single lesson.
        if (!readHostAddress(where, address.host, address.port, why))
            return data::Status::failure(why);
        address.user = LocalBroker::pupilUser();
        address.password = code;
    }
    QString error;
    // An empty token ends the join with the error text filled in by loadOrCreateToken.
    const QString token = loadOrCreateToken(m_tokenFile, error);
    if (token.isEmpty())
        return data::Status::failure(error);
    auto joined = std::make_unique<MqttJoinedLesson>(address, token, clock, code, name);
    // attach() runs before the transport starts. When start fails, joined is destroyed here and
    // its destructor stops the transport.
    joined->lessonClient.attach();
    if (!joined->transport.start(error))
        return data::Status::failure(error);
    lesson = std::move(joined);
    return data::Status::success();
}

}  // namespace lesson
