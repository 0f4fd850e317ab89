// Letter generation and the board solver: one generation pass, the index build (from a word list,
// and from the row set as the game does it), a solve of seeded boards against the full German
// and English lists, and the reference walk for scale.
#include <benchmark/benchmark.h>

#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "data/data_files.h"
#include "data/word_source.h"
#include "data/rowset.h"
#include "data/schema.h"
#include "game/mdl_prosuche.h"
#include "game/mdl_sprache.h"
#include "game/word_cache.h"
#include "game/word_list.h"
#include "game/word_trie.h"
#include "state/random_source.h"

namespace {

struct Dictionary {
    WordList words;
    std::unique_ptr<SolverIndex> index;
    QString error;
};

// The full dictionary of a language from the run folder, read once per program run.
const Dictionary& dictionary(const QString& sprache) {
    static std::map<QString, Dictionary> loaded;
    auto found = loaded.find(sprache);
    if (found != loaded.end())
        return found->second;
    Dictionary& d = loaded[sprache];
    data::DataFiles files(runFolder());
    data::RowSet rows;
    data::Status status = files.open(rows, sprache, QLatin1String(data::schema::kWortQuery));
    if (status)
        status = loadWordList(rows, d.words);
    if (!status || d.words.empty()) {
        d.error = QStringLiteral(
                      "%1.mdb missing or empty in %2 (build it with pelunar-admin "
                      "import): %3")
                      .arg(sprache, runFolder(), status.error());
        return d;
    }
    d.index = std::make_unique<SolverIndex>(d.words);
    return d;
}

// The dictionary of sprache, or nullptr after marking the benchmark skipped.
const Dictionary* dictionaryOrSkip(benchmark::State& state, const QString& sprache) {
    const Dictionary& d = dictionary(sprache);
    if (d.error.isEmpty())
        return &d;
    state.SkipWithError(qPrintable(d.error));
    return nullptr;
}

// Seeded boards as the game draws them (cells start as "A").
std::vector<board::Letters> seededBoards(const QString& sprache, int count) {
    std::vector<board::Letters> boards;
    for (int seed = 1; seed <= count; ++seed) {
        RandomSource random;
        random.seed(static_cast<std::uint32_t>(seed));
        board::Letters letters;
        letters.fill('A');
        generateLetters(sprache, letters, random);
        boards.push_back(letters);
    }
    return boards;
}

const QString kLanguages[] = {QStringLiteral("deutsch"), QStringLiteral("english")};

void BM_GenerationPass(benchmark::State& state) {
    RandomSource random;
    random.seed(1);
    board::Letters letters;
    letters.fill('A');
    for (auto _ : state) {
        mischen_deutsch(letters, random);
        benchmark::DoNotOptimize(letters);
    }
}
BENCHMARK(BM_GenerationPass)->Unit(benchmark::kMicrosecond);

void BM_IndexBuild(benchmark::State& state) {
    const Dictionary* d = dictionaryOrSkip(state, kLanguages[state.range(0)]);
    if (!d)
        return;
    for (auto _ : state) {
        SolverIndex index(d->words);
        benchmark::DoNotOptimize(index.nodeCount());
    }
    state.counters["words"] = d->words.size();
    state.counters["list_MB"] = d->words.memoryBytes() / 1e6;
    state.counters["nodes"] = static_cast<double>(d->index->nodeCount());
    state.counters["index_MB"] = d->index->memoryBytes() / 1e6;
    state.SetLabel(qPrintable(kLanguages[state.range(0)]));
}
BENCHMARK(BM_IndexBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The index as the game builds it when no index file serves: streamed from the dictionary file,
// no rows kept.
void BM_IndexFromDictionary(benchmark::State& state) {
    const QString sprache = kLanguages[state.range(0)];
    const QString path = data::dictionaryPath(runFolder(), sprache);
    std::size_t indexBytes = 0;
    std::size_t nodes = 0;
    std::int32_t words = 0;
    for (auto _ : state) {
        SolverIndex index;
        data::DictionaryVersion version;
        if (const data::Status read = buildSolverIndex(path, index, version); !read) {
            state.SkipWithError(qPrintable(read.error()));
            return;
        }
        indexBytes = index.memoryBytes();
        nodes = index.nodeCount();
        words = index.wordCount();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["words"] = words;
    state.counters["index_MB"] = indexBytes / 1e6;
    state.counters["nodes"] = static_cast<double>(nodes);
    state.SetLabel(qPrintable(sprache));
}
BENCHMARK(BM_IndexFromDictionary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One seeded board (seed 1), the figure the goal is stated for.
void BM_Solve(benchmark::State& state) {
    const QString sprache = kLanguages[state.range(0)];
    const Dictionary* d = dictionaryOrSkip(state, sprache);
    if (!d)
        return;
    const board::Letters brett = seededBoards(sprache, 1).front();
    std::int32_t solutions = 0;
    for (auto _ : state) {
        const SolutionList found = findSolutions(brett, *d->index);
        solutions = found.size();
        benchmark::DoNotOptimize(solutions);
    }
    state.counters["solutions"] = solutions;
    state.SetLabel(qPrintable(sprache));
}
BENCHMARK(BM_Solve)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Twenty seeded boards in turn, to show the spread over boards; time per board.
void BM_SolveTwentyBoards(benchmark::State& state) {
    const QString sprache = kLanguages[state.range(0)];
    const Dictionary* d = dictionaryOrSkip(state, sprache);
    if (!d)
        return;
    const std::vector<board::Letters> boards = seededBoards(sprache, 20);
    std::size_t next = 0;
    double solutions = 0;
    for (auto _ : state) {
        const SolutionList found = findSolutions(boards[next], *d->index);
        solutions += found.size();
        next = (next + 1) % boards.size();
    }
    state.counters["solutions_per_board"] =
        benchmark::Counter(solutions, benchmark::Counter::kAvgIterations);
    state.SetLabel(qPrintable(sprache));
}
BENCHMARK(BM_SolveTwentyBoards)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The solve with every word and path turned into text, as the board screen lists them.
void BM_SolveWithTexts(benchmark::State& state) {
    const Dictionary* d = dictionaryOrSkip(state, kLanguages[0]);
    if (!d)
        return;
    const board::Letters brett = seededBoards(kLanguages[0], 1).front();
    for (auto _ : state) {
        const std::vector<Loesung> all = findSolutions(brett, *d->index).all();
        benchmark::DoNotOptimize(all.data());
    }
    state.SetLabel("deutsch");
}
BENCHMARK(BM_SolveWithTexts)->Unit(benchmark::kMillisecond);

// The reference walk with its two binary searches per step, on the same board.
void BM_ReferenceWalk(benchmark::State& state) {
    const QString sprache = kLanguages[state.range(0)];
    const Dictionary* d = dictionaryOrSkip(state, sprache);
    if (!d)
        return;
    const board::Letters brett = seededBoards(sprache, 1).front();
    for (auto _ : state) {
        const std::vector<Loesung> found = solveByReferenceWalk(brett, d->words);
        benchmark::DoNotOptimize(found.data());
    }
    state.SetLabel(qPrintable(sprache));
}
BENCHMARK(BM_ReferenceWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Copying the German rows into the word list (the rows already read from the file).
void BM_WordListFromRows(benchmark::State& state) {
    data::DataFiles files(runFolder());
    data::RowSet rows;
    if (!files.open(rows, QStringLiteral("deutsch"), QLatin1String(data::schema::kWortQuery))) {
        state.SkipWithError("deutsch.mdb missing in the run folder");
        return;
    }
    WordList words;
    for (auto _ : state) {
        if (const data::Status status = loadWordList(rows, words); !status) {
            state.SkipWithError(qPrintable(status.error()));
            break;
        }
        benchmark::DoNotOptimize(words.size());
    }
    state.counters["words"] = words.size();
    state.counters["list_MB"] = words.memoryBytes() / 1e6;
}
BENCHMARK(BM_WordListFromRows)->Unit(benchmark::kMillisecond);

// A later turn: the dictionary file is unchanged, and the cache hands back the index it holds
// after looking at the file's state.
void BM_WordCacheUnchanged(benchmark::State& state) {
    WordCache cache(runFolder());
    data::Status status = data::Status::success();
    cache.index(QStringLiteral("deutsch"), status);
    for (auto _ : state) {
        if (status)
            benchmark::DoNotOptimize(cache.index(QStringLiteral("deutsch"), status).get());
        if (!status) {
            state.SkipWithError(qPrintable(status.error()));
            break;
        }
    }
    state.counters["loads"] = cache.loads() + cache.fileLoads();
}
BENCHMARK(BM_WordCacheUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
