// The solutions list after a turn: filling its model from the solver's list, and filtering it as
// a child types into the search box, for the largest of the first twenty numbered German boards
// (the most solutions). Measured on the model alone and with the list view laid out and painted.
// Needs the full German dictionary of the run folder (PELUNAR_RUN_DIR, default build/run).
#include <benchmark/benchmark.h>

#include <QString>
#include <memory>

#include "bench_support.h"
#include "data/data_files.h"
#include "data/rowset.h"
#include "data/schema.h"
#include "game/board_number.h"
#include "game/mdl_prosuche.h"
#include "game/solutions_model.h"
#include "game/solutions_widget.h"
#include "game/word_list.h"
#include "game/word_trie.h"

namespace {

constexpr std::uint32_t kBoards = 20;

struct LargestBoard {
    std::uint32_t number = 0;
    SolutionList solutions;
    QString error;
};

// Boards 1..20 of the German dictionary solved once; the one with the most solutions.
const LargestBoard& largestBoard() {
    static const LargestBoard largest = [] {
        LargestBoard result;
        data::DataFiles files(runFolder());
        data::RowSet rows;
        WordList words;
        data::Status status =
            files.open(rows, QStringLiteral("deutsch"), QLatin1String(data::schema::kWortQuery));
        if (status)
            status = loadWordList(rows, words);
        if (!status || words.empty()) {
            result.error = QStringLiteral("deutsch.mdb missing or empty in %1: %2")
                               .arg(runFolder(), status.error());
            return result;
        }
        const SolverIndex index(words);
        for (std::uint32_t number = 1; number <= kBoards; ++number) {
            SolutionList solved =
                findSolutions(board_number::lettersOfBoard(Language::deutsch, number), index);
            if (solved.size() > result.solutions.size()) {
                result.number = number;
                result.solutions = std::move(solved);
            }
        }
        return result;
    }();
    return largest;
}

const LargestBoard* boardOrSkip(benchmark::State& state) {
    const LargestBoard& board = largestBoard();
    if (board.error.isEmpty())
        return &board;
    state.SkipWithError(qPrintable(board.error));
    return nullptr;
}

void describe(benchmark::State& state, const LargestBoard& board, const SolutionsModel& model) {
    state.counters["board"] = board.number;
    state.counters["solutions"] = board.solutions.size();
    state.counters["words"] = model.wordCount();
}

// What a child types, one key at a time, and then the box cleared. Each iteration of the filter
// benchmarks is one of these keystrokes, in turn, so the time shown is per keystroke.
const QString kTyped[] = {QStringLiteral("s"),    QStringLiteral("sc"),    QStringLiteral("sch"),
                          QStringLiteral("schä"), QStringLiteral("schän"), QString()};
constexpr std::size_t kKeys = std::size(kTyped);

void BM_SolutionsListFill(benchmark::State& state) {
    const LargestBoard* board = boardOrSkip(state);
    if (!board)
        return;
    SolutionsModel model;
    for (auto _ : state) {
        model.setSolutions(board->solutions);
        benchmark::DoNotOptimize(model.rowCount());
    }
    describe(state, *board, model);
}
BENCHMARK(BM_SolutionsListFill)->Unit(benchmark::kMillisecond);

void BM_SolutionsListFilter(benchmark::State& state) {
    const LargestBoard* board = boardOrSkip(state);
    if (!board)
        return;
    SolutionsModel model;
    model.setSolutions(board->solutions);
    if (state.range(0) == 1)
        model.setOrder(SolutionsModel::Order::LongestFirst);
    std::size_t key = 0;
    for (auto _ : state) {
        model.setFilter(kTyped[key++ % kKeys], Language::deutsch);
        benchmark::DoNotOptimize(model.rowCount());
    }
    describe(state, *board, model);
    state.SetLabel(state.range(0) == 1 ? "longest first" : "alphabetical");
}
BENCHMARK(BM_SolutionsListFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same keystrokes with the list on screen: the view lays its rows out again and paints.
void BM_SolutionsListFilterInView(benchmark::State& state) {
    const LargestBoard* board = boardOrSkip(state);
    if (!board || !ensureGuiApplication(state))
        return;
    SolutionsView view;
    view.resize(305, 480);
    view.show();
    view.solutions().setSolutions(board->solutions);
    view.doItemsLayout();
    std::size_t key = 0;
    for (auto _ : state) {
        view.solutions().setFilter(kTyped[key++ % kKeys], Language::deutsch);
        view.doItemsLayout();
        view.viewport()->repaint();
    }
    describe(state, *board, view.solutions());
}
BENCHMARK(BM_SolutionsListFilterInView)->Unit(benchmark::kMicrosecond);

}  // namespace
