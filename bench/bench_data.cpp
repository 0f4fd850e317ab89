// The data layer on the full German dictionary: reading it from its file, a second open of the
// unchanged file, exact and prefix searches (sorted rows and, after an append, unsorted rows),
// and the memory held for the rows.
#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>

#include "bench_support.h"
#include "data/data_files.h"
#include "data/rowset.h"
#include "data/schema.h"

namespace {

void openGerman(data::DataFiles& files, data::RowSet& rows, benchmark::State& state) {
    const data::Status status =
        files.open(rows, QStringLiteral("deutsch"), data::schema::kWortQuery);
    if (!status)
        state.SkipWithError(qPrintable(status.error()));
}

// A search from the first row, as the word check and the editor's search run it; false after
// marking the benchmark skipped when a step fails.
bool searchFromFirst(benchmark::State& state, data::RowSet& rows, data::Match kind,
                     const QString& text) {
    data::Status status = rows.moveFirst();
    if (status)
        status = rows.find(0, kind, text);
    if (!status)
        state.SkipWithError(qPrintable(status.error()));
    return status.ok();
}

// Words spread over the list, found by the exact search.
const QString kWords[] = {QStringLiteral("AACHEN"), QStringLiteral("HAUSTUER"),
                          QStringLiteral("SCHIFFFAHRT"), QStringLiteral("ZYPRESSE"),
                          QStringLiteral("MUELLER")};

// Open with an empty cache plus reading every word, as the solver does.
void BM_LoadGermanFromFile(benchmark::State& state) {
    if (!haveGerman(state))
        return;
    std::size_t held = 0;
    int count = 0;
    for (auto _ : state) {
        data::DataFiles files(runFolder());
        data::RowSet rows;
        openGerman(files, rows, state);
        std::size_t letters = 0;
        for (int i = 0; i < rows.recordCount(); ++i) letters += rows.textAt(i, 0).size();
        benchmark::DoNotOptimize(letters);
        held = rows.bytesHeld();
        count = rows.recordCount();
    }
    state.counters["words"] = count;
    state.counters["MB_held"] = double(held) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadGermanFromFile)->Unit(benchmark::kMillisecond);

// A second open of the unchanged file shares the rows read before.
void BM_ReopenUnchangedGerman(benchmark::State& state) {
    if (!haveGerman(state))
        return;
    data::DataFiles files(runFolder());
    data::RowSet first;
    openGerman(files, first, state);
    for (auto _ : state) {
        data::RowSet rows;
        openGerman(files, rows, state);
        if (rows.snapshotId() != first.snapshotId())
            state.SkipWithError("rows were read again");
        benchmark::DoNotOptimize(rows.recordCount());
    }
}
BENCHMARK(BM_ReopenUnchangedGerman)->Unit(benchmark::kMicrosecond);

// The word check: moveFirst, exact find, position.
void BM_FindExactGerman(benchmark::State& state) {
    if (!haveGerman(state))
        return;
    data::DataFiles files(runFolder());
    data::RowSet rows;
    openGerman(files, rows, state);
    std::size_t i = 0;
    for (auto _ : state) {
        if (!searchFromFirst(state, rows, data::Match::Exact, kWords[i++ % std::size(kWords)]))
            break;
        benchmark::DoNotOptimize(rows.absolutePosition());
    }
}
BENCHMARK(BM_FindExactGerman)->Unit(benchmark::kMicrosecond);

// The editor's search while typing.
void BM_FindPrefixGerman(benchmark::State& state) {
    if (!haveGerman(state))
        return;
    data::DataFiles files(runFolder());
    data::RowSet rows;
    openGerman(files, rows, state);
    const QString prefixes[] = {QStringLiteral("SCHI"), QStringLiteral("ZY"),
                                QStringLiteral("HAUSTU"), QStringLiteral("QX")};
    std::size_t i = 0;
    for (auto _ : state) {
        if (!searchFromFirst(state, rows, data::Match::Prefix, prefixes[i++ % std::size(prefixes)]))
            break;
        benchmark::DoNotOptimize(rows.absolutePosition());
    }
}
BENCHMARK(BM_FindPrefixGerman)->Unit(benchmark::kMicrosecond);

// After a word is appended out of order the rows are scanned instead (a copy of the file is
// changed, not the data folder's).
void BM_FindUnsortedGerman(benchmark::State& state) {
    if (!haveGerman(state))
        return;
    QTemporaryDir dir;
    if (!copyGerman(state, dir.path()))
        return;
    data::DataFiles files(dir.path());
    data::RowSet rows;
    openGerman(files, rows, state);
    if (!rows.addNew({QStringLiteral("AAAAB")})) {
        state.SkipWithError("append failed");
        return;
    }
    const bool exact = state.range(0) == 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const bool searched =
            exact
                ? searchFromFirst(state, rows, data::Match::Exact, kWords[i++ % std::size(kWords)])
                : searchFromFirst(state, rows, data::Match::Prefix, QStringLiteral("ZYPR"));
        if (!searched)
            break;
        benchmark::DoNotOptimize(rows.absolutePosition());
    }
    state.SetLabel(exact ? "exact" : "prefix ZYPR");
}
BENCHMARK(BM_FindUnsortedGerman)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
