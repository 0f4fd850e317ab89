/*
 * Leads and joins lessons over an in-process MemoryBroker instead of a network. lead builds a
 * LessonHost on a broker client subscribed to the lesson's incoming topics. join builds a
 * LessonClient on a broker client named for a fresh token. Polling either kind of lesson calls the
 * broker's deliver, and every led lesson reports the same join address.
 */
#include "support/memory_lesson_network.h"

#include "lesson/protocol.h"

namespace {

class MemoryLed : public lesson::LedLesson {
  public:
    lesson::LessonHost& host() override { return *m_host; }
    lesson::LessonStore* store() override { return m_store.isOpen() ? &m_store : nullptr; }
    QString joinAddress() const override { return QStringLiteral("lehrerpc:1883"); }
    QStringList numericAddresses() const override { return m_addresses; }
    void poll() override { m_broker->deliver(); }

    MemoryBroker* m_broker = nullptr;
    QStringList m_addresses;
    std::unique_ptr<MemoryBroker::Client> m_transport;
    lesson::LessonStore m_store;
    // m_host is declared after m_transport and m_store, so it is destroyed first, while the
    // transport and store it refers to still exist.
    std::unique_ptr<lesson::LessonHost> m_host;
};

class MemoryJoined : public lesson::JoinedLesson {
  public:
    lesson::LessonClient& client() override { return *m_client; }
    void poll() override { m_broker->deliver(); }

    MemoryBroker* m_broker = nullptr;
    std::unique_ptr<MemoryBroker::Client> m_transport;
    std::unique_ptr<lesson::LessonClient> m_client;
};

}  // namespace

data::Status MemoryLessonNetwork::lead(const lesson::LessonSettings& settings,
                                       std::shared_ptr<const SolverIndex> index,
                                       const Clock& clock,
                                       std::unique_ptr<lesson::LedLesson>& lesson) {
    auto led = std::make_unique<MemoryLed>();
    led->m_broker = &broker;
    led->m_addresses = numericAddresses;
    // Without a results file the store stays closed, and the host is given a null store.
    if (!resultsFile.isEmpty()) {
        const data::Status opened = led->m_store.open(resultsFile);
        if (!opened)
            return opened;
    }
    led->m_transport = broker.client(QStringLiteral("host-") + code);
    led->m_host = std::make_unique<lesson::LessonHost>(
        settings, code, std::move(index), *led->m_transport,
        led->m_store.isOpen() ? &led->m_store : nullptr, clock);
    led->m_transport->addSubscription(lesson::Topics{code}.inAll());
    lesson::LessonHost* host = led->m_host.get();
    LessonTransport::Handlers handlers;
    handlers.message = [host](const QString& topic, const QByteArray& payload) {
        host->receive(topic, payload);
    };
    led->m_transport->setHandlers(std::move(handlers));
    QString error;
    // Nothing is handed to lesson until the transport has started and the host has opened. On
    // failure, led and everything it built are destroyed on return.
    if (!led->m_transport->start(error))
        return data::Status::failure(error);
    const data::Status opened = led->m_host->open();
    if (!opened)
        return opened;
    lesson = std::move(led);
    return data::Status::success();
}

data::Status MemoryLessonNetwork::join(const QString& joinCode, const QString& where,
                                       const QString& name, const Clock& clock,
                                       std::unique_ptr<lesson::JoinedLesson>& lesson) {
    // lastWhere is recorded before the code is checked, so a test sees the address even for a
    // rejected code.
    lastWhere = where;
    if (!lesson::isLessonCode(joinCode))
        return data::Status::failure(QStringLiteral("Der Code der Stunde hat 6 Ziffern."));
    auto joined = std::make_unique<MemoryJoined>();
    joined->m_broker = &broker;
    const QString token = lesson::newToken();
    joined->m_transport = broker.client(lesson::clientIdForToken(token));
    joined->m_client =
        std::make_unique<lesson::LessonClient>(*joined->m_transport, clock, joinCode, name, token);
    joined->m_client->attach();
    QString error;
    if (!joined->m_transport->start(error))
        return data::Status::failure(error);
    lesson = std::move(joined);
    return data::Status::success();
}
