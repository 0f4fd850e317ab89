// The class lesson's rules over the in-memory broker: joining, judging, time and grace, rejoin,
// what a pupil cannot do, ranking, and the results file.
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>
#include <set>

#include "game/board_number.h"
#include "game/word_list.h"
#include "game/word_trie.h"
#include "lesson/lesson_client.h"
#include "lesson/lesson_host.h"
#include "lesson/lesson_store.h"
#include "lesson/lesson_text.h"
#include "lesson/memory_transport.h"
#include "lesson/protocol.h"
#include "lesson/token_store.h"
#include "lesson/turn_results.h"
#include "state/clock.h"

using namespace lesson;

namespace {

class TestClock : public Clock {
  public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 2), QTime(9, 0)); }
    qint64 steadyMsecs() const override { return ms; }
    qint64 ms = 1000;
};

constexpr quint32 kBoard = 48213;
const QString kCode = QStringLiteral("123456");

QString wordOf(const board::Letters& letters, const QString& path) {
    QString word;
    for (int cell : board::splitPath(path)) word.append(QLatin1Char(letters[std::size_t(cell)]));
    return word;
}

// A lesson on board kBoard whose dictionary holds the words along three chains.
struct Lesson {
    QTemporaryDir dir;
    TestClock clock;
    MemoryBroker broker;
    board::Letters letters = board_number::lettersOfBoard(Language::deutsch, kBoard);
    QString right1 = QStringLiteral("11 12 13 ");
    QString right2 = QStringLiteral("21 22 23 ");
    QString right3 = QStringLiteral("31 32 33 34 ");
    QString notAWord = QStringLiteral("51 52 ");
    LessonStore store;
    std::unique_ptr<MemoryBroker::Client> hostLink;
    std::unique_ptr<LessonHost> host;
    std::vector<std::unique_ptr<MemoryBroker::Client>> links;
    std::vector<std::unique_ptr<LessonClient>> pupils;

    // extraPaths: more chains whose words the dictionary holds.
    explicit Lesson(LessonSettings settings = {}, const QStringList& extraPaths = {}) {
        QStringList words{wordOf(letters, right1), wordOf(letters, right2),
                          wordOf(letters, right3)};
        for (const QString& path : extraPaths) words << wordOf(letters, path);
        WordList list;
        std::vector<std::string> sorted;
        for (const QString& w : words) sorted.push_back(w.toStdString());
        std::sort(sorted.begin(), sorted.end());
        SolverIndex::Builder builder;
        for (const auto& w : sorted) builder.add(w);
        auto index = std::make_shared<const SolverIndex>(builder.finish());
        if (!index->contains(wordOf(letters, right1).toStdString()))
            qFatal("index");
        if (!store.open(dir.filePath(QStringLiteral("stunde.sqlite"))))
            qFatal("store");
        settings.firstBoard = kBoard;
        hostLink = broker.client(QStringLiteral("host"));
        host = std::make_unique<LessonHost>(settings, kCode, index, *hostLink, &store, clock);
        hostLink->addSubscription(Topics{kCode}.inAll());
        hostLink->setWill(Topics{kCode}.state(), LessonHost::hostGone(), true);
        hostLink->setHandlers(
            {[this](const QString& t, const QByteArray& p) { host->receive(t, p); }, {}, {}});
        QString error;
        hostLink->start(error);
        if (!host->open())
            qFatal("open");
    }

    // A pupil with its own token; the index into pupils.
    int join(const QString& name, QString token = QString()) {
        if (token.isEmpty())
            token = newToken();
        links.push_back(broker.client(clientIdForToken(token)));
        pupils.push_back(std::make_unique<LessonClient>(*links.back(), clock, kCode, name, token));
        pupils.back()->attach();
        QString error;
        links.back()->start(error);
        broker.deliver();
        return int(pupils.size()) - 1;
    }
    LessonClient& pupil(int k) { return *pupils[std::size_t(k)]; }
    void run() { broker.deliver(); }
    void pass(qint64 ms) {
        clock.ms += ms;
        host->tick();
        broker.deliver();
    }
    std::optional<Verdict> submit(int k, const QString& path) {
        const auto seq = pupil(k).submit(path);
        if (!seq)
            return std::nullopt;
        run();
        for (const Verdict& v : pupil(k).verdicts())
            if (v.seq == *seq)
                return v;
        return std::nullopt;
    }
    // A raw message on a pupil's own topic.
    void raw(int k, const QByteArray& payload) {
        links[std::size_t(k)]->publish(Topics{kCode}.in(links[std::size_t(k)]->clientId()), payload,
                                       false);
        run();
    }
};

}  // namespace

class TestLesson : public QObject {
    Q_OBJECT
  private slots:
    // Guards against the judge reading junk as a valid message or refusing a valid one.
    void pupilMessages_data();
    void pupilMessages();
    // Guards against control characters or markup surviving in a name shown on the projector.
    void names_data();
    void names();
    // Guards against judging: a chain must be on the board, in the dictionary and new.
    void judging_data();
    void judging();
    void eachWordOnce();
    void duplicateNames();
    void timeAndGrace();
    void rejoinAfterOutage();
    void restartedPupilKeepsPoints();
    void cannotSubmitForAnother();
    void othersWordsHiddenDuringTurn();
    void floodAndJunkAreDroppedAndCounted();
    void removedPupil();
    // Guards against pupils playing on against a host that is gone.
    void hostGoneStopsTheTurn();
    void rankingEqualsRecountAndCsv();
    // Guards against a pupil's computer losing its token, sharing it, or writing through a link.
    void tokenKeptOnTheComputer();
    // Guards against the pupil's own find being counted among the classmates, or a wrong form
    // of the note.
    void solutionsWithClassmates_data();
    void solutionsWithClassmates();
    // Guards against the projector cutting the top ten wrongly, hiding a shared rank, calling a
    // word found by two "only Anna's", or the countdown showing 0:00 while time is left.
    void screenLines();
};

void TestLesson::pupilMessages_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("drop");
    const QByteArray token = "0123456789abcdef0123";
    QTest::newRow("join") << QByteArray(R"({"v":1,"type":"join","name":"Anna","token":")" + token +
                                        "\"}")
                          << int(Drop::None);
    QTest::newRow("submit") << QByteArray(
                                   R"({"v":1,"type":"submit","round":1,"seq":3,"path":"11 12 "})")
                            << int(Drop::None);
    QTest::newRow("leave") << QByteArray(R"({"v":1,"type":"leave"})") << int(Drop::None);
    QTest::newRow("oversized") << QByteArray(3000, ' ') << int(Drop::Oversized);
    QTest::newRow("not json") << QByteArray("hello") << int(Drop::Junk);
    QTest::newRow("array") << QByteArray("[1,2]") << int(Drop::Junk);
    QTest::newRow("no version") << QByteArray(R"({"type":"leave"})") << int(Drop::WrongVersion);
    QTest::newRow("version 2") << QByteArray(R"({"v":2,"type":"leave"})")
                               << int(Drop::WrongVersion);
    QTest::newRow("unknown type") << QByteArray(R"({"v":1,"type":"win"})") << int(Drop::Malformed);
    QTest::newRow("join without name")
        << QByteArray(R"({"v":1,"type":"join","name":"  ","token":")" + token + "\"}")
        << int(Drop::Malformed);
    QTest::newRow("join short token")
        << QByteArray(R"({"v":1,"type":"join","name":"Anna","token":"x"})") << int(Drop::Malformed);
    QTest::newRow("path without blank")
        << QByteArray(R"({"v":1,"type":"submit","round":1,"seq":3,"path":"11 12"})")
        << int(Drop::Malformed);
    QTest::newRow("path letters")
        << QByteArray(R"({"v":1,"type":"submit","round":1,"seq":3,"path":"1a 12 "})")
        << int(Drop::Malformed);
    QTest::newRow("path too long")
        << QByteArray(R"({"v":1,"type":"submit","round":1,"seq":3,"path":")" +
                      QByteArray("11 ").repeated(91) + "\"}")
        << int(Drop::Malformed);
    QTest::newRow("negative seq")
        << QByteArray(R"({"v":1,"type":"submit","round":1,"seq":-1,"path":"11 12 "})")
        << int(Drop::Malformed);
    QTest::newRow("fractional round")
        << QByteArray(R"({"v":1,"type":"submit","round":1.5,"seq":1,"path":"11 12 "})")
        << int(Drop::Malformed);
    QTest::newRow("round as text")
        << QByteArray(R"({"v":1,"type":"submit","round":"1","seq":1,"path":"11 12 "})")
        << int(Drop::Malformed);
}

void TestLesson::pupilMessages() {
    QFETCH(QByteArray, payload);
    QFETCH(int, drop);
    Drop got = Drop::None;
    const auto message = readPupilMessage(payload, got);
    QCOMPARE(int(got), drop);
    QCOMPARE(message.has_value(), drop == int(Drop::None));
}

void TestLesson::names_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Anna"
                           << "Anna";
    QTest::newRow("blanks") << "  Anna \t Lena "
                            << "Anna Lena";
    QTest::newRow("control") << QString("An\x01na\nB") << "Anna B";
    QTest::newRow("markup stays text") << "<b>Tom</b>"
                                       << "<b>Tom</b>";
    QTest::newRow("cut") << "Maximilian-Alexander Schmidt"
                         << "Maximilian-Alexander";
    QTest::newRow("umlauts") << "Jürgen Öz"
                             << "Jürgen Öz";
}

void TestLesson::names() {
    QFETCH(QString, raw);
    QFETCH(QString, shown);
    QCOMPARE(cleanName(raw), shown);
}

void TestLesson::judging_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("award");
    // The same path sent again: a repeat of a chain on the board, wrong again for any other.
    QTest::addColumn<QString>("again");
    QTest::newRow("word on the board") << "11 12 13 "
                                       << "right" << 10 << "repeated";
    QTest::newRow("longer word") << "31 32 33 34 "
                                 << "right" << 10 << "repeated";
    QTest::newRow("not in the dictionary") << "51 52 "
                                           << "wrong" << 0 << "repeated";
    QTest::newRow("cells not neighbours") << "11 13 "
                                          << "wrong" << 0 << "wrong";
    QTest::newRow("cell twice") << "11 12 11 "
                                << "wrong" << 0 << "wrong";
    QTest::newRow("off the board") << "05 15 "
                                   << "wrong" << 0 << "wrong";
    QTest::newRow("wraps round the row") << "19 20 "
                                         << "wrong" << 0 << "wrong";
}

void TestLesson::judging() {
    QFETCH(QString, path);
    QFETCH(QString, outcome);
    QFETCH(int, award);
    QFETCH(QString, again);
    Lesson lesson;
    const int anna = lesson.join(QStringLiteral("Anna"));
    QVERIFY(lesson.host->startTurn());
    lesson.run();
    const auto verdict = lesson.submit(anna, path);
    QVERIFY(verdict);
    QCOMPARE(verdict->outcome, outcome);
    QCOMPARE(verdict->award, award);
    QCOMPARE(lesson.pupil(anna).view().points, award);
    // The same chain again scores nothing.
    const auto second = lesson.submit(anna, path);
    QVERIFY(second);
    QCOMPARE(second->outcome, again);
    QCOMPARE(second->points, award);
}

// Guards against the lesson's "Jedes Wort nur einmal" not reaching the judge.
void TestLesson::eachWordOnce() {
    // A word the board spells along two chains of two cells.
    const board::Letters letters = board_number::lettersOfBoard(Language::deutsch, kBoard);
    QString first, second;
    for (int a = 10; a <= 99 && second.isEmpty(); ++a)
        for (int b = 10; b <= 99 && second.isEmpty(); ++b)
            for (int c = 10; c <= 99 && second.isEmpty(); ++c)
                for (int d = 10; d <= 99 && second.isEmpty(); ++d) {
                    if (!board::areNeighbours(a, b) || !board::areNeighbours(c, d) ||
                        (a == c && b == d) || letters[a] != letters[c] || letters[b] != letters[d])
                        continue;
                    first = board::pathEntry(a) + board::pathEntry(b);
                    second = board::pathEntry(c) + board::pathEntry(d);
                }
    QVERIFY(!second.isEmpty());
    for (bool once : {false, true}) {
        LessonSettings settings;
        settings.eachWordOnce = once;
        Lesson lesson(settings, {first});
        const int anna = lesson.join(QStringLiteral("Anna"));
        lesson.host->startTurn();
        lesson.run();
        const auto v1 = lesson.submit(anna, first);
        const auto v2 = lesson.submit(anna, second);
        QVERIFY(v1 && v2);
        QCOMPARE(v1->outcome, QStringLiteral("right"));
        QCOMPARE(v2->outcome, once ? QStringLiteral("repeated") : QStringLiteral("right"));
        QCOMPARE(lesson.host->ranking().front().points, once ? 10 : 20);
    }
}

// Guards against two pupils of the same name being mixed up in the ranking.
void TestLesson::duplicateNames() {
    Lesson lesson;
    const int a = lesson.join(QStringLiteral("Anna"));
    const int b = lesson.join(QStringLiteral("anna"));
    const int c = lesson.join(QStringLiteral(" Anna "));
    QCOMPARE(lesson.pupil(a).view().name, QStringLiteral("Anna"));
    QCOMPARE(lesson.pupil(b).view().name, QStringLiteral("anna (2)"));
    QCOMPARE(lesson.pupil(c).view().name, QStringLiteral("Anna (3)"));
    lesson.pass(1000);
    QCOMPARE(lesson.pupil(a).view().pupils, (QStringList{"Anna", "anna (2)", "Anna (3)"}));
}

// Guards against words after the turn counting, and against late words within the grace
// being lost.
void TestLesson::timeAndGrace() {
    LessonSettings settings;
    settings.seconds = 60;
    settings.graceMs = 15000;
    Lesson lesson(settings);
    const int anna = lesson.join(QStringLiteral("Anna"));
    lesson.host->startTurn();
    lesson.run();
    QCOMPARE(lesson.pupil(anna).remainingMs(), 60000);
    // Sent two seconds before the end while the connection is down; arrives in the grace.
    lesson.pass(58000);
    lesson.links[0]->drop();
    QVERIFY(lesson.pupil(anna).submit(lesson.right1));
    lesson.pass(2000);
    QCOMPARE(lesson.host->phase(), Phase::Grace);
    lesson.pass(5000);
    lesson.links[0]->reconnect();
    lesson.run();
    QCOMPARE(lesson.pupil(anna).pending(), 0);
    QCOMPARE(lesson.pupil(anna).verdicts().back().outcome, QStringLiteral("right"));
    // The pupil's own clock has run out: no more submissions from this computer.
    QVERIFY(!lesson.pupil(anna).submit(lesson.right2));
    // A hand-made submission of the round after the grace is late and scores nothing.
    lesson.pass(10000);
    QCOMPARE(lesson.host->phase(), Phase::Finished);
    lesson.raw(anna,
               encode({{"type", "submit"}, {"round", 1}, {"seq", 99}, {"path", lesson.right2}}));
    QCOMPARE(lesson.host->stats().late, 1);
    QCOMPARE(lesson.host->ranking().front().points, 10);
}

// Guards against a pupil losing points or scoring twice after the network came back.
void TestLesson::rejoinAfterOutage() {
    Lesson lesson;
    const int anna = lesson.join(QStringLiteral("Anna"));
    lesson.host->startTurn();
    lesson.run();
    QCOMPARE(lesson.submit(anna, lesson.right1)->outcome, QStringLiteral("right"));
    lesson.links[0]->drop();
    lesson.run();
    QCOMPARE(lesson.host->playing(), 0);
    QVERIFY(lesson.pupil(anna).submit(lesson.right2));
    lesson.pass(30000);
    lesson.links[0]->reconnect();
    lesson.run();
    QCOMPARE(lesson.host->playing(), 1);
    QCOMPARE(lesson.pupil(anna).pending(), 0);
    // The transport sent the kept message and the client sent it again: counted once.
    QCOMPARE(lesson.host->stats().repeatsOfSeq, 1);
    QCOMPARE(lesson.host->ranking().front().points, 20);
    QCOMPARE(lesson.pupil(anna).view().points, 20);
    QCOMPARE(lesson.pupil(anna).view().name, QStringLiteral("Anna"));
}

// Guards against a restarted game joining as a new pupil, or its new submissions being taken
// for repeats of old ones.
void TestLesson::restartedPupilKeepsPoints() {
    Lesson lesson;
    const QString token = newToken();
    const int first = lesson.join(QStringLiteral("Anna"), token);
    lesson.host->startTurn();
    lesson.run();
    QVERIFY(lesson.submit(first, lesson.right1));
    lesson.links[0]->drop();
    lesson.pupils[0].reset();
    lesson.links[0].reset();
    lesson.pass(10000);
    // The restarted game types another name; the token says who it is.
    const int again = lesson.join(QStringLiteral("Anna neu"), token);
    const ClientView view = lesson.pupil(again).view();
    QCOMPARE(view.name, QStringLiteral("Anna"));
    QCOMPARE(view.points, 10);
    QCOMPARE(view.found, QStringList{wordOf(lesson.letters, lesson.right1)});
    QCOMPARE(view.letters.size(), 90);
    QCOMPARE(lesson.pupil(again).remainingMs(), 50000);
    const auto v = lesson.submit(again, lesson.right2);
    QVERIFY(v);
    QCOMPARE(v->outcome, QStringLiteral("right"));
    QCOMPARE(v->total, 20);
    QCOMPARE(lesson.host->pupils().size(), std::size_t(1));
}

// Guards against a pupil scoring for, or as, someone else.
void TestLesson::cannotSubmitForAnother() {
    Lesson lesson;
    const int anna = lesson.join(QStringLiteral("Anna"));
    const int ben = lesson.join(QStringLiteral("Ben"));
    lesson.host->startTurn();
    lesson.run();
    const QString annaTopic = Topics{kCode}.in(lesson.links[0]->clientId());
    // The broker's rule: a client writes only under its own id.
    lesson.broker.mayWrite = [](const QString& client, const QString& topic) {
        return client == QLatin1String("host") || topic.endsWith(QLatin1Char('/') + client);
    };
    lesson.links[1]->publish(
        annaTopic, encode({{"type", "submit"}, {"round", 1}, {"seq", 5}, {"path", lesson.right1}}),
        false);
    lesson.run();
    QCOMPARE(lesson.broker.refused(), 1);
    // A join naming another pupil's token on one's own topic is refused too.
    lesson.broker.mayWrite = {};
    lesson.raw(ben, encode({{"type", "join"}, {"name", "Anna"}, {"token", QString(40, 'a')}}));
    QCOMPARE(lesson.host->stats().malformed, 1);
    // Nothing in a message says whose it is but the topic: a "pupil" field is ignored.
    lesson.raw(
        ben,
        encode(
            {{"type", "submit"}, {"round", 1}, {"seq", 6}, {"pupil", 1}, {"path", lesson.right1}}));
    // Ben's second connection (id with the writer suffix) writes for Ben alone.
    auto benWriter = lesson.broker.client(lesson.links[1]->clientId() + kWriterSuffix);
    QString error;
    benWriter->start(error);
    benWriter->publish(
        Topics{kCode}.in(benWriter->clientId()),
        encode({{"type", "submit"}, {"round", 1}, {"seq", 7}, {"path", lesson.right2}}), false);
    lesson.run();
    const auto ranking = lesson.host->ranking();
    QCOMPARE(ranking.front().name, QStringLiteral("Ben"));
    QCOMPARE(ranking.front().points, 20);
    QCOMPARE(ranking.back().name, QStringLiteral("Anna"));
    QCOMPARE(ranking.back().points, 0);
    Q_UNUSED(anna);
}

// Guards against the words of a turn leaking to pupils before it is over.
void TestLesson::othersWordsHiddenDuringTurn() {
    Lesson lesson;
    const int anna = lesson.join(QStringLiteral("Anna"));
    const int ben = lesson.join(QStringLiteral("Ben"));
    // A client that reads everything a pupil may read: the state and results topics.
    auto spyLink = lesson.broker.client(QStringLiteral("spy"));
    QStringList seen;
    spyLink->addSubscription(Topics{kCode}.state());
    spyLink->addSubscription(Topics{kCode}.results());
    spyLink->setHandlers(
        {[&](const QString&, const QByteArray& p) { seen << QString::fromUtf8(p); }, {}, {}});
    QString error;
    spyLink->start(error);
    lesson.host->startTurn();
    lesson.run();
    const QString word = wordOf(lesson.letters, lesson.right3);
    QVERIFY(lesson.submit(anna, lesson.right3));
    lesson.pass(59000);
    QVERIFY(!seen.isEmpty());
    for (const QString& message : seen)
        QVERIFY2(!message.contains('"' + word + '"'), qPrintable(message));
    QVERIFY(lesson.pupil(ben).view().found.isEmpty());
    QVERIFY(lesson.pupil(ben).view().results.isEmpty());
    // After the turn and its grace every word is shown, with who found it.
    lesson.pass(16000);
    const QJsonObject results = lesson.pupil(ben).view().results;
    bool listed = false;
    for (const QJsonValue& w : results.value("words").toArray()) {
        if (w.toObject().value("word").toString() == word) {
            listed = true;
            QCOMPARE(w.toObject().value("count").toInt(), 1);
            QCOMPARE(w.toObject().value("by").toString(), QStringLiteral("Anna"));
        }
    }
    QVERIFY(listed);
    // On Anna's list the word is her own, found by no classmate; on Ben's, by one.
    for (const SolutionRow& row :
         solutionRows(lesson.pupil(anna).view().results, lesson.pupil(anna).view().found)) {
        if (row.word == word) {
            QVERIFY(row.mine);
            QCOMPARE(row.classmates, 0);
        }
    }
    for (const SolutionRow& row : solutionRows(results, lesson.pupil(ben).view().found)) {
        if (row.word == word) {
            QVERIFY(!row.mine);
            QCOMPARE(row.note, QStringLiteral("von 1 Mitschüler gefunden"));
        }
    }
}

// Guards against a pupil's flood or junk crashing or stalling the judge.
void TestLesson::floodAndJunkAreDroppedAndCounted() {
    LessonSettings settings;
    settings.ratePerSecond = 10;
    settings.burst = 20;
    Lesson lesson(settings);
    const int anna = lesson.join(QStringLiteral("Anna"));
    const int ben = lesson.join(QStringLiteral("Ben"));
    lesson.host->startTurn();
    lesson.run();
    for (int k = 0; k < 200; ++k)
        lesson.raw(
            anna,
            encode({{"type", "submit"}, {"round", 1}, {"seq", 1000 + k}, {"path", "51 52 "}}));
    const HostStats flooded = lesson.host->stats();
    QVERIFY(flooded.flood >= 170);
    QVERIFY(flooded.verdicts <= 21);
    lesson.raw(ben, QByteArray(5000, '{'));
    lesson.raw(ben, QByteArray("\xff\xfe garbage"));
    lesson.raw(ben, QByteArray(R"({"v":1,"type":"submit","round":1,"seq":1})"));
    lesson.raw(ben, QByteArray(R"({"v":1,"type":"submit","round":7,"seq":1,"path":"11 12 "})"));
    const HostStats after = lesson.host->stats();
    QCOMPARE(after.oversized, 1);
    QCOMPARE(after.junk, 1);
    QCOMPARE(after.malformed, 2);
    // Messages on topics that are not a pupil's are counted and dropped.
    lesson.host->receive(QStringLiteral("pelunar/v1/123456/in/a/b"), "{}");
    QCOMPARE(lesson.host->stats().foreignTopic, 1);
    // Ben still plays; Anna plays again once the second has passed.
    QCOMPARE(lesson.submit(ben, lesson.right1)->outcome, QStringLiteral("right"));
    lesson.pass(3000);
    QCOMPARE(lesson.submit(anna, lesson.right2)->outcome, QStringLiteral("right"));
}

// Guards against a removed name staying in the ranking or playing on.
void TestLesson::hostGoneStopsTheTurn() {
    Lesson lesson;
    const int anna = lesson.join(QStringLiteral("Anna"));
    lesson.host->startTurn();
    lesson.run();
    QVERIFY(lesson.pupil(anna).remainingMs() > 0);
    lesson.hostLink->drop();
    lesson.run();
    QCOMPARE(lesson.pupil(anna).view().phase, QStringLiteral("host_gone"));
    QCOMPARE(lesson.pupil(anna).remainingMs(), 0);
    QVERIFY(!lesson.pupil(anna).submit(lesson.right1));
    // A pupil joining later reads the same from the retained state.
    const int late = lesson.join(QStringLiteral("Ben"));
    QCOMPARE(lesson.pupil(late).view().phase, QStringLiteral("host_gone"));
    // The host's connection comes back: it says again how things stand.
    lesson.hostLink->reconnect();
    lesson.host->announce();
    lesson.run();
    QCOMPARE(lesson.pupil(anna).view().phase, QStringLiteral("playing"));
    QVERIFY(lesson.pupil(anna).submit(lesson.right1));
}

void TestLesson::removedPupil() {
    Lesson lesson;
    const int anna = lesson.join(QStringLiteral("Anna"));
    const int rude = lesson.join(QStringLiteral("Unsinn"));
    QVERIFY(lesson.host->removePupil(2));
    lesson.run();
    QVERIFY(!lesson.pupil(rude).view().refused.isEmpty());
    lesson.host->startTurn();
    lesson.run();
    lesson.raw(rude,
               encode({{"type", "submit"}, {"round", 1}, {"seq", 1}, {"path", lesson.right1}}));
    QCOMPARE(lesson.host->stats().unknownPupil, 1);
    QCOMPARE(lesson.host->ranking().size(), std::size_t(1));
    QCOMPARE(lesson.host->pupils().front().second, QStringLiteral("Anna"));
    Q_UNUSED(anna);
}

// Guards against the ranking drifting from what was stored, and against results that cannot be
// read back after the host stopped.
void TestLesson::rankingEqualsRecountAndCsv() {
    LessonSettings settings;
    settings.rounds = 2;
    settings.seconds = 30;
    settings.graceMs = 1000;
    Lesson lesson(settings);
    const int anna = lesson.join(QStringLiteral("Anna"));
    const int ben = lesson.join(QStringLiteral("=Ben"));
    const int cem = lesson.join(QStringLiteral("Cem"));
    lesson.host->startTurn();
    lesson.run();
    lesson.submit(anna, lesson.right1);
    lesson.submit(anna, lesson.right2);
    lesson.submit(anna, lesson.right2);
    lesson.submit(ben, lesson.right1);
    lesson.submit(ben, lesson.notAWord);
    lesson.pass(31000);
    lesson.pass(1000);
    QCOMPARE(lesson.host->phase(), Phase::Between);
    lesson.host->startTurn();
    lesson.run();
    lesson.submit(cem, lesson.right3);
    lesson.pass(32000);
    lesson.pass(1000);
    QCOMPARE(lesson.host->phase(), Phase::Finished);

    // Reopened from the file alone.
    LessonStore reopened;
    QVERIFY(reopened.open(lesson.store.path()));
    const auto last = reopened.lastLesson();
    QVERIFY(last);
    data::Status status = data::Status::success();
    const auto record = reopened.read(*last, status);
    QVERIFY2(record, qPrintable(status.error()));
    const auto recount = record->recount();
    for (const RankRow& row : lesson.host->ranking()) QCOMPARE(recount.at(row.pupil), row.points);
    for (int r : {1, 2}) {
        const auto roundRecount = record->recount(r);
        for (const RankRow& row : lesson.host->ranking(r))
            QCOMPARE(roundRecount.at(row.pupil), row.points);
    }
    QCOMPARE(lesson.host->ranking().front().name, QStringLiteral("Anna"));
    QCOMPARE(lesson.host->ranking().front().points, 20);

    const QStringList lines = QString::fromUtf8(record->csv()).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + 2 * 3);
    const QString annaRound1 = lines.at(1);
    QVERIFY2(annaRound1.contains("\"Anna\";20;2;\"" + wordOf(lesson.letters, lesson.right1) + ' ' +
                                 wordOf(lesson.letters, lesson.right2) + '"'),
             qPrintable(annaRound1));
    QVERIFY2(lines.at(2).contains("\"'=Ben\";10;1;"), qPrintable(lines.at(2)));
    QVERIFY(lines.at(1).contains(";48213;"));
    QVERIFY(lines.at(4).contains(";48214;"));
}

void TestLesson::tokenKeptOnTheComputer() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/token");
    QString error;
    const QString token = loadOrCreateToken(path, error);
    QCOMPARE(token.size(), 32);
    QVERIFY(error.isEmpty());
    QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    QCOMPARE(loadOrCreateToken(path, error), token);
    // A damaged file gets a new token.
    QFile damaged(path);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a token");
    damaged.close();
    const QString fresh = loadOrCreateToken(path, error);
    QCOMPARE(fresh.size(), 32);
    QVERIFY(fresh != token);
    // A link in its place is left alone.
    const QString link = dir.filePath("link");
    QVERIFY(QFile::link(path, link));
    QVERIFY(loadOrCreateToken(link, error).isEmpty());
    QVERIFY(!error.isEmpty());
}

void TestLesson::solutionsWithClassmates_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<QString>("note");
    QTest::newRow("nobody") << 0 << false << "von keinem Mitschüler gefunden";
    QTest::newRow("only me") << 1 << true << "von keinem Mitschüler gefunden";
    QTest::newRow("one other") << 1 << false << "von 1 Mitschüler gefunden";
    QTest::newRow("me and one") << 2 << true << "von 1 Mitschüler gefunden";
    QTest::newRow("me and three") << 4 << true << "von 3 Mitschülern gefunden";
    QTest::newRow("five others") << 5 << false << "von 5 Mitschülern gefunden";
}

void TestLesson::solutionsWithClassmates() {
    QFETCH(int, count);
    QFETCH(bool, mine);
    QFETCH(QString, note);
    QJsonObject entry{{"word", "ROT"}, {"count", count}};
    if (count == 1)
        entry.insert("by", mine ? "Anna" : "Ben");
    const QJsonObject results{{"words", QJsonArray{entry, QJsonObject{{"count", 3}}, 17}}};
    const auto rows = solutionRows(results, mine ? QStringList{"TEE", "ROT"} : QStringList{"TEE"});
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(rows[0].mine, mine);
    QCOMPARE(rows[0].note, note);
    QCOMPARE(rows[0].onlyBy,
             count == 1 ? (mine ? QStringLiteral("Anna") : QStringLiteral("Ben")) : QString());
}

void TestLesson::screenLines() {
    using lesson::RankRow;
    using lesson::WordTally;
    const std::vector<RankRow> rows{
        {1, 1, "Anna", 50}, {1, 2, "Ben", 50}, {3, 3, "Cem", 1}, {4, 4, "Dora", 0}};
    QCOMPARE(lesson::rankingLines(rows, 3),
             (QStringList{"1. Anna – 50 Punkte", "1. Ben – 50 Punkte", "3. Cem – 1 Punkt"}));
    QCOMPARE(lesson::rankingLines(rows).size(), 4);
    QCOMPARE(lesson::playingLine(1), QStringLiteral("1 Schülerin oder Schüler spielt mit."));
    QCOMPARE(lesson::playingLine(12),
             QStringLiteral("12 Schülerinnen und Schüler spielen mit."));

    // In the solver's order; shown with the most found first, ties by the alphabet.
    const std::vector<WordTally> words{{"LAUS", 0, {}},
                                       {"MAUS", 1, {"Cem"}},
                                       {"AAL", 0, {}},
                                       {"HAUS", 2, {"Anna", "Ben"}},
                                       {"BAUM", 1, {"Dora"}}};
    QCOMPARE(lesson::tallyLines(words),
             (QStringList{"HAUS – von 2 gefunden", "BAUM – von 1 gefunden",
                          "MAUS – von 1 gefunden", "AAL – von niemandem gefunden",
                          "LAUS – von niemandem gefunden"}));
    QCOMPARE(lesson::onlyOneLines(words), (QStringList{"MAUS – nur Cem", "BAUM – nur Dora"}));

    const std::vector<std::pair<long long, QString>> clock{
        {-5, "0:00"}, {0, "0:00"}, {1, "0:01"}, {999, "0:01"}, {1000, "0:01"},
        {59001, "1:00"}, {65000, "1:05"}, {600000, "10:00"}};
    for (const auto& [ms, text] : clock)
        QCOMPARE(lesson::countdownText(ms), text);

    lesson::SolutionRow mine{"HAUS", true, 1, "von 1 Mitschüler gefunden", {}};
    lesson::SolutionRow other{"MAUS", false, 0, "von keinem Mitschüler gefunden", {}};
    QCOMPARE(lesson::solutionLines({mine, other}),
             (QStringList{"✔ HAUS – von 1 Mitschüler gefunden",
                          "   MAUS – von keinem Mitschüler gefunden"}));
}

QTEST_GUILESS_MAIN(TestLesson)
#include "test_lesson.moc"
