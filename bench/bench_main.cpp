#include <benchmark/benchmark.h>

#include "bench_session.h"

// `pelunar-bench --session [TURNS]` runs one game session alone (memory and turn times);
// anything else runs the Google Benchmark suite.
int main(int argc, char** argv) {
    if (sessionModeRequested(argc, argv))
        return runSessionMode(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
