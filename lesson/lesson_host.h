#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/board.h"
#include "game/mdl_prosuche.h"
#include "lesson/lesson_store.h"
#include "lesson/protocol.h"
#include "state/mdl_variable.h"

class Clock;
class LessonTransport;
class SolverIndex;

namespace lesson {

// How the teacher set the lesson up.
struct LessonSettings {
    Language language = Language::deutsch;
    int seconds = 60;  // time per turn
    int rounds = 1;
    // The first round's board number (round k plays firstBoard + k - 1); none: a new number.
    std::optional<quint32> firstBoard;
    bool eachWordOnce = false;  // "Jedes Wort nur einmal"
    // A word that arrives after the turn's end but no later than this counts: the pupil sent
    // it while the connection was down. The turn's words and rankings are shown only after it.
    int graceMs = 15000;
    // Headless: the first turn starts once this many pupils have joined (0: the teacher starts).
    int startAfter = 0;
    // Headless: the next turn starts this long after the results (negative: the teacher starts).
    int pauseMs = -1;
    // Each pupil may send this many messages per second on average, in bursts up to `burst`;
    // beyond that they are dropped and counted.
    int ratePerSecond = 10;
    int burst = 30;
    int maxPupils = 2000;
};

enum class Phase { Waiting, Playing, Grace, Between, Finished };
QString phaseName(Phase phase);

// A pupil's place in a ranking.
struct RankRow {
    int rank = 0;  // 1.. ; equal points share a rank
    int pupil = 0;
    QString name;
    long long points = 0;
    bool operator==(const RankRow&) const = default;
};

// Puts rows in ranking order (points, then the order of joining) and numbers them; equal points
// share a rank.
void rankRows(std::vector<RankRow>& rows);

// A word of the board after the turn: how many pupils found it and, when one did, who.
struct WordTally {
    QString word;
    int count = 0;
    QStringList finders;  // names of the pupils who found it
};

// What the messages dropped unread or refused were.
struct HostStats {
    long long received = 0;
    long long verdicts = 0;
    long long accepted = 0;
    long long repeatsOfSeq = 0;  // the same submission again: answered, never counted twice
    long long late = 0;
    long long oversized = 0;
    long long junk = 0;
    long long malformed = 0;
    long long wrongVersion = 0;
    long long flood = 0;
    long long unknownPupil = 0;  // a submission from a client that never joined, or was removed
    long long foreignTopic = 0;
    long long storeErrors = 0;
    long long dropped() const {
        return oversized + junk + malformed + wrongVersion + flood + unknownPupil + foreignTopic;
    }
};

// The judge of a class lesson, without any screen: it keeps the pupils, deals each round's
// board, judges every submitted path with the board's own rules (the path must be a chain on the
// board, the word must stand in the host's dictionary, a chain counts once, "Jedes Wort nur
// einmal" and the scores as on the board), writes each verdict to the results file before it
// answers, and publishes the lesson state, the live ranking and each turn's results.
//
// A pupil is known by the client id of its connection, which the broker lets only that pupil
// write under; names and numbers in a message never say who sent it. The host trusts nothing a
// pupil sends: oversized, junk and malformed messages, floods beyond the rate and submissions
// after the grace are dropped or refused and counted.
//
// Thread-safe: the transport's thread delivers messages while a timer calls tick().
class LessonHost {
  public:
    // index: the host's dictionary; store: the results file (may be null: nothing written).
    LessonHost(LessonSettings settings, QString code, std::shared_ptr<const SolverIndex> index,
               LessonTransport& transport, LessonStore* store, const Clock& clock);
    ~LessonHost();

    // Records the lesson in the results file, subscribes and publishes the waiting state.
    data::Status open();
    // The host's last will, to be set on its transport: the retained state says the host is gone,
    // so that pupils' computers stop the turn instead of waiting for verdicts.
    static QByteArray hostGone();
    // Publishes the state again (after the host's connection came back: its will may have
    // replaced the retained state meanwhile).
    void announce();
    // A message from the transport.
    void receive(const QString& topic, const QByteArray& payload);
    // Call often (every 100 ms): ends the turn and its grace, starts turns by itself when set up
    // to, and publishes the live ranking at most once a second.
    void tick();

    // The teacher starts the next turn; false when none can start now.
    bool startTurn();
    // The teacher removes a pupil: no longer in rankings, its messages dropped.
    bool removePupil(int number);
    // Ends the lesson now (the game quits): the state says so.
    void finish();

    Phase phase() const;
    int round() const;
    const QString& code() const { return m_code; }
    const LessonSettings& settings() const { return m_settings; }
    qint64 lessonId() const { return m_info.id; }
    // The board of the current round (valid once the first turn started).
    board::Letters letters() const;
    quint32 boardNumber() const;
    // The board number round r played (0 when round r has not started).
    quint32 boardNumberOf(int r) const;
    long long remainingMs() const;
    // Names of the pupils who joined and were not removed, in joining order, with their numbers.
    std::vector<std::pair<int, QString>> pupils() const;
    int playing() const;  // joined, not removed, connected
    // Rankings: of round r (0: the whole lesson so far).
    std::vector<RankRow> ranking(int r = 0) const;
    // After a turn: every word of its board, with finders.
    std::vector<WordTally> tally(int r) const;
    HostStats stats() const;

  private:
    struct Pupil;
    struct RoundPlay;
    void handleJoin(const QString& clientId, const PupilMessage& message, qint64 now);
    void handleSubmit(Pupil& pupil, const PupilMessage& message);
    void startTurnLocked(qint64 now);
    void closeTurnLocked();
    void publishState(qint64 now);
    void sendWelcome(const Pupil& pupil, qint64 now);
    void send(const Pupil& pupil, const QJsonObject& message);
    std::vector<RankRow> rankingLocked(int r) const;
    std::vector<WordTally> tallyLocked(int r) const;
    bool allowed(Pupil& pupil, qint64 now);
    RoundPlay& playOf(Pupil& pupil);
    long long remainingLocked(qint64 now) const;

    mutable std::mutex m_mutex;
    LessonSettings m_settings;
    QString m_code;
    Topics m_topics;
    std::shared_ptr<const SolverIndex> m_index;
    LessonTransport& m_transport;
    LessonStore* m_store;
    const Clock& m_clock;
    LessonInfo m_info;

    Phase m_phase = Phase::Waiting;
    int m_round = 0;
    board::Letters m_letters{};
    quint32 m_boardNumber = 0;
    std::map<int, quint32> m_boardNumbers;  // per round
    QStringList m_solutionPaths;            // entry 0 empty, as loesungen
    SolutionList m_solutions;
    qint64 m_turnEnds = 0;
    qint64 m_closedAt = 0;
    qint64 m_lastStatePublished = -1000000;
    bool m_stateDirty = false;

    std::vector<std::unique_ptr<Pupil>> m_pupils;  // by number - 1
    std::unordered_map<QString, Pupil*> m_byClient;
    HostStats m_stats;
};

}  // namespace lesson
