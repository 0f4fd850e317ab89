/*
 * Runs the teacher's side of a lesson. start picks or checks the lesson code, opens the results
 * store if one is named, and uses the school's broker or starts a local one. It then wires an MQTT
 * transport to a LessonHost. start calls stop first, so it can restart a lesson, and the
 * destructor calls stop, so a lesson ends with its object.
 */
#include "lesson/hosted_lesson.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <unistd.h>

#include <QRandomGenerator>

namespace lesson {

QString newLessonCode() {
    // first becomes 10 to the power kCodeDigits - 1, and bounded returns a value in [first, first
    // × 10), so the code has exactly kCodeDigits digits. With 6 digits it lies between 100000 and
    // 999999.
    quint32 first = 1;  // the smallest code: 1 and kCodeDigits - 1 zeros
    for (int k = 1; k < kCodeDigits; ++k) first *= 10;
    return QString::number(QRandomGenerator::system()->bounded(first, first * 10));
}

QString computerName() {
    char name[256] = {};
    // One byte is held back and the buffer is zeroed, so the name stays terminated even if
    // gethostname truncates it.
    if (::gethostname(name, sizeof name - 1) != 0)
        return QStringLiteral("localhost");
    return QString::fromLocal8Bit(name);
}

QStringList localAddresses() {
    QStringList v4, v6, loop;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || !(a->ifa_flags & IFF_UP))
            continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6)
            continue;
        char host[NI_MAXHOST] = {};
        const socklen_t size = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        if (::getnameinfo(a->ifa_addr, size, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
            continue;
        const QString text = QString::fromLatin1(host);
        // Results come out as non-loopback IPv4, then IPv6 without the fe80 link-local ones, then
        // loopback last.
        if (a->ifa_flags & IFF_LOOPBACK)
            loop << text;
        else if (family == AF_INET)
            v4 << text;
        else if (!text.startsWith(QStringLiteral("fe80")))
            v6 << text;
    }
    ::freeifaddrs(list);
    return v4 + v6 + loop;
}

HostedLesson::~HostedLesson() {
    stop();
}

data::Status HostedLesson::start(const Options& options, std::shared_ptr<const SolverIndex> index,
                                 const Clock& clock) {
    stop();
    m_code = options.code.isEmpty() ? newLessonCode() : options.code;
    if (!isLessonCode(m_code))
        return data::Status::failure(
            QStringLiteral("Der Code der Stunde muss %1 Ziffern haben.").arg(kCodeDigits));
    if (!options.resultsFile.isEmpty()) {
        const data::Status opened = m_store.open(options.resultsFile);
        if (!opened)
            return opened;
    }
    BrokerAddress hostAddress;
    // With a school broker the host uses the configured credentials, while pupils get the same
    // address with user and password cleared.
    if (options.schoolBroker) {
        hostAddress = *options.schoolBroker;
        m_pupilAddress = *options.schoolBroker;
        m_pupilAddress.user.clear();
        m_pupilAddress.password.clear();
    } else {
        LocalBroker::Options brokerOptions;
        brokerOptions.code = m_code;
        brokerOptions.loopbackOnly = options.loopbackOnly;
        brokerOptions.runtimeFolder = options.runtimeFolder;
        const data::Status started = m_broker.start(brokerOptions);
        if (!started)
            return started;
        hostAddress.host = QStringLiteral("127.0.0.1");
        hostAddress.port = m_broker.port();
        hostAddress.user = LocalBroker::hostUser();
        hostAddress.password = m_broker.hostPassword();
        // With a local broker the host connects over loopback. Pupils reach this computer by its
        // name, or by loopback in a loopback-only lesson, and log in with the lesson code as
        // password.
        m_pupilAddress.host = options.loopbackOnly ? QStringLiteral("127.0.0.1") : computerName();
        m_pupilAddress.port = m_broker.port();
        m_pupilAddress.user = LocalBroker::pupilUser();
        m_pupilAddress.password = m_code;
    }
    m_transport = std::make_unique<MqttTransport>(hostAddress, QStringLiteral("host-") + m_code,
                                                  options.keepAliveSeconds);
    m_host = std::make_unique<LessonHost>(options.settings, m_code, std::move(index), *m_transport,
                                          m_store.isOpen() ? &m_store : nullptr, clock);
    m_transport->addSubscription(Topics{m_code}.inAll());
    m_transport->setWill(Topics{m_code}.state(), LessonHost::hostGone(), true);
    LessonTransport::Handlers handlers;
    LessonHost* host = m_host.get();
    handlers.message = [host](const QString& topic, const QByteArray& payload) {
        host->receive(topic, payload);
    };
    std::atomic<bool>* isOpen = &m_opened;
    // Announces only once m_opened is set, so the first connection before open() does nothing
    // here, while a later reconnect announces again.
    handlers.connected = [host, isOpen] {
        if (*isOpen)
            host->announce();
    };
    m_transport->setHandlers(std::move(handlers));
    QString error;
    // Failures from here on call stop(), which also stops a local broker started above.
    if (!m_transport->start(error)) {
        stop();
        return data::Status::failure(error);
    }
    const data::Status opened = m_host->open();
    if (!opened) {
        stop();
        return opened;
    }
    m_opened = true;
    return data::Status::success();
}

void HostedLesson::stop() {
    // Cleared first, so a connection made during teardown does not announce; finish is sent only
    // over a live connection.
    m_opened = false;
    if (m_host && m_transport && m_transport->isConnected())
        m_host->finish();
    if (m_transport)
        m_transport->stop();
    // The transport goes before the host, because its handlers hold a raw pointer to the host.
    m_transport.reset();
    m_host.reset();
    m_broker.stop();
}

}  // namespace lesson
