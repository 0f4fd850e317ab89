// From the next-player click to the board being visible: loading screen, letter generation, word
// list, solve, solutions list filled and the board painted once. Measured for the first turn of a
// program run (the dictionary is read and indexed, the pictures decoded) and for later turns (the
// unchanged dictionary is reused, the old board deleted), plus one pass of the shuffle show. The
// start-up timer's 10 ms wait is not counted. The first turn of a real process also pays for
// loading fonts and code for the first time: `pelunar-bench --session` measures that in a process
// of its own. Runs offscreen with the full German dictionary
// of the run folder (PELUNAR_RUN_DIR, default build/run); without it the dictionary is imported
// once from /usr/share/dict/ngerman into a temporary folder; without either the benchmarks skip.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <memory>

#include "app/game.h"
#include "bench_support.h"
#include "data/word_import.h"
#include "game/frm_main.h"
#include "state/mdl_variable.h"
#include "ui/message_boxes.h"
#include "ui/sound.h"

namespace {

// The folder holding the full deutsch.mdb, or an empty text with the reason in why.
QString dictionaryFolder(QString& why) {
    const QString run = runFolder();
    if (QFile::exists(run + QStringLiteral("/deutsch.mdb")))
        return run;
    static QTemporaryDir imported;
    static bool tried = false;
    static QString failure;
    const QString path = imported.path() + QStringLiteral("/deutsch.mdb");
    if (!tried) {
        tried = true;
        const QString list = QStringLiteral("/usr/share/dict/ngerman");
        if (!QFile::exists(list)) {
            failure = QStringLiteral("no deutsch.mdb in %1 and no %2").arg(run, list);
        } else {
            data::ImportCounts counts;
            const data::Status status =
                data::importWords(path, {list}, data::ImportOptions{}, counts);
            if (!status)
                failure = status.error();
        }
    }
    why = failure;
    return failure.isEmpty() ? imported.path() : QString();
}

class NoBoxes : public MessageBoxes {
  public:
    MsgAnswer ask(QWidget*, const MsgRequest&) override { return MsgAnswer::No; }
};

// The sound is started exactly as in the game; the benchmark has no audio device to wait for.
class NoSound : public SoundPlayer {
  public:
    void play(const QString&) override {}
    void stop() override {}
};

struct Session {
    NoBoxes boxes;
    NoSound sound;
    std::unique_ptr<Game> game;

    // realSound: the game's own wave player instead of the silent one.
    explicit Session(const QString& folder, bool realSound = false) {
        GameOptions options;
        options.dataFolder = folder;
        options.programFolder = folder;
        options.settingsFolder = folder;  // not the user's own preferences
        options.messages = &boxes;
        options.sound = realSound ? nullptr : &sound;
        options.seed = 1;
        game = std::make_unique<Game>(options);
        game->start();
        mdl_variable& s = game->state();
        s.sprache = Language::deutsch;
        s.spieleranzahl = 2;
        s.rundenzahl = 10;
        s.zeitwahl = 0;
        s.minuten = 0;
        s.sekunden = 30;
        s.spieler[1] = {QStringLiteral("Anna"), QStringLiteral("0"), QStringLiteral("0.jpg")};
        s.spieler[2] = {QStringLiteral("Ben"), QStringLiteral("0"), QStringLiteral("1.jpg")};
        s.aktueller_spieler = 1;
        s.aktuelle_runde = 1;
        s.taste_pruefen = 80;
        s.taste_loeschen = 76;
    }
    ~Session() {
        game.reset();
        flush();
    }
    frm_main* board() const { return game->screens().screen<frm_main>(ScreenId::frm_main); }
    // What the event loop does between two turns: deliver the queued events (layout and update
    // requests, deletion of the closed screens). Never inside a measurement.
    static void flush() { QCoreApplication::sendPostedEvents(); }

    // Loads the board of the current player, then prepares and paints it.
    int loadAndPaint() {
        game->screens().load(ScreenId::frm_main);
        return prepareAndPaint();
    }
    // The start-up tick and one paint: the board as the player first sees it.
    int prepareAndPaint() {
        frm_main* b = board();
        b->tick_Timer1();
        const QPixmap painted = b->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
        return game->state().loesungen_anzahl();
    }
};

bool setUp(benchmark::State& state, QString& folder) {
    if (!ensureGuiApplication(state))
        return false;
    QString why;
    folder = dictionaryFolder(why);
    if (folder.isEmpty()) {
        state.SkipWithError(qPrintable(why));
        return false;
    }
    return true;
}

// First turn of a program run: a fresh game, so the dictionary file is read and indexed, and
// with the process's picture cache emptied, so the pictures are decoded as in a first turn.
void BM_BoardFirstTurn(benchmark::State& state) {
    QString folder;
    if (!setUp(state, folder))
        return;
    double solutions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QPixmapCache::clear();
        auto session = std::make_unique<Session>(folder);
        Session::flush();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        solutions = session->loadAndPaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["solutions"] = solutions;
}
BENCHMARK(BM_BoardFirstTurn)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("sound")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Later turns: the next-player button reloads the board; the dictionary is unchanged. The old
// board is deleted before the new one starts, as the event loop does between the click and the
// start-up timer.
void BM_BoardLaterTurn(benchmark::State& state) {
    QString folder;
    if (!setUp(state, folder))
        return;
    Session session(folder);
    session.loadAndPaint();
    Session::flush();
    double solutions = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        session.board()->cmd_nextPlayer_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        solutions = session.prepareAndPaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.PauseTiming();
        Session::flush();
        state.ResumeTiming();
    }
    state.counters["solutions"] = solutions;
}
BENCHMARK(BM_BoardLaterTurn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// One pass of the shuffle show: 1800 draws and the 90 captions, without and with a repaint.
void BM_ShufflePass(benchmark::State& state) {
    QString folder;
    if (!setUp(state, folder))
        return;
    Session session(folder);
    session.loadAndPaint();
    frm_main* board = session.board();
    const bool paint = state.range(0) != 0;
    for (auto _ : state) {
        board->tick_fakemischen();
        if (paint) {
            const QPixmap painted = board->grab();
            benchmark::DoNotOptimize(painted.cacheKey());
        }
    }
}
BENCHMARK(BM_ShufflePass)->Arg(0)->Arg(1)->ArgName("paint")->Unit(benchmark::kMicrosecond);

}  // namespace
