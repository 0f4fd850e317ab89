/*
 * Keeps the pupil's side of a lesson over a LessonTransport. attach() registers the subscriptions,
 * a last will and the handlers; after that the transport calls connected() on each (re)connection
 * and receive() for each message. receive() folds state, results and the pupil's own messages into
 * m_view under m_mutex, then calls onVerdict and onChange outside the lock. submit() numbers each
 * path and keeps its payload in m_pending until a verdict with that number arrives; connected()
 * resends everything still pending after the join. The turn's end is held as m_turnEnds on the
 * clock's steady time, so remainingMs() counts down locally between messages.
 */
#include "lesson/lesson_client.h"

#include <QJsonArray>

#include "lesson/transport.h"
#include "state/clock.h"

namespace lesson {

LessonClient::LessonClient(LessonTransport& transport, const Clock& clock, QString code, QString name,
                           QString token)
    : m_transport(transport),
      m_clock(clock),
      m_topics{std::move(code)},
      m_name(std::move(name)),
      m_token(std::move(token)),
      m_clientId(clientIdForToken(m_token)) {}

// Clearing the handlers keeps the transport from calling back into a destroyed client, since both
// handlers capture this.
LessonClient::~LessonClient() {
    m_transport.setHandlers({});
}

// The client subscribes to the lesson-wide state and results and to its own out topic. The will
// publishes a "gone" message on the in topic if the connection breaks without a goodbye.
void LessonClient::attach() {
    m_transport.addSubscription(m_topics.state());
    m_transport.addSubscription(m_topics.results());
    m_transport.addSubscription(m_topics.out(m_clientId));
    m_transport.setWill(m_topics.in(m_clientId), encode({{QStringLiteral("type"), "gone"}}));
    LessonTransport::Handlers handlers;
    handlers.message = [this](const QString& topic, const QByteArray& payload) {
        receive(topic, payload);
    };
    handlers.connected = [this] { connected(); };
    m_transport.setHandlers(std::move(handlers));
}

void LessonClient::connected() {
    // Every (re)connection says who this is, and sends again what was not answered yet.
    std::map<qint64, QByteArray> pending;
    {
        // The pending map is copied under the lock and published after it, so the transport is
        // never called with m_mutex held.
        std::lock_guard lock(m_mutex);
        pending = m_pending;
    }
    // The join is published before the resends, so the host can place them under this pupil; the
    // host drops a submit from a connection it does not know.
    m_transport.publish(m_topics.in(m_clientId),
                        encode({{QStringLiteral("type"), QStringLiteral("join")},
                                {QStringLiteral("name"), m_name},
                                {QStringLiteral("token"), m_token}}));
    // Resends go in seq order, because std::map is ordered. The host answers a seq it already
    // judged with its stored verdict instead of judging it again.
    for (const auto& [seq, payload] : pending)
        m_transport.publish(m_topics.in(m_clientId), payload);
}

// Refused when not welcomed, when the phase is anything but "playing" (grace included), or when
// the local clock has reached the turn's end. For example, with m_turnEnds 50000 and now 50000 the
// result is nullopt.
std::optional<qint64> LessonClient::submit(const QString& path) {
    QByteArray payload;
    qint64 seq = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_view.welcomed || m_view.phase != QLatin1String("playing") ||
            m_clock.steadyMsecs() >= m_turnEnds)
            return std::nullopt;
        // The seq is taken and the payload stored in m_pending under the same lock. A verdict that
        // arrives on the transport's thread before publish() returns still finds its entry.
        seq = m_nextSeq++;
        payload = encode({{QStringLiteral("type"), QStringLiteral("submit")},
                          {QStringLiteral("round"), m_view.round},
                          {QStringLiteral("seq"), double(seq)},
                          {QStringLiteral("path"), path}});
        m_pending[seq] = payload;
    }
    m_transport.publish(m_topics.in(m_clientId), payload);
    return seq;
}

// Sent once and not kept in m_pending, so it is not resent after a reconnection.
void LessonClient::leave() {
    m_transport.publish(m_topics.in(m_clientId),
                        encode({{QStringLiteral("type"), QStringLiteral("leave")}}));
}

// The caller holds m_mutex. Each field keeps its current value when the message lacks it. A change
// of round clears the found words and points. A missing remaining_ms reads as 0 and ends the turn
// at once; with remaining_ms 42000 at now 1000, m_turnEnds becomes 43000.
void LessonClient::applyTiming(const QJsonObject& message, qint64 now) {
    m_view.phase = message.value(QStringLiteral("phase")).toString(m_view.phase);
    const int round = message.value(QStringLiteral("round")).toInt(m_view.round);
    if (round != m_view.round) {
        m_view.found.clear();
        m_view.points = 0;
    }
    m_view.round = round;
    m_view.rounds = message.value(QStringLiteral("rounds")).toInt(m_view.rounds);
    m_view.seconds = message.value(QStringLiteral("seconds")).toInt(m_view.seconds);
    if (message.contains(QStringLiteral("letters")))
        m_view.letters = message.value(QStringLiteral("letters")).toString();
    if (message.contains(QStringLiteral("board_number")))
        m_view.boardNumber = quint32(message.value(QStringLiteral("board_number")).toDouble());
    m_turnEnds = now + qint64(message.value(QStringLiteral("remaining_ms")).toDouble());
}

void LessonClient::receive(const QString& topic, const QByteArray& payload) {
    // An unreadable payload is dropped without calling onChange.
    const std::optional<QJsonObject> message = readObject(payload);
    if (!message)
        return;
    const QString type = message->value(QStringLiteral("type")).toString();
    const qint64 now = m_clock.steadyMsecs();
    std::optional<Verdict> verdict;
    {
        std::lock_guard lock(m_mutex);
        if (topic == m_topics.state() && type == QLatin1String("state")) {
            // The retained state may be old; a new turn or phase is taken from it, the time only
            // when the turn is new to this computer (the welcome brings the exact time).
            const bool newTurn = message->value(QStringLiteral("round")).toInt() != m_view.round ||
                                 message->value(QStringLiteral("phase")).toString() != m_view.phase;
            if (newTurn)
                applyTiming(*message, now);
            // The pupil list and the playing count are taken from every state message, whether or
            // not the turn is new.
            m_view.pupils.clear();
            for (const QJsonValue& v : message->value(QStringLiteral("pupils")).toArray())
                m_view.pupils << v.toString();
            m_view.playing = message->value(QStringLiteral("playing")).toInt();
        } else if (topic == m_topics.results() && type == QLatin1String("results")) {
            m_view.results = *message;
        } else if (topic == m_topics.out(m_clientId)) {
            // The welcome is taken as the host's full account. Points and found words overwrite
            // what applyTiming may have just cleared, and refused is reset so submit() works
            // again.
            if (type == QLatin1String("welcome")) {
                m_view.welcomed = true;
                m_view.refused.clear();
                m_view.name = message->value(QStringLiteral("name")).toString();
                m_view.number = message->value(QStringLiteral("number")).toInt();
                applyTiming(*message, now);
                m_view.points = qint64(message->value(QStringLiteral("points")).toDouble());
                m_view.total = qint64(message->value(QStringLiteral("total")).toDouble());
                m_view.found.clear();
                for (const QJsonValue& v : message->value(QStringLiteral("found")).toArray())
                    m_view.found << v.toString();
                // next_seq can only raise the counter, so numbers are never reused. With a local 7
                // and a host value of 5 it stays 7; with a host value of 9 it becomes 9.
                m_nextSeq = std::max<qint64>(
                    m_nextSeq, qint64(message->value(QStringLiteral("next_seq")).toDouble()));
            } else if (type == QLatin1String("refused")) {
                // Clearing welcomed makes submit() return nothing until a new welcome arrives.
                m_view.refused = message->value(QStringLiteral("reason")).toString();
                m_view.welcomed = false;
            } else if (type == QLatin1String("verdict")) {
                Verdict v;
                v.seq = qint64(message->value(QStringLiteral("seq")).toDouble());
                v.round = message->value(QStringLiteral("round")).toInt();
                v.path = message->value(QStringLiteral("path")).toString();
                v.word = message->value(QStringLiteral("word")).toString();
                v.outcome = message->value(QStringLiteral("outcome")).toString();
                v.award = message->value(QStringLiteral("award")).toInt();
                v.points = qint64(message->value(QStringLiteral("points")).toDouble());
                v.total = qint64(message->value(QStringLiteral("total")).toDouble());
                // A verdict already seen (a resend) changes nothing.
                if (m_pending.erase(v.seq) == 1) {
                    m_verdicts.push_back(v);
                    // Points and found words follow only the round on screen; the lesson total is
                    // taken from every new verdict.
                    if (v.round == m_view.round) {
                        m_view.points = v.points;
                        if (v.outcome == QLatin1String("right"))
                            m_view.found << v.word;
                    }
                    m_view.total = v.total;
                    verdict = v;
                }
            }
        }
    }
    // The callbacks run outside the lock, so they may call view() or pending() without
    // deadlocking. onChange fires for every parsed message, including ones that changed nothing.
    if (verdict && onVerdict)
        onVerdict(*verdict);
    if (onChange)
        onChange();
}

ClientView LessonClient::view() const {
    std::lock_guard lock(m_mutex);
    return m_view;
}

// Returns 0 outside "playing" and never drops below 0 once the local clock passes the turn's end.
long long LessonClient::remainingMs() const {
    std::lock_guard lock(m_mutex);
    if (m_view.phase != QLatin1String("playing"))
        return 0;
    return std::max<qint64>(0, m_turnEnds - m_clock.steadyMsecs());
}

int LessonClient::pending() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_pending.size());
}

std::vector<Verdict> LessonClient::verdicts() const {
    std::lock_guard lock(m_mutex);
    return m_verdicts;
}

}  // namespace lesson
