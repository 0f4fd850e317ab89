/*
 * Simulates an MQTT broker for tests. publish() stores retained payloads and copies each message
 * into one pending queue, once per session with a matching filter. deliver() later hands pending
 * messages to the handlers of online clients or parks them in the session of an absent client.
 * Clients reach their session by client id; reconnect() puts parked messages back at the front of
 * the queue and sends what was published while disconnected, and drop() publishes the will.
 */
#include "lesson/memory_transport.h"

#include <QStringList>

std::unique_ptr<MemoryBroker::Client> MemoryBroker::client(const QString& clientId) {
    return std::make_unique<Client>(*this, clientId);
}

bool MemoryBroker::matches(const QString& filter, const QString& topic) {
    const QStringList f = filter.split(QLatin1Char('/'));
    const QStringList t = topic.split(QLatin1Char('/'));
    // Filter "a/#" matches "a" and "a/b/c"; "a/+" matches "a/b" but not "a" or "a/b/c", the last
    // one through the final size check.
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (f[i] == QLatin1String("#"))
            return true;
        if (i >= t.size())
            return false;
        if (f[i] != QLatin1String("+") && f[i] != t[i])
            return false;
    }
    return f.size() == t.size();
}

void MemoryBroker::subscribe(const QString& clientId, const QString& filter) {
    Session& session = m_sessions[clientId];
    if (std::find(session.filters.begin(), session.filters.end(), filter) == session.filters.end())
        session.filters.push_back(filter);
    // Every call queues the matching retained messages again, also for a filter the session
    // already had, so a reconnecting client receives them anew.
    for (const auto& [topic, payload] : m_retained) {
        if (matches(filter, topic))
            m_pending.push_back({clientId, {topic, payload}});
    }
}

void MemoryBroker::publish(const QString& from, const QString& topic, const QByteArray& payload,
                           bool retain) {
    if (mayWrite && !mayWrite(from, topic)) {
        ++m_refused;
        return;
    }
    if (retain) {
        // An empty retained payload clears the topic's retained message instead of storing it.
        if (payload.isEmpty())
            m_retained.erase(topic);
        else
            m_retained[topic] = payload;
    }
    for (auto& [id, session] : m_sessions) {
        for (const QString& filter : session.filters) {
            if (matches(filter, topic)) {
                m_pending.push_back({id, {topic, payload}});
                // One copy per session even when several filters match; sessions that are offline,
                // and the sender's own session, are included.
                break;
            }
        }
    }
}

int MemoryBroker::deliver(int maxMessages) {
    int delivered = 0;
    while (delivered < maxMessages) {
        // Messages for clients that are away wait in their sessions.
        if (m_pending.empty())
            break;
        // Copied out before pop_front(), since handlers may publish and so grow the queue during
        // this same loop.
        auto [id, message] = m_pending.front();
        m_pending.pop_front();
        Session& session = m_sessions[id];
        if (!session.online) {
            session.queued.push_back(message);
            continue;
        }
        ++delivered;
        if (session.online->m_handlers.message)
            session.online->m_handlers.message(message.first, message.second);
    }
    return delivered;
}

MemoryBroker::Client::Client(MemoryBroker& broker, QString clientId)
    : m_broker(broker), m_clientId(std::move(clientId)) {}

MemoryBroker::Client::~Client() {
    auto it = m_broker.m_sessions.find(m_clientId);
    // Clears the session only when it still points at this client, not at a newer client with the
    // same id.
    if (it != m_broker.m_sessions.end() && it->second.online == this)
        it->second.online = nullptr;
}

bool MemoryBroker::Client::start(QString&) {
    reconnect();
    return true;
}

void MemoryBroker::Client::reconnect() {
    Session& session = m_broker.m_sessions[m_clientId];
    session.online = this;
    m_connected = true;
    for (const QString& filter : m_filters) m_broker.subscribe(m_clientId, filter);
    // Pushing from the back to the front keeps the parked order and puts those messages ahead of
    // the retained ones subscribe() just queued: parked [m1, m2] becomes pending [m1, m2, …].
    while (!session.queued.empty()) {
        m_broker.m_pending.push_front({m_clientId, session.queued.back()});
        session.queued.pop_back();
    }
    // clear() puts the moved-from vector into a known empty state before the messages go out.
    auto outbox = std::move(m_outbox);
    m_outbox.clear();
    for (auto& [topic, payload, retain] : outbox)
        m_broker.publish(m_clientId, topic, payload, retain);
    if (m_handlers.connected)
        m_handlers.connected();
}

void MemoryBroker::Client::drop() {
    if (!m_connected)
        return;
    m_connected = false;
    m_broker.m_sessions[m_clientId].online = nullptr;
    if (!m_willTopic.isEmpty())
        m_broker.publish(m_clientId, m_willTopic, m_will, m_willRetained);
    if (m_handlers.disconnected)
        m_handlers.disconnected();
}

// Unlike drop(), a deliberate stop sends no will and calls no handler.
void MemoryBroker::Client::stop() {
    if (!m_connected)
        return;
    m_connected = false;
    m_broker.m_sessions[m_clientId].online = nullptr;
}

// While disconnected, the message waits in the outbox for reconnect(); either way the call reports
// success.
bool MemoryBroker::Client::publish(const QString& topic, const QByteArray& payload, bool retain) {
    if (!m_connected) {
        m_outbox.emplace_back(topic, payload, retain);
        return true;
    }
    m_broker.publish(m_clientId, topic, payload, retain);
    return true;
}
