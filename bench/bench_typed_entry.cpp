// Typed entry on the board: the time from a typed letter to its chains found, on an ordinary
// board and on the worst board there is (every cell the same letter), where the number of chains
// grows without end and the search stops at its bounds.
#include <benchmark/benchmark.h>

#include <QString>

#include "game/board_text.h"
#include "game/typed_entry.h"

namespace {

board::Letters lettersOf(const QString& text) {
    QString error;
    return *board::fromText({text}, error);
}

// Types word letter by letter, then takes it all back: one iteration is 2 x word.size() keys.
void typeAndTakeBack(benchmark::State& state, const QString& letters, const QString& word) {
    const board::Letters board = lettersOf(letters);
    TypedEntry entry(board);
    int chains = 0;
    for (auto _ : state) {
        for (QChar c : word) entry.type(c);
        chains = entry.chainCount();
        while (entry.takeBack()) {
        }
    }
    state.counters["keys"] = benchmark::Counter(double(state.iterations()) * 2 * word.size(),
                                                benchmark::Counter::kIsRate);
    state.counters["chains"] = chains;
}

void BM_TypedEntryOrdinaryBoard(benchmark::State& state) {
    typeAndTakeBack(state,
                    QStringLiteral("GRUENQEIST") + QStringLiteral("ANSEHRTLOB") +
                        QStringLiteral("MASSEKUNDI") + QStringLiteral("ERTSANEIRB") +
                        QStringLiteral("TOTLAGNEHS") + QStringLiteral("EOSUMRAHTE") +
                        QStringLiteral("NAERISTLEB") + QStringLiteral("WIESANDERO") +
                        QStringLiteral("OELTRSENAG"),
                    QStringLiteral("grünes"));
}
BENCHMARK(BM_TypedEntryOrdinaryBoard)->Unit(benchmark::kMicrosecond);

void BM_TypedEntryOneLetterBoard(benchmark::State& state) {
    typeAndTakeBack(state, QString(90, QLatin1Char('A')), QString(12, QLatin1Char('A')) + u'B');
}
BENCHMARK(BM_TypedEntryOneLetterBoard)->Unit(benchmark::kMillisecond);

}  // namespace
