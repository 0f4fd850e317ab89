#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "lesson/transport.h"

// A broker in memory for tests of the lesson's logic: topics with MQTT wildcards, retained
// messages, persistent sessions (messages for a client that is away are queued until it comes
// back), last wills and per-client write rules. Nothing is delivered until deliver() runs, so a
// test decides when messages arrive. One thread only.
class MemoryBroker {
  public:
    class Client;

    // A new client connection with clientId (not connected yet).
    std::unique_ptr<Client> client(const QString& clientId);

    // Delivers queued messages (including those that deliveries publish) until none is left or
    // maxMessages have been delivered; returns how many were delivered.
    int deliver(int maxMessages = 100000);

    // When set, a client may publish only to topics that pass this check (the broker's ACL).
    std::function<bool(const QString& clientId, const QString& topic)> mayWrite;
    // Messages a client was not allowed to publish.
    int refused() const { return m_refused; }

    static bool matches(const QString& filter, const QString& topic);

  private:
    struct Session {
        std::vector<QString> filters;
        std::deque<std::pair<QString, QByteArray>> queued;  // while away
        Client* online = nullptr;
    };
    void publish(const QString& from, const QString& topic, const QByteArray& payload, bool retain);
    void subscribe(const QString& clientId, const QString& filter);

    std::map<QString, Session> m_sessions;
    std::map<QString, QByteArray> m_retained;
    std::deque<std::pair<QString, std::pair<QString, QByteArray>>> m_pending;  // to client id
    int m_refused = 0;
    friend class Client;

  public:
    class Client : public LessonTransport {
      public:
        Client(MemoryBroker& broker, QString clientId);
        ~Client() override;
        void setHandlers(Handlers handlers) override { m_handlers = std::move(handlers); }
        void addSubscription(const QString& filter) override { m_filters.push_back(filter); }
        void setWill(const QString& topic, const QByteArray& payload, bool retain) override {
            m_willTopic = topic;
            m_will = payload;
            m_willRetained = retain;
        }
        bool start(QString& error) override;
        void stop() override;
        bool publish(const QString& topic, const QByteArray& payload, bool retain) override;
        bool isConnected() const override { return m_connected; }

        // The connection is lost (the network, a killed program): the will is published,
        // messages sent meanwhile are kept for reconnect().
        void drop();
        // The connection stands again; kept messages go out.
        void reconnect();

        const QString& clientId() const { return m_clientId; }

      private:
        friend class MemoryBroker;
        MemoryBroker& m_broker;
        QString m_clientId;
        Handlers m_handlers;
        std::vector<QString> m_filters;
        QString m_willTopic;
        QByteArray m_will;
        bool m_willRetained = false;
        bool m_connected = false;
        std::vector<std::tuple<QString, QByteArray, bool>> m_outbox;
    };
};
