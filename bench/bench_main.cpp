#include <benchmark/benchmark.h>

#include "bench_first_window.h"
#include "bench_session.h"
#ifdef PELUNAR_BENCH_CLASS
#include "bench_class.h"
#endif

// `pelunar-bench --session [TURNS]` runs one game session alone (memory and turn times);
// `pelunar-bench --first-window [RUNS]` times the start to the first window painted;
// anything else runs the Google Benchmark suite.
// `pelunar-bench --class N` runs a class lesson on a broker (see bench_class.h).
int main(int argc, char** argv) {
#ifdef PELUNAR_BENCH_CLASS
    if (classModeRequested(argc, argv))
        return runClassMode(argc, argv);
#endif
    if (sessionModeRequested(argc, argv))
        return runSessionMode(argc, argv);
    if (firstWindowModeRequested(argc, argv))
        return runFirstWindowMode(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
