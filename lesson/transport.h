#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// One connection to the lesson's message broker. Every message is sent with QoS 1 (at least
// once): receivers must take a repeat calmly. The session is persistent (the broker keeps the
// subscriptions and queues QoS 1 messages while the client is away, keyed by its client id).
//
// The handlers may be called on a thread of the transport; a transport never calls them while
// one of them is still running. A handler may publish.
class LessonTransport {
  public:
    virtual ~LessonTransport() = default;

    struct Handlers {
        std::function<void(const QString& topic, const QByteArray& payload)> message;
        // The connection (again) stands; the subscriptions are in place.
        std::function<void()> connected;
        std::function<void()> disconnected;
    };
    // Set before start().
    virtual void setHandlers(Handlers handlers) = 0;
    // Topic filters (MQTT wildcards + and #) subscribed on every (re)connection.
    virtual void addSubscription(const QString& filter) = 0;
    // A message the broker publishes for this client when it vanishes without saying goodbye
    // (retained when retain is set). Set before start().
    virtual void setWill(const QString& topic, const QByteArray& payload, bool retain = false) = 0;

    // Connects, and keeps reconnecting after a loss until stop(). False, with a German reason,
    // when the first connection cannot be made.
    virtual bool start(QString& error) = 0;
    virtual void stop() = 0;
    // Sends with QoS 1. A message sent while the connection is down is kept and sent on
    // reconnection where the transport can; false when it was refused outright.
    virtual bool publish(const QString& topic, const QByteArray& payload, bool retain = false) = 0;
    virtual bool isConnected() const = 0;
};
