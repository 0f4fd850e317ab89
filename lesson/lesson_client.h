#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "lesson/protocol.h"

class Clock;
class LessonTransport;

namespace lesson {

// A verdict of the host as the pupil's screen shows it.
struct Verdict {
    qint64 seq = 0;
    int round = 0;
    QString path;
    QString word;
    QString outcome;  // "right", "wrong", "repeated", "late"
    int award = 0;
    long long points = 0;  // the pupil's points in the round
    long long total = 0;   // in the lesson
};

// What a pupil's computer knows of the lesson.
struct ClientView {
    bool welcomed = false;
    QString refused;  // the host's reason when it refused the pupil
    QString name;     // as the host made it unique ("Anna (2)")
    int number = 0;
    // "waiting", "playing", "grace", "between", "finished"; "host_gone" when the host's
    // connection broke off (its last will)
    QString phase;
    int round = 0;
    int rounds = 0;
    int seconds = 0;
    QString letters;  // 90 letters, row 1 first
    quint32 boardNumber = 0;
    long long points = 0;
    long long total = 0;
    QStringList found;   // accepted words of the current round
    QStringList pupils;  // who joined
    int playing = 0;
    QJsonObject results;  // the last turn's results as the host published them
};

// The pupil's side of a lesson: joins with a name and the token kept on this computer (the same
// token rejoins as the same pupil, with points and words kept), sends each selected path with a
// number of its own, keeps it until the host's verdict for it arrived and sends it again after a
// lost connection (the host answers a repeat without counting it twice). The host's verdicts
// count; this computer's dictionary plays no part.
//
// Thread-safe: the transport's thread delivers while the screen submits.
class LessonClient {
  public:
    // The transport must be made for clientIdForToken(token) and must outlive this client;
    // attach() sets its handlers, will and subscriptions before it starts.
    LessonClient(LessonTransport& transport, const Clock& clock, QString code, QString name,
                 QString token);
    // Takes its handlers off the transport (waiting for one running on the transport's thread),
    // so the transport may run on a moment after the client is gone.
    ~LessonClient();
    void attach();

    // Sends a selected path ("11 12 13 ") of the current round; its number, or nothing when no
    // turn runs on this computer's clock.
    std::optional<qint64> submit(const QString& path);
    // Says goodbye (the pupil left on purpose).
    void leave();

    ClientView view() const;
    // Milliseconds left in the turn on this computer's clock.
    long long remainingMs() const;
    // Submissions not answered yet.
    int pending() const;
    std::vector<Verdict> verdicts() const;

    // Called (on the transport's thread) after each verdict, welcome, state or results message.
    std::function<void(const Verdict&)> onVerdict;
    std::function<void()> onChange;

  private:
    void connected();
    void receive(const QString& topic, const QByteArray& payload);
    void applyTiming(const QJsonObject& message, qint64 now);

    LessonTransport& m_transport;
    const Clock& m_clock;
    Topics m_topics;
    QString m_name;
    QString m_token;
    QString m_clientId;
    mutable std::mutex m_mutex;
    ClientView m_view;
    qint64 m_turnEnds = 0;  // on m_clock
    qint64 m_nextSeq = 0;
    std::map<qint64, QByteArray> m_pending;
    std::vector<Verdict> m_verdicts;
};

}  // namespace lesson
