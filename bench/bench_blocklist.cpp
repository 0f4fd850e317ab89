// The clean's judging of a whole dictionary: the shipped German blocklist with its stems blocked
// inside words and its exceptions, and a word list's abbreviations added for the run (2,000 to
// 8,000 of them; the time must grow with the dictionary, not with their square).
#include <benchmark/benchmark.h>

#include <QSet>
#include <QString>
#include <QStringList>
#include <string_view>

#include "bench_support.h"
#include "data/blocklist.h"
#include "data/word_source.h"

namespace {

void BM_JudgeGermanWithAbbreviations(benchmark::State& state) {
    if (!haveGerman(state))
        return;
    QStringList words;
    data::DictionaryVersion version;
    const data::Status read = data::readDictionaryWords(
        runFolder() + QStringLiteral("/deutsch.mdb"),
        [&](std::string_view word) {
            words << QString::fromUtf8(word.data(), qsizetype(word.size()));
            return true;
        },
        version);
    data::Blocklist shipped(true);
    data::Status status = read;
    if (status) {
        status = shipped.load(runFolder() + QStringLiteral("/blocklist/deutsch.txt"),
                              runFolder() + QStringLiteral("/none-blocklist.txt"));
    }
    if (!status) {
        state.SkipWithError(qPrintable(status.error()));
        return;
    }
    // Made-up abbreviations, as many as the argument asks for.
    QSet<QString> abbreviations;
    for (int i = 0; abbreviations.size() < state.range(0); ++i)
        abbreviations.insert(QStringLiteral("QX%1").arg(i, 0, 26).toUpper());
    qint64 blocked = 0;
    for (auto _ : state) {
        data::Blocklist blocklist = shipped;
        blocklist.blockAlso(abbreviations);
        blocked = 0;
        for (const QString& word : std::as_const(words)) blocked += blocklist.contains(word);
        benchmark::DoNotOptimize(blocked);
    }
    state.counters["words"] = double(words.size());
    state.counters["blocked"] = double(blocked);
}
BENCHMARK(BM_JudgeGermanWithAbbreviations)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
