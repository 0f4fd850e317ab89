/*
 * Runs one MQTT connection through libmosquitto. start() builds the client with its options, will,
 * credentials and TLS, connects, starts the library's network thread and then waits for the first
 * outcome. The static callbacks run on that thread: they record the outcome under m_mutex, wake
 * start() through m_answered, and pass messages and connection changes to the handlers under
 * m_handlerMutex. stop() tears everything down and is also the first step of start(), so start()
 * can be called again.
 */
#include "lesson/mqtt_transport.h"

#include <mosquitto.h>

#include <algorithm>
#include <chrono>

namespace lesson {

namespace {
// mosquitto_lib_init must run before the first client is created; call_once runs it once per
// process, even when transports start on several threads.
void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}
}  // namespace

QString connectionProblem(const BrokerAddress& address, int mosquittoError, int connack) {
    const QString where = QStringLiteral("%1:%2").arg(address.host).arg(address.port);
    // In MQTT 3.1.1 a CONNACK code of 4 means a bad user name or password and 5 means not
    // authorised; both get the text that asks whether the lesson's code is right.
    if (connack == 4 || connack == 5) {
        return QStringLiteral(
                   "Der Klassenspiel-Server %1 hat die Anmeldung abgelehnt. Stimmt der Code der "
                   "Stunde?")
            .arg(where);
    }
    // Any other refusal code is shown with the library's own description of it.
    if (connack > 0)
        return QStringLiteral("Der Klassenspiel-Server %1 lehnt die Verbindung ab (%2).")
            .arg(where, QString::fromUtf8(mosquitto_connack_string(connack)));
    if (mosquittoError == MOSQ_ERR_TLS)
        return QStringLiteral(
                   "Die verschlüsselte Verbindung zu %1 ist fehlgeschlagen. Stimmt die "
                   "CA-Datei in /etc/pelunar/pelunar.conf?")
            .arg(where);
    if (mosquittoError == MOSQ_ERR_CONN_LOST)
        return QStringLiteral(
                   "Der Klassenspiel-Server %1 hat die Verbindung ohne Antwort getrennt. Erwartet "
                   "er eine verschlüsselte Verbindung (TLS), dann gehören tls=true und die "
                   "CA-Datei (ca=) in /etc/pelunar/pelunar.conf.")
            .arg(where);
    return QStringLiteral(
               "Der Klassenspiel-Server %1 ist nicht erreichbar. Läuft das Klassenspiel auf dem "
               "Lehrer-Rechner, und stimmt der Rechnername?")
        .arg(where);
}

// The keep-alive is raised to at least 5 seconds: a request for 3 gives 5.
MqttTransport::MqttTransport(BrokerAddress address, QString clientId, int keepAliveSeconds)
    : m_address(std::move(address)),
      m_clientId(std::move(clientId)),
      m_keepAlive(std::max(5, keepAliveSeconds)) {}

MqttTransport::~MqttTransport() {
    stop();
}

void MqttTransport::setHandlers(Handlers handlers) {
    std::lock_guard lock(m_handlerMutex);
    m_handlers = std::move(handlers);
}

bool MqttTransport::start(QString& error) {
    initLibrary();
    // The client is made with clean session off and with this as user data, which the static
    // callbacks cast back.
    stop();
    m_mosq = mosquitto_new(m_clientId.toUtf8().constData(), false, this);
    if (!m_mosq) {
        error = QStringLiteral("Die Verbindung kann nicht angelegt werden.");
        return false;
    }
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    // Zero lifts the limit on QoS 1 messages in flight at once.
    mosquitto_max_inflight_messages_set(m_mosq, 0);
    // Small messages go out at once instead of waiting to be merged with later ones.
    mosquitto_int_option(m_mosq, MOSQ_OPT_TCP_NODELAY, 1);
    // Reconnect attempts wait 1 second, then 2 at most, with no exponential backoff.
    mosquitto_reconnect_delay_set(m_mosq, 1, 2, false);
    mosquitto_connect_callback_set(m_mosq, &MqttTransport::onConnect);
    mosquitto_disconnect_callback_set(m_mosq, &MqttTransport::onDisconnect);
    mosquitto_message_callback_set(m_mosq, &MqttTransport::onMessage);
    mosquitto_log_callback_set(m_mosq, &MqttTransport::onLog);
    // A password is passed only along with a user name; an empty password is sent as none.
    if (!m_address.user.isEmpty()) {
        mosquitto_username_pw_set(
            m_mosq, m_address.user.toUtf8().constData(),
            m_address.password.isEmpty() ? nullptr : m_address.password.toUtf8().constData());
    }
    // The will has to be registered before mosquitto_connect, so setWill must come before start().
    if (!m_willTopic.isEmpty()) {
        mosquitto_will_set(m_mosq, m_willTopic.toUtf8().constData(), int(m_will.size()),
                           m_will.constData(), 1, m_willRetained);
    }
    if (m_address.tls) {
        const QByteArray ca = m_address.caFile.toUtf8();
        // With no CA file named, certificates are checked against the system folder
        // /etc/ssl/certs.
        int rc =
            mosquitto_tls_set(m_mosq, ca.isEmpty() ? nullptr : ca.constData(),
                              ca.isEmpty() ? "/etc/ssl/certs" : nullptr, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            error = connectionProblem(m_address, MOSQ_ERR_TLS, 0);
            stop();
            return false;
        }
    }
    {
        // The flags are reset before the loop thread starts, so that no callback from an earlier
        // run can be mistaken for this run's answer.
        std::lock_guard lock(m_mutex);
        m_connack = -1;
        m_connected = false;
        m_closedBeforeAnswer = false;
        m_tlsFailed = false;
    }
    int rc =
        mosquitto_connect(m_mosq, m_address.host.toUtf8().constData(), m_address.port, m_keepAlive);
    if (rc != MOSQ_ERR_SUCCESS) {
        error = connectionProblem(m_address, rc, 0);
        stop();
        return false;
    }
    rc = mosquitto_loop_start(m_mosq);
    if (rc != MOSQ_ERR_SUCCESS) {
        error = connectionProblem(m_address, rc, 0);
        stop();
        return false;
    }
    m_loopRunning = true;
    // The broker's answer, or the end of the connection without one: bounded wait.
    std::unique_lock lock(m_mutex);
    // The wait lasts at most 10 seconds. If nothing arrives, all three flags stay unset and the
    // failure is reported as an unreachable server.
    m_answered.wait_for(lock, std::chrono::seconds(10), [this] {
        return m_connack >= 0 || m_closedBeforeAnswer || m_tlsFailed;
    });
    const int connack = m_connack;
    const bool closed = m_closedBeforeAnswer;
    const bool tlsFailed = m_tlsFailed;
    lock.unlock();
    if (connack != 0) {
        int why = MOSQ_ERR_NO_CONN;
        // A close before any answer counts as a TLS problem when TLS was asked for, or when the
        // log reported an OpenSSL error. Otherwise it is a lost connection. Examples: connack -1,
        // closed, TLS off gives the MOSQ_ERR_CONN_LOST text; connack 5 gives the refusal text.
        if (connack < 0 && (tlsFailed || (closed && m_address.tls)))
            why = MOSQ_ERR_TLS;
        else if (connack < 0 && closed)
            why = MOSQ_ERR_CONN_LOST;
        error = connectionProblem(m_address, why, connack < 0 ? 0 : connack);
        stop();
        return false;
    }
    return true;
}

void MqttTransport::stop() {
    if (!m_mosq)
        return;
    // Disconnecting first lets the non-forced loop_stop return once the network thread sees the
    // disconnect.
    if (m_loopRunning) {
        mosquitto_disconnect(m_mosq);
        mosquitto_loop_stop(m_mosq, false);
        m_loopRunning = false;
    }
    mosquitto_destroy(m_mosq);
    m_mosq = nullptr;
    std::lock_guard lock(m_mutex);
    m_connected = false;
}

bool MqttTransport::publish(const QString& topic, const QByteArray& payload, bool retain) {
    if (!m_mosq)
        return false;
    const int rc = mosquitto_publish(m_mosq, nullptr, topic.toUtf8().constData(),
                                     int(payload.size()), payload.constData(), 1, retain);
    // Without a connection the library keeps a QoS 1 message for the reconnection.
    return rc == MOSQ_ERR_SUCCESS || rc == MOSQ_ERR_NO_CONN;
}

bool MqttTransport::isConnected() const {
    std::lock_guard lock(m_mutex);
    return m_connected;
}

void MqttTransport::onConnect(mosquitto* mosq, void* self, int rc) {
    auto* t = static_cast<MqttTransport*>(self);
    if (rc == 0) {
        // Subscriptions are sent again on every successful connection, before the connected
        // handler runs, so the handler finds them requested.
        for (const QString& filter : t->m_filters)
            mosquitto_subscribe(mosq, nullptr, filter.toUtf8().constData(), 1);
    }
    {
        std::lock_guard lock(t->m_mutex);
        // Only the first answer is kept, since it is what start() reads. Later reconnections
        // change m_connected only.
        if (t->m_connack < 0)
            t->m_connack = rc;
        t->m_connected = rc == 0;
    }
    t->m_answered.notify_all();
    // The handler lock is taken only after m_mutex is released, so a handler may call isConnected.
    // Because the lock is recursive, a handler may also call setHandlers.
    std::lock_guard handlerLock(t->m_handlerMutex);
    if (rc == 0 && t->m_handlers.connected)
        t->m_handlers.connected();
}

void MqttTransport::onDisconnect(mosquitto*, void* self, int) {
    auto* t = static_cast<MqttTransport*>(self);
    {
        std::lock_guard lock(t->m_mutex);
        t->m_connected = false;
        // A loss after the first answer is an ordinary one that the library reconnects from. Only
        // a loss before that answer marks the first attempt as closed.
        if (t->m_connack < 0)
            t->m_closedBeforeAnswer = true;
    }
    t->m_answered.notify_all();
    std::lock_guard handlerLock(t->m_handlerMutex);
    if (t->m_handlers.disconnected)
        t->m_handlers.disconnected();
}

void MqttTransport::onLog(mosquitto*, void* self, int level, const char* text) {
    // The library tells TLS failures (an untrusted certificate, a failed handshake) only here.
    if (level != MOSQ_LOG_ERR || !text || !QByteArray(text).contains("OpenSSL"))
        return;
    auto* t = static_cast<MqttTransport*>(self);
    {
        std::lock_guard lock(t->m_mutex);
        if (t->m_connack < 0)
            t->m_tlsFailed = true;
    }
    t->m_answered.notify_all();
}

void MqttTransport::onMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* t = static_cast<MqttTransport*>(self);
    std::lock_guard handlerLock(t->m_handlerMutex);
    // A message without a topic is dropped, as is one that arrives while no message handler is
    // set.
    if (!t->m_handlers.message || !message->topic)
        return;
    const QByteArray payload(static_cast<const char*>(message->payload), message->payloadlen);
    t->m_handlers.message(QString::fromUtf8(message->topic), payload);
}

}  // namespace lesson
