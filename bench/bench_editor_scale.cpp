// The dictionary editor opened after an accepted password at the scales a class meets: from a
// netbook (0.78) over full HD (1.41) to 4K (2.82). Each run builds the game, shows the editor
// screen on a monitor of design size times the scale (no frame) and paints it once: rows read
// from the German dictionary, grid bound, every control laid out at the scale. Needs deutsch.mdb
// in the run folder (PELUNAR_RUN_DIR, default build/run); skips without it.
//
// BM_EditorShownAtScale draws the background picture from its source every time, as on the
// first opening at a size; BM_EditorShownAtScaleStored keeps drawings in a cache folder, as the
// program does (Picture::setDiskCache), after one opening not timed; BM_EditorShownAfterLogin
// has no cache folder but shows the login first for a moment (not timed), as the program does:
// the login draws the editor's background while it waits for the password.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "app/game.h"
#include "bench_support.h"
#include "ui/display_area.h"
#include "ui/message_boxes.h"
#include "ui/picture.h"
#include "ui/screen.h"

namespace {

class NoBoxes : public MessageBoxes {
  public:
    MsgAnswer ask(QWidget*, const MsgRequest&) override { return MsgAnswer::Ok; }
};

enum class Way { Fresh, Stored, AfterLogin };

// Lets the event loop run for ms milliseconds (the login's timers).
void runEvents(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void editorShownAtScale(benchmark::State& state, Way way) {
    const bool stored = way == Way::Stored;
    if (!haveGerman(state) || !ensureGuiApplication(state))
        return;
    QTemporaryDir store;
    Picture::setDiskCache(stored ? store.path() : QString());
    const double wanted = state.range(0) / 100.0;
    const QRect monitor(0, 0, static_cast<int>(std::ceil(kScreenDesignSize.width() * wanted)),
                        static_cast<int>(std::ceil(kScreenDesignSize.height() * wanted)));
    FixedDisplay display(monitor, monitor);
    NoBoxes boxes;
    double shownScale = 0;
    int rows = 0;
    const auto build = [&boxes] {
        GameOptions options;
        options.dataFolder = runFolder();
        options.programFolder = runFolder();
        options.messages = &boxes;
        options.seed = 1;
        return std::make_unique<Game>(options);
    };
    if (stored) {
        auto game = build();
        game->screens().setDisplay(display);
        game->screens().show(ScreenId::frm_db)->grab();
        game.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto game = build();
        game->screens().setDisplay(display);
        if (way == Way::AfterLogin) {
            game->screens().show(ScreenId::frm_login);
            runEvents(400);
            game->screens().close(ScreenId::frm_login);
        }
        state.ResumeTiming();

        Screen* screen = game->screens().show(ScreenId::frm_db);
        const QPixmap painted = screen->grab();
        benchmark::DoNotOptimize(painted.cacheKey());

        state.PauseTiming();
        shownScale = screen->scale();
        rows = screen->findChild<QTableView*>(QStringLiteral("DataGrid1"))->model()->rowCount();
        game.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["scale"] = shownScale;
    state.counters["words"] = rows;
    Picture::setDiskCache(QString());
}

void BM_EditorShownAtScale(benchmark::State& state) {
    editorShownAtScale(state, Way::Fresh);
}
void BM_EditorShownAtScaleStored(benchmark::State& state) {
    editorShownAtScale(state, Way::Stored);
}
void BM_EditorShownAfterLogin(benchmark::State& state) {
    editorShownAtScale(state, Way::AfterLogin);
}
// The scales a class meets, each opened three times.
void atClassScales(benchmark::internal::Benchmark* b) {
    for (const int scale : {78, 100, 125, 141, 200, 282}) b->Arg(scale);
    b->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_EditorShownAtScale)->Apply(atClassScales);
BENCHMARK(BM_EditorShownAtScaleStored)->Apply(atClassScales);
BENCHMARK(BM_EditorShownAfterLogin)->Apply(atClassScales);

}  // namespace
