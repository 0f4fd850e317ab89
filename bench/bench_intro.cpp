// One frame of the menu's intro: advance and paint at the size the menu gives it (1023 x 728).
// The intro runs at about 30 frames a second on the user-interface thread, so a frame must stay
// far below its 33 ms budget. Runs offscreen.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "bench_support.h"
#include "ui/intro_widget.h"

namespace {

void BM_IntroFrame(benchmark::State& state) {
    if (!ensureGuiApplication(state))
        return;
    IntroWidget intro;
    intro.resize(1023, 728);
    QImage target(intro.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        intro.tick();
        intro.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IntroFrame)->Unit(benchmark::kMillisecond);

}  // namespace
