// Program start to the main menu painted: building the game (state, seams, data files, screen
// owner), the menu's load step (intro, instructions, defaults) and one full paint of the menu
// window. Runs offscreen; the data and program folders are the run folder when it exists
// (real background picture and instructions), else an empty temporary folder.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <memory>

#include "app/game.h"
#include "bench_support.h"
#include "ui/screen.h"

namespace {

QString gameFolder(QTemporaryDir& fallback) {
    const QString run = runFolder();
    return QDir(run).exists() ? QDir(run).absolutePath() : fallback.path();
}

// Game built, menu loaded and painted once.
void startAndPaint(const QString& folder) {
    GameOptions options;
    options.dataFolder = folder;
    options.programFolder = folder;
    options.settingsFolder = folder;  // not the user's own preferences
    options.seed = 1;
    Game game(options);
    game.start();
    Screen* menu = game.screens().find(ScreenId::frm_anleitung);
    const QPixmap painted = menu->grab();
    benchmark::DoNotOptimize(painted.cacheKey());
}

// The very first start in the process: fonts, styles and pictures are loaded for the first
// time, and the application object is created inside the measurement.
void BM_MenuStartCold(benchmark::State& state) {
    QTemporaryDir fallback;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double appMs = 0;
        if (!ensureGuiApplication(&appMs)) {
            state.SkipWithError("a non-GUI application object exists already");
            return;
        }
        startAndPaint(gameFolder(fallback));
        state.counters["start_ms"] = timer.nsecsElapsed() / 1e6;
        state.counters["application_ms"] = appMs;
    }
}
BENCHMARK(BM_MenuStartCold)->Iterations(1)->Unit(benchmark::kMillisecond);

// Later starts in the same process (the application object and caches warm).
void BM_MenuStartWarm(benchmark::State& state) {
    if (!ensureGuiApplication(state))
        return;
    QTemporaryDir fallback;
    const QString folder = gameFolder(fallback);
    for (auto _ : state) startAndPaint(folder);
}
BENCHMARK(BM_MenuStartWarm)->Unit(benchmark::kMillisecond);

}  // namespace
