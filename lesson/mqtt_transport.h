#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "lesson/broker_address.h"
#include "lesson/transport.h"

struct mosquitto;
struct mosquitto_message;

namespace lesson {

// The lesson's transport over an MQTT broker (MQTT 3.1.1 through libmosquitto): QoS 1 for every
// message, a persistent session (clean session off, the stable client id), the will, user and
// password, TLS when the address asks for it. The library's own thread runs the connection,
// reconnects after a loss (after 1 to 2 seconds) and calls the handlers.
class MqttTransport : public LessonTransport {
  public:
    // keepAliveSeconds: how soon the broker notices a vanished client (after 1.5 times this); at
    // least 5.
    MqttTransport(BrokerAddress address, QString clientId, int keepAliveSeconds = 10);
    ~MqttTransport() override;
    MqttTransport(const MqttTransport&) = delete;
    MqttTransport& operator=(const MqttTransport&) = delete;

    // Handlers run on the library's thread, one at a time. Setting new ones (or none) waits for
    // a handler that is running, so an owner that clears them can go away safely.
    void setHandlers(Handlers handlers) override;
    void addSubscription(const QString& filter) override { m_filters.push_back(filter); }
    void setWill(const QString& topic, const QByteArray& payload, bool retain = false) override {
        m_willTopic = topic;
        m_will = payload;
        m_willRetained = retain;
    }
    bool start(QString& error) override;
    void stop() override;
    bool publish(const QString& topic, const QByteArray& payload, bool retain = false) override;
    bool isConnected() const override;

    const QString& clientId() const { return m_clientId; }

  private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message);
    static void onLog(mosquitto*, void* self, int level, const char* text);

    BrokerAddress m_address;
    QString m_clientId;
    int m_keepAlive;
    std::recursive_mutex m_handlerMutex;  // held while a handler runs or is replaced
    Handlers m_handlers;
    std::vector<QString> m_filters;
    QString m_willTopic;
    QByteArray m_will;
    bool m_willRetained = false;
    mosquitto* m_mosq = nullptr;
    bool m_loopRunning = false;

    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_connected = false;
    int m_connack = -1;  // the broker's answer to the first connection; -1: none yet
    // Before that answer: the connection was closed (a broker that speaks TLS to a client that
    // does not, or the client's TLS check refused the broker), or TLS reported an error.
    bool m_closedBeforeAnswer = false;
    bool m_tlsFailed = false;
};

// A German text for a refused or failed connection to address. mosquittoError MOSQ_ERR_TLS: the
// encrypted connection failed (an untrusted certificate, a wrong CA file); MOSQ_ERR_CONN_LOST:
// the broker closed the connection without an answer (as one that expects TLS does).
QString connectionProblem(const BrokerAddress& address, int mosquittoError, int connack);

}  // namespace lesson
