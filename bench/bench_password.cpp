// The editor password check: one key derivation per login, at the iteration count of records
// written by earlier versions (200000) and of new records (600000), the whole check as the login
// runs it, and the refusal of a record whose iteration count is out of bounds.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "editor/kennwort.h"

namespace {

void BM_DerivePasswordKey(benchmark::State& state) {
    const int iterations = static_cast<int>(state.range(0));
    const QByteArray salt = QByteArrayLiteral("Pelunar-Lehrer-1");
    for (auto _ : state) {
        benchmark::DoNotOptimize(pbkdf2_sha256(QByteArrayLiteral("mirv"), salt, iterations, 32));
    }
    state.SetLabel(std::to_string(iterations) + " SHA-256 rounds");
}
BENCHMARK(BM_DerivePasswordKey)->Arg(200000)->Arg(600000)->Unit(benchmark::kMillisecond);

void BM_CheckPassword(benchmark::State& state) {
    const QString record = makePasswordRecord(QStringLiteral("mirv"));
    bool accepted = false;
    for (auto _ : state) {
        accepted = checkPassword(record, QStringLiteral("mirv"));
        benchmark::DoNotOptimize(accepted);
    }
    if (!accepted)
        state.SkipWithError("the record does not verify its own password");
    state.SetLabel("new record, 600000 rounds");
}
BENCHMARK(BM_CheckPassword)->Unit(benchmark::kMillisecond);

void BM_RefuseAbsurdIterationCount(benchmark::State& state) {
    const QStringList parts =
        makePasswordRecord(QStringLiteral("mirv"), kMinPasswordIterations).split(QLatin1Char('$'));
    const QString record = QStringLiteral("pbkdf2-sha256$2000000000$%1$%2").arg(parts[2], parts[3]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(checkPassword(record, QStringLiteral("mirv")));
    }
    state.SetLabel("2000000000 rounds asked for");
}
BENCHMARK(BM_RefuseAbsurdIterationCount)->Unit(benchmark::kMicrosecond);

}  // namespace
