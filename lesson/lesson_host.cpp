/*
 * Runs the host side of a lesson. receive() takes each pupil message from the transport, tick()
 * drives the phase timing, and the teacher's calls (open, startTurn, finish, removePupil) change
 * the lesson. All of them take m_mutex, and the *Locked helpers expect it already held. Pupils are
 * known by a client id tied to their token and are rate-limited by a token bucket. Each submission
 * is checked against the board's cells and neighbours, then by a per-pupil WordCheck, and its
 * verdict is stored before it is published and kept per seq for resends. The state is published
 * retained on phase changes and, when dirty, at most once a second from tick(); the results are
 * published retained when a turn closes.
 */
#include "lesson/lesson_host.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <set>

#include "game/board_number.h"
#include "game/word_check.h"
#include "game/word_trie.h"
#include "lesson/transport.h"
#include "state/clock.h"
#include "state/random_source.h"

namespace lesson {

// These are the wire names the pupil's client compares against, such as "playing".
QString phaseName(Phase phase) {
    switch (phase) {
        case Phase::Waiting:
            return QStringLiteral("waiting");
        case Phase::Playing:
            return QStringLiteral("playing");
        case Phase::Grace:
            return QStringLiteral("grace");
        case Phase::Between:
            return QStringLiteral("between");
        case Phase::Finished:
            return QStringLiteral("finished");
    }
    return {};
}

// One pupil's turn: the board's own word check over a state of its own.
struct LessonHost::RoundPlay {
    mdl_variable state;
    // Optional so the check is emplaced only after playOf() has filled in the state.
    std::optional<WordCheck> check;
    long long points = 0;
    QStringList found;  // accepted words in order
};

// number is the pupil's position in m_pupils plus one; removePupil() indexes by it.
struct LessonHost::Pupil {
    int number = 0;
    QString name;
    QString clientId;
    bool online = true;
    bool removed = false;
    std::map<int, std::unique_ptr<RoundPlay>> rounds;
    // Holds the published answer for each seq, so a resend gets exactly the same bytes.
    std::unordered_map<qint64, QByteArray> answered;  // verdict per seq
    // Starts at -1 so that a new pupil's welcome offers next_seq 0.
    qint64 maxSeq = -1;
    // Token-bucket state: tokens left, and the steady time of the last refill.
    double tokens = 0;
    qint64 refilled = 0;
    long long total = 0;
};

namespace {
// Outcome numbers 1 to 3 have their own names; handleSubmit uses 4 for late, and any other value
// also reads as "late".
const char* outcomeName(int outcome) {
    switch (outcome) {
        case 1:
            return "right";
        case 2:
            return "wrong";
        case 3:
            return "repeated";
        default:
            return "late";
    }
}

// Writes one Latin-1 character per cell from kFirstCell to kLastCell; the buffer is reserved for
// 90 letters.
QString lettersText(const board::Letters& letters) {
    QString text;
    text.reserve(90);
    for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell)
        text.append(QLatin1Char(letters[static_cast<std::size_t>(cell)]));
    return text;
}

// Takes at most limit rows; points go out as double because that is how JSON holds numbers.
QJsonArray rankingJson(const std::vector<RankRow>& rows, std::size_t limit) {
    QJsonArray array;
    for (std::size_t i = 0; i < rows.size() && i < limit; ++i) {
        array.append(QJsonObject{{QStringLiteral("rank"), rows[i].rank},
                                 {QStringLiteral("name"), rows[i].name},
                                 {QStringLiteral("points"), double(rows[i].points)}});
    }
    return array;
}
}  // namespace

LessonHost::LessonHost(LessonSettings settings, QString code,
                       std::shared_ptr<const SolverIndex> index, LessonTransport& transport,
                       LessonStore* store, const Clock& clock)
    : m_settings(settings),
      m_code(std::move(code)),
      m_topics{m_code},
      m_index(std::move(index)),
      m_transport(transport),
      m_store(store),
      m_clock(clock) {}

LessonHost::~LessonHost() = default;

// A store failure returns before anything is published, so pupils never see a lesson the results
// file lacks.
data::Status LessonHost::open() {
    std::lock_guard lock(m_mutex);
    m_info.code = m_code;
    m_info.language = dictionaryName(m_settings.language);
    m_info.seconds = m_settings.seconds;
    m_info.rounds = m_settings.rounds;
    m_info.eachWordOnce = m_settings.eachWordOnce;
    if (m_store) {
        const data::Status status = m_store->beginLesson(m_info);
        if (!status)
            return status;
    }
    publishState(m_clock.steadyMsecs());
    return data::Status::success();
}

// Builds a state message with phase "host_gone", which the pupil's view shows when the host's
// connection has broken off.
QByteArray LessonHost::hostGone() {
    return encode(QJsonObject{{QStringLiteral("type"), QStringLiteral("state")},
                              {QStringLiteral("phase"), QStringLiteral("host_gone")}});
}

// Republishes the current state unchanged, for example after the host reconnects.
void LessonHost::announce() {
    std::lock_guard lock(m_mutex);
    publishState(m_clock.steadyMsecs());
}

Phase LessonHost::phase() const {
    std::lock_guard lock(m_mutex);
    return m_phase;
}
int LessonHost::round() const {
    std::lock_guard lock(m_mutex);
    return m_round;
}
board::Letters LessonHost::letters() const {
    std::lock_guard lock(m_mutex);
    return m_letters;
}
quint32 LessonHost::boardNumber() const {
    std::lock_guard lock(m_mutex);
    return m_boardNumber;
}

// Returns 0 for a round that has not started.
quint32 LessonHost::boardNumberOf(int r) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_boardNumbers.find(r);
    return it == m_boardNumbers.end() ? 0 : it->second;
}
long long LessonHost::remainingMs() const {
    std::lock_guard lock(m_mutex);
    return remainingLocked(m_clock.steadyMsecs());
}
// The caller holds m_mutex. This returns 0 in every phase except Playing, so the grace time counts
// as nothing left.
long long LessonHost::remainingLocked(qint64 now) const {
    return m_phase == Phase::Playing ? std::max<qint64>(0, m_turnEnds - now) : 0;
}
HostStats LessonHost::stats() const {
    std::lock_guard lock(m_mutex);
    return m_stats;
}

std::vector<std::pair<int, QString>> LessonHost::pupils() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::pair<int, QString>> list;
    for (const auto& p : m_pupils) {
        if (!p->removed)
            list.emplace_back(p->number, p->name);
    }
    return list;
}

int LessonHost::playing() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_pupils.begin(), m_pupils.end(),
                                          [](const auto& p) { return !p->removed && p->online; }));
}

// Only topics that map to an in topic with a pupil's connection are served. The flood check runs
// only for known pupils, so a stranger's first join is never rate-limited. Every drop is counted
// in m_stats.
void LessonHost::receive(const QString& topic, const QByteArray& payload) {
    std::lock_guard lock(m_mutex);
    const qint64 now = m_clock.steadyMsecs();
    ++m_stats.received;
    const QString clientId = pupilOfConnection(m_topics.clientOf(topic, QStringLiteral("in")));
    if (clientId.isEmpty()) {
        ++m_stats.foreignTopic;
        return;
    }
    auto known = m_byClient.find(clientId);
    Pupil* pupil = known == m_byClient.end() ? nullptr : known->second;
    // A flood is cut off before its messages are even read.
    if (pupil && !allowed(*pupil, now)) {
        ++m_stats.flood;
        return;
    }
    Drop drop = Drop::None;
    // A message that cannot be read is dropped, and it is counted under its reason.
    const std::optional<PupilMessage> message = readPupilMessage(payload, drop);
    if (!message) {
        switch (drop) {
            case Drop::Oversized:
                ++m_stats.oversized;
                break;
            case Drop::Junk:
                ++m_stats.junk;
                break;
            case Drop::WrongVersion:
                ++m_stats.wrongVersion;
                break;
            default:
                ++m_stats.malformed;
                break;
        }
        return;
    }
    switch (message->kind) {
        case PupilMessage::Kind::Join:
            handleJoin(clientId, *message, now);
            return;
        case PupilMessage::Kind::Submit:
            // A submit from a connection that never joined, or from a removed pupil, is ignored.
            if (!pupil || pupil->removed) {
                ++m_stats.unknownPupil;
                return;
            }
            handleSubmit(*pupil, *message);
            return;
        case PupilMessage::Kind::Leave:
        case PupilMessage::Kind::Gone:
            // Leave and gone both only mark the pupil offline, keeping its points and words. The
            // dirty flag lets tick() publish the change.
            if (pupil && pupil->online) {
                pupil->online = false;
                m_stateDirty = true;
            }
            return;
    }
}

// Refills elapsed seconds times ratePerSecond, capped at burst, and each message costs one token.
// For example, with burst 5, rate 2 and tokens 0.4, a message 300 ms later brings tokens to 1.0;
// it is allowed and leaves 0.
bool LessonHost::allowed(Pupil& pupil, qint64 now) {
    const double elapsed = double(now - pupil.refilled) / 1000.0;
    pupil.refilled = now;
    pupil.tokens =
        std::min<double>(m_settings.burst, pupil.tokens + elapsed * m_settings.ratePerSecond);
    if (pupil.tokens < 1.0)
        return false;
    pupil.tokens -= 1.0;
    return true;
}

void LessonHost::handleJoin(const QString& clientId, const PupilMessage& message, qint64 now) {
    // The client id is derived from the token kept on the pupil's computer: a join naming a
    // token that is not this connection's is refused.
    if (clientIdForToken(message.token) != clientId) {
        ++m_stats.malformed;
        return;
    }
    auto known = m_byClient.find(clientId);
    // A known connection rejoining is refused again if it was removed. Otherwise it comes back
    // online and gets a fresh welcome with its points and words.
    if (known != m_byClient.end()) {
        Pupil& pupil = *known->second;
        if (pupil.removed) {
            send(pupil, QJsonObject{{QStringLiteral("type"), QStringLiteral("refused")},
                                    {QStringLiteral("reason"),
                                     QStringLiteral("Du wurdest aus der Stunde entfernt.")}});
            return;
        }
        if (!pupil.online) {
            pupil.online = true;
            m_stateDirty = true;
        }
        sendWelcome(pupil, now);
        return;
    }
    Pupil stranger;
    stranger.clientId = clientId;
    // The stranger is used only to address the refusal and is never stored. maxPupils counts
    // removed pupils too, because m_pupils keeps them.
    if (m_phase == Phase::Finished || static_cast<int>(m_pupils.size()) >= m_settings.maxPupils) {
        send(stranger, QJsonObject{{QStringLiteral("type"), QStringLiteral("refused")},
                                   {QStringLiteral("reason"),
                                    m_phase == Phase::Finished
                                        ? QStringLiteral("Die Stunde ist schon vorbei.")
                                        : QStringLiteral("Die Klasse ist voll.")}});
        return;
    }
    // "Anna", "Anna (2)", "Anna (3)" ...
    std::set<QString> taken;
    for (const auto& p : m_pupils) taken.insert(p->name.toCaseFolded());
    QString name = message.name;
    // Names are compared case-folded, and removed pupils' names stay taken. With "Anna" and "Anna
    // (2)" taken, a join as "anna" tries "anna (2)", finds it taken, and ends as "anna (3)".
    for (int k = 2; taken.count(name.toCaseFolded()); ++k)
        name = QStringLiteral("%1 (%2)").arg(message.name).arg(k);

    auto pupil = std::make_unique<Pupil>();
    // Pupils are never erased from m_pupils, so this number stays a valid index plus one.
    pupil->number = static_cast<int>(m_pupils.size()) + 1;
    pupil->name = name;
    pupil->clientId = clientId;
    pupil->tokens = m_settings.burst;
    pupil->refilled = now;
    // A store failure is counted, but the pupil is still admitted.
    if (m_store) {
        if (!m_store->addPupil(m_info.id, {pupil->number, pupil->name, false}))
            ++m_stats.storeErrors;
    }
    m_byClient[clientId] = pupil.get();
    m_pupils.push_back(std::move(pupil));
    m_stateDirty = true;
    sendWelcome(*m_pupils.back(), now);
}

// Creates the pupil's play for the current round on its first in-time submission. The new play
// gets a one-player state carrying this turn's solution paths.
LessonHost::RoundPlay& LessonHost::playOf(Pupil& pupil) {
    auto& play = pupil.rounds[m_round];
    if (!play) {
        play = std::make_unique<RoundPlay>();
        mdl_variable& s = play->state;
        s.spieleranzahl = 1;
        s.aktueller_spieler = 1;
        s.spieler[1].name = pupil.name;
        s.spieler[1].punkte = QStringLiteral("0");
        s.eachWordOnce = m_settings.eachWordOnce;
        s.loesungen = m_solutionPaths;
        play->check.emplace(s);
    }
    return *play;
}

void LessonHost::handleSubmit(Pupil& pupil, const PupilMessage& message) {
    // The same submission again (a resend after a lost connection): the same answer, counted
    // once.
    if (auto done = pupil.answered.find(message.seq); done != pupil.answered.end()) {
        ++m_stats.repeatsOfSeq;
        m_transport.publish(m_topics.out(pupil.clientId), done->second);
        return;
    }
    // A round ahead of the host's, or any submit before the first turn, is malformed. An earlier
    // round falls through and is judged late.
    if (message.round > m_round || m_round == 0) {
        ++m_stats.malformed;
        return;
    }
    // Grace counts as in time, so paths sent just before the turn's end are still judged.
    const bool inTime =
        message.round == m_round && (m_phase == Phase::Playing || m_phase == Phase::Grace);
    StoredVerdict verdict;
    verdict.round = message.round;
    verdict.pupil = pupil.number;
    verdict.seq = message.seq;
    verdict.path = message.path;
    long long roundPoints = 0;
    if (!inTime) {
        verdict.outcome = 4;
        ++m_stats.late;
        // A late verdict reports that round's points unchanged, or 0 if the pupil never played it.
        if (auto it = pupil.rounds.find(message.round); it != pupil.rounds.end())
            roundPoints = it->second->points;
    } else {
        RoundPlay& play = playOf(pupil);
        const std::vector<int> cells = board::splitPath(message.path);
        // The path must be non-empty, every cell must be in range and unused so far, and each cell
        // must neighbour the one before it. Otherwise the outcome is Wrong with an empty word and
        // no WordCheck call; "11 12 11", for example, fails on the repeated 11.
        bool chain = !cells.empty();
        std::set<int> used;
        for (std::size_t i = 0; chain && i < cells.size(); ++i) {
            const int cell = cells[i];
            chain = cell >= board::kFirstCell && cell <= board::kLastCell &&
                    used.insert(cell).second &&
                    (i == 0 || board::areNeighbours(cells[i - 1], cell));
        }
        if (chain) {
            for (int cell : cells) verdict.word.append(QLatin1Char(m_letters[std::size_t(cell)]));
            play.state.aktuelles_wort = message.path;
            const WordCheck::Result result =
                play.check->check(verdict.word, [this](const QString& word) {
                    return m_index && m_index->contains(word.toStdString());
                });
            verdict.outcome = static_cast<int>(result.outcome);
            verdict.award = result.award;
            // The award is added to both the round's points and the lesson total, whatever the
            // outcome.
            play.points += result.award;
            pupil.total += result.award;
            if (result.outcome == WordCheck::Outcome::Right) {
                play.found << verdict.word;
                ++m_stats.accepted;
                m_stateDirty = true;
            }
        } else {
            verdict.outcome = static_cast<int>(WordCheck::Outcome::Wrong);
        }
        roundPoints = play.points;
    }
    // Written and committed before the pupil hears of it.
    if (m_store && !m_store->addVerdict(m_info.id, verdict))
        ++m_stats.storeErrors;
    ++m_stats.verdicts;
    // maxSeq feeds next_seq in later welcomes.
    pupil.maxSeq = std::max(pupil.maxSeq, message.seq);
    const QByteArray answer =
        encode(QJsonObject{{QStringLiteral("type"), QStringLiteral("verdict")},
                           {QStringLiteral("seq"), double(message.seq)},
                           {QStringLiteral("round"), message.round},
                           {QStringLiteral("path"), message.path},
                           {QStringLiteral("word"), verdict.word},
                           {QStringLiteral("outcome"), QLatin1String(outcomeName(verdict.outcome))},
                           {QStringLiteral("award"), verdict.award},
                           {QStringLiteral("points"), double(roundPoints)},
                           {QStringLiteral("total"), double(pupil.total)}});
    // The answer is kept for the lesson's lifetime, so any later resend of this seq gets it back.
    pupil.answered.emplace(message.seq, answer);
    m_transport.publish(m_topics.out(pupil.clientId), answer);
}

// Gives a joining or returning pupil everything needed to resume: the current round's points and
// found words, the exact remaining time and next_seq. Letters are included only once a first turn
// has started.
void LessonHost::sendWelcome(const Pupil& pupil, qint64 now) {
    QJsonArray found;
    if (auto it = pupil.rounds.find(m_round); it != pupil.rounds.end()) {
        for (const QString& word : it->second->found) found.append(word);
    }
    long long points = 0;
    if (auto it = pupil.rounds.find(m_round); it != pupil.rounds.end())
        points = it->second->points;
    QJsonObject welcome{{QStringLiteral("type"), QStringLiteral("welcome")},
                        {QStringLiteral("name"), pupil.name},
                        {QStringLiteral("number"), pupil.number},
                        {QStringLiteral("phase"), phaseName(m_phase)},
                        {QStringLiteral("round"), m_round},
                        {QStringLiteral("rounds"), m_settings.rounds},
                        {QStringLiteral("seconds"), m_settings.seconds},
                        {QStringLiteral("remaining_ms"), double(remainingLocked(now))},
                        {QStringLiteral("grace_ms"), m_settings.graceMs},
                        {QStringLiteral("points"), double(points)},
                        {QStringLiteral("total"), double(pupil.total)},
                        {QStringLiteral("found"), found},
                        {QStringLiteral("next_seq"), double(pupil.maxSeq + 1)}};
    if (m_round > 0) {
        welcome.insert(QStringLiteral("letters"), lettersText(m_letters));
        welcome.insert(QStringLiteral("board_number"), double(m_boardNumber));
    }
    send(pupil, welcome);
}

void LessonHost::send(const Pupil& pupil, const QJsonObject& message) {
    m_transport.publish(m_topics.out(pupil.clientId), encode(message));
}

// The caller holds m_mutex. Only non-removed pupils are listed, and the ranking is the lesson's
// top 10. Publishing clears the dirty flag and restarts tick()'s one-second throttle.
void LessonHost::publishState(qint64 now) {
    QJsonArray names;
    for (const auto& p : m_pupils) {
        if (!p->removed)
            names.append(p->name);
    }
    const int online = static_cast<int>(std::count_if(
        m_pupils.begin(), m_pupils.end(), [](const auto& p) { return !p->removed && p->online; }));
    QJsonObject state{{QStringLiteral("type"), QStringLiteral("state")},
                      {QStringLiteral("phase"), phaseName(m_phase)},
                      {QStringLiteral("round"), m_round},
                      {QStringLiteral("rounds"), m_settings.rounds},
                      {QStringLiteral("language"), dictionaryName(m_settings.language)},
                      {QStringLiteral("seconds"), m_settings.seconds},
                      {QStringLiteral("each_word_once"), m_settings.eachWordOnce},
                      {QStringLiteral("grace_ms"), m_settings.graceMs},
                      {QStringLiteral("remaining_ms"), double(remainingLocked(now))},
                      {QStringLiteral("pupils"), names},
                      {QStringLiteral("playing"), online},
                      {QStringLiteral("ranking"), rankingJson(rankingLocked(0), 10)}};
    if (m_round > 0) {
        state.insert(QStringLiteral("letters"), lettersText(m_letters));
        state.insert(QStringLiteral("board_number"), double(m_boardNumber));
    }
    m_transport.publish(m_topics.state(), encode(state), true);
    m_lastStatePublished = now;
    m_stateDirty = false;
}

bool LessonHost::startTurn() {
    std::lock_guard lock(m_mutex);
    if (m_phase != Phase::Waiting && m_phase != Phase::Between)
        return false;
    startTurnLocked(m_clock.steadyMsecs());
    return true;
}

// Boards follow a fixed series when firstBoard is set: with firstBoard 100, round 3 uses 102.
// Otherwise the board is drawn from a generator seeded by wall-clock time mixed with the round.
// m_solutionPaths starts with an empty string, so solution k sits at k+1. The turn lasts
// seconds*1000 ms from now.
void LessonHost::startTurnLocked(qint64 now) {
    ++m_round;
    if (m_settings.firstBoard) {
        m_boardNumber = *m_settings.firstBoard + quint32(m_round - 1);
    } else {
        RandomSource random;
        random.seed(static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()) ^
                    (quint32(m_round) * 2654435761u));
        m_boardNumber = board_number::randomNumber(random);
    }
    m_boardNumbers[m_round] = m_boardNumber;
    m_letters = board_number::lettersOfBoard(m_settings.language, m_boardNumber);
    static const SolverIndex kEmpty;
    m_solutions = findSolutions(m_letters, m_index ? *m_index : kEmpty);
    m_solutionPaths = QStringList{QString()};
    for (std::int32_t k = 0; k < m_solutions.size(); ++k) m_solutionPaths << m_solutions.path(k);
    if (m_store && !m_store->addBoard(m_info.id, {m_round, m_boardNumber, lettersText(m_letters)}))
        ++m_stats.storeErrors;
    m_phase = Phase::Playing;
    m_turnEnds = now + qint64(m_settings.seconds) * 1000;
    publishState(now);
}

// The phases move from Waiting to Playing (auto-start once startAfter non-removed pupils exist),
// Playing to Grace, Grace to Between or Finished, and Between to Playing after pauseMs. A negative
// pauseMs waits for startTurn(). With turnEnds 60000, grace 2000, pause 5000 and a tick at 70000,
// one call goes to Grace, closes with m_closedAt 62000, and starts the next turn.
void LessonHost::tick() {
    std::lock_guard lock(m_mutex);
    const qint64 now = m_clock.steadyMsecs();
    // Each pass takes one step; a long pause between ticks may take several.
    for (int step = 0; step < 4; ++step) {
        if (m_phase == Phase::Waiting && m_settings.startAfter > 0) {
            const long count = std::count_if(m_pupils.begin(), m_pupils.end(),
                                             [](const auto& p) { return !p->removed; });
            if (count >= m_settings.startAfter) {
                startTurnLocked(now);
                continue;
            }
        }
        if (m_phase == Phase::Playing && now >= m_turnEnds) {
            m_phase = Phase::Grace;
            publishState(now);
            continue;
        }
        if (m_phase == Phase::Grace && now >= m_turnEnds + m_settings.graceMs) {
            closeTurnLocked();
            m_closedAt = m_turnEnds + m_settings.graceMs;
            publishState(now);
            continue;
        }
        if (m_phase == Phase::Between && m_settings.pauseMs >= 0 &&
            now >= m_closedAt + m_settings.pauseMs) {
            startTurnLocked(now);
            continue;
        }
        break;
    }
    // Dirty state from joins, leaves and accepted words is published at most once per 1000 ms.
    if (m_stateDirty && now - m_lastStatePublished >= 1000)
        publishState(now);
}

// The phase is set first, so "final" in the results reflects whether this was the last round. A
// word found by exactly one pupil carries that pupil's name as "by". Both rankings are sent in
// full.
void LessonHost::closeTurnLocked() {
    m_phase = m_round >= m_settings.rounds ? Phase::Finished : Phase::Between;
    QJsonArray words;
    for (const WordTally& t : tallyLocked(m_round)) {
        QJsonObject w{{QStringLiteral("word"), t.word}, {QStringLiteral("count"), t.count}};
        if (t.count == 1)
            w.insert(QStringLiteral("by"), t.finders.front());
        words.append(w);
    }
    const QJsonObject results{{QStringLiteral("type"), QStringLiteral("results")},
                              {QStringLiteral("round"), m_round},
                              {QStringLiteral("board_number"), double(m_boardNumber)},
                              {QStringLiteral("final"), m_phase == Phase::Finished},
                              {QStringLiteral("words"), words},
                              {QStringLiteral("turn"), rankingJson(rankingLocked(m_round), 100000)},
                              {QStringLiteral("lesson"), rankingJson(rankingLocked(0), 100000)}};
    m_transport.publish(m_topics.results(), encode(results), true);
}

// Ends the lesson without closing the running turn, so no results message is published for it.
void LessonHost::finish() {
    std::lock_guard lock(m_mutex);
    if (m_phase == Phase::Finished)
        return;
    m_phase = Phase::Finished;
    publishState(m_clock.steadyMsecs());
}

// A removed pupil stays in m_pupils, so numbers and name suffixes keep their meaning. It drops out
// of state, rankings and tallies, and its rejoins are refused.
bool LessonHost::removePupil(int number) {
    std::lock_guard lock(m_mutex);
    if (number < 1 || number > static_cast<int>(m_pupils.size()))
        return false;
    Pupil& pupil = *m_pupils[std::size_t(number - 1)];
    if (pupil.removed)
        return false;
    pupil.removed = true;
    if (m_store && !m_store->removePupil(m_info.id, number))
        ++m_stats.storeErrors;
    send(pupil, QJsonObject{{QStringLiteral("type"), QStringLiteral("refused")},
                            {QStringLiteral("reason"),
                             QStringLiteral("Du wurdest aus der Stunde entfernt.")}});
    publishState(m_clock.steadyMsecs());
    return true;
}

std::vector<RankRow> LessonHost::ranking(int r) const {
    std::lock_guard lock(m_mutex);
    return rankingLocked(r);
}

// Rows are sorted by points descending, then by pupil number. Tied rows share a rank and the next
// row takes its position: 100, 100, 80 rank as 1, 1, 3.
void rankRows(std::vector<RankRow>& rows) {
    std::sort(rows.begin(), rows.end(), [](const RankRow& a, const RankRow& b) {
        if (a.points != b.points)
            return a.points > b.points;
        return a.pupil < b.pupil;
    });
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].rank = (i > 0 && rows[i].points == rows[i - 1].points) ? rows[i - 1].rank
                                                                       : static_cast<int>(i + 1);
}

// With r 0 the ranking uses the lesson total; otherwise it uses that round's points, which is 0
// for a pupil who never submitted in time.
std::vector<RankRow> LessonHost::rankingLocked(int r) const {
    std::vector<RankRow> rows;
    for (const auto& p : m_pupils) {
        if (p->removed)
            continue;
        long long points = 0;
        if (r == 0)
            points = p->total;
        else if (auto it = p->rounds.find(r); it != p->rounds.end())
            points = it->second->points;
        rows.push_back({0, p->number, p->name, points});
    }
    rankRows(rows);
    return rows;
}

std::vector<WordTally> LessonHost::tally(int r) const {
    std::lock_guard lock(m_mutex);
    return tallyLocked(r);
}

// Returns results only for the current round, because m_solutions holds only the current board.
// Solutions come first, in solver order and each listed once, with count 0. Words found but not
// among the solutions are appended after them. Each pupil's words are deduplicated, so a pupil
// adds at most 1 to any count.
std::vector<WordTally> LessonHost::tallyLocked(int r) const {
    std::vector<WordTally> list;
    if (r != m_round)
        return list;
    std::map<QString, std::size_t> at;
    for (std::int32_t k = 0; k < m_solutions.size(); ++k) {
        const QString word = m_solutions.word(k);
        if (at.emplace(word, list.size()).second)
            list.push_back({word, 0, {}});
    }
    for (const auto& p : m_pupils) {
        if (p->removed)
            continue;
        auto it = p->rounds.find(r);
        if (it == p->rounds.end())
            continue;
        std::set<QString> mine(it->second->found.begin(), it->second->found.end());
        for (const QString& word : mine) {
            auto pos = at.find(word);
            if (pos == at.end()) {
                pos = at.emplace(word, list.size()).first;
                list.push_back({word, 0, {}});
            }
            WordTally& t = list[pos->second];
            ++t.count;
            t.finders << p->name;
        }
    }
    return list;
}

}  // namespace lesson
