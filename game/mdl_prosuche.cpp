/*
 * Finds every chain of neighbouring board cells that spells a listed word, in two ways that must
 * give the same list: a fast walk over the SolverIndex node array and a reference walk over the
 * sorted WordList with binary searches at every step. The fast walk writes the cells of all found
 * chains into one flat array and each chain's end offset into a second; SolutionList keeps both
 * with a copy of the board letters, and word, path and cells rebuild one solution from them on
 * request. Both walks take start cells in index order and neighbours in the kSteps order, so a
 * change to either order must be made in both.
 */
#include "game/mdl_prosuche.h"

#include <QStringList>
#include <array>

#include "game/mdl_arraysuche.h"
#include "game/word_list.h"
#include "game/word_trie.h"

namespace {

// The neighbour order of the walk as (column, row) steps.
constexpr std::array<std::array<int, 2>, 8> kSteps{{
    {-1, 0},
    {1, 0},
    {0, -1},
    {0, 1},
    {-1, -1},
    {-1, 1},
    {1, 1},
    {1, -1},
}};

// For every cell, its neighbours on the board in walk order, ended by 0.
struct NeighbourTable {
    // Nine slots for at most eight neighbours, so every list keeps a trailing 0; 0 can mark the
    // end because no board cell has index 0.
    std::array<std::array<std::uint8_t, 9>, 100> next{};
    constexpr NeighbourTable() {
        for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell) {
            int n = 0;
            for (const auto& step : kSteps) {
                const int column = board::columnOf(cell) + step[0];
                const int row = board::rowOf(cell) + step[1];
                if (board::onBoard(row, column)) {
                    next[cell][n++] = static_cast<std::uint8_t>(board::zellindex(row, column));
                }
            }
        }
    }
};
constexpr NeighbourTable kNeighbours;

// The fast walk, depth first with a stack of its own: the index node of the chain so far
// replaces both binary searches, and a visited flag per cell replaces the scan of the path.
// Built twice, with and without the processor's popcount instruction, picked at load time.
struct Frame {
    std::uint32_t letters;     // letters that continue a word after this chain
    std::uint32_t first;       // index node of the first of those letters
    const std::uint8_t* next;  // next neighbour to try
};

__attribute__((target_clones("popcnt", "default"))) void walkBoard(
    const SolverIndex::Node* nodes, const board::Letters& brett, std::vector<std::uint8_t>& cells,
    std::vector<std::uint32_t>& ends) {
    // Bit of each cell's letter in a node's mask; 0 for anything but A..Z.
    std::array<std::uint32_t, 100> bitOf{};
    for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell) {
        // The unsigned subtraction wraps for characters below 'A', so the single c < 26 test
        // rejects both sides; for example 'R' gives c = 17 and the bit 1 << 17.
        const unsigned c = static_cast<unsigned char>(brett[cell]) - 'A';
        bitOf[cell] = c < 26 ? 1u << c : 0;
    }
    std::array<bool, 100> visited{};
    std::array<std::uint8_t, 100> chain{};
    std::array<Frame, 100> stack{};
    const SolverIndex::Node& root = nodes[SolverIndex::kRoot];

    // Puts cell on the chain with its index node; records the chain when it spells a word.
    int depth = 0;
    const auto enter = [&](int cell, std::uint32_t node) __attribute__((always_inline)) {
        visited[cell] = true;
        chain[depth] = static_cast<std::uint8_t>(cell);
        const SolverIndex::Node& n = nodes[node];
        if (n.mask & SolverIndex::kWordFlag) {
            // The whole chain (depth + 1 cells) is stored and its end offset pushed before any
            // longer continuation is explored, which matches the reference walk's order of
            // recording before recursing.
            cells.insert(cells.end(), chain.begin(), chain.begin() + depth + 1);
            ends.push_back(static_cast<std::uint32_t>(cells.size()));
        }
        // The frame keeps only the letter bits, not kWordFlag, so the neighbour test below can
        // never match the flag.
        stack[depth] = {n.mask & SolverIndex::kLetterMask, n.first, kNeighbours.next[cell].data()};
        ++depth;
    };
    // A node's children lie one after another in letter order from first, so a child's index is
    // first plus the count of present letters below its own. Example: with A, E and R present and
    // bit = 1 << 17 for R, letters & (bit - 1) keeps A and E, so the popcount is 2 and the child
    // is first + 2.
    const auto childOf = [](std::uint32_t letters, std::uint32_t first, std::uint32_t bit) {
        return first + static_cast<std::uint32_t>(__builtin_popcount(letters & (bit - 1)));
    };

    for (int start = board::kFirstCell; start <= board::kLastCell; ++start) {
        const std::uint32_t bit = bitOf[start];
        // Also skips any cell whose letter is outside A..Z, because its bit is 0.
        if ((root.mask & bit) == 0)
            continue;
        enter(start, childOf(root.mask & SolverIndex::kLetterMask, root.first, bit));
        while (depth > 0) {
            Frame& f = stack[depth - 1];
            // A node with no continuing letters ends its frame without scanning neighbours;
            // otherwise a 0 read from the list means every neighbour has been tried.
            const std::uint8_t cell = f.letters != 0 ? *f.next : 0;
            if (cell == 0) {
                --depth;
                // Backtracking frees the cell, so other chains may pass through it.
                visited[chain[depth]] = false;
                continue;
            }
            // This is advanced before the child is entered, so coming back to this frame resumes
            // with the following neighbour.
            ++f.next;
            const std::uint32_t b = bitOf[cell];
            if ((f.letters & b) == 0 || visited[cell])
                continue;
            enter(cell, childOf(f.letters, f.first, b));
        }
    }
}

}  // namespace

QString SolutionList::word(std::int32_t k) const {
    // Chain k starts where chain k - 1 ended. Example: m_ends {3, 7} gives chain 1 as
    // m_cells[3..6], a four-letter word.
    const std::uint32_t begin = k == 0 ? 0 : m_ends[static_cast<std::size_t>(k) - 1];
    const std::uint32_t end = m_ends[static_cast<std::size_t>(k)];
    QString text(static_cast<qsizetype>(end - begin), Qt::Uninitialized);
    for (std::uint32_t i = begin; i < end; ++i) {
        text[static_cast<qsizetype>(i - begin)] = QLatin1Char(m_letters[m_cells[i]]);
    }
    return text;
}

QString SolutionList::path(std::int32_t k) const {
    const std::uint32_t begin = k == 0 ? 0 : m_ends[static_cast<std::size_t>(k) - 1];
    const std::uint32_t end = m_ends[static_cast<std::size_t>(k)];
    QString text(static_cast<qsizetype>(end - begin) * 3, Qt::Uninitialized);
    qsizetype at = 0;
    for (std::uint32_t i = begin; i < end; ++i) {
        // Row digit, then column digit, then a space: cell 45 gives "45 ". This needs every cell
        // to lie in 10..99.
        text[at++] = QLatin1Char(static_cast<char>('0' + m_cells[i] / 10));
        text[at++] = QLatin1Char(static_cast<char>('0' + m_cells[i] % 10));
        text[at++] = QLatin1Char(' ');
    }
    return text;
}

std::vector<int> SolutionList::cells(std::int32_t k) const {
    const std::uint32_t begin = k == 0 ? 0 : m_ends[static_cast<std::size_t>(k) - 1];
    const std::uint32_t end = m_ends[static_cast<std::size_t>(k)];
    return std::vector<int>(m_cells.begin() + begin, m_cells.begin() + end);
}

std::vector<Loesung> SolutionList::all() const {
    std::vector<Loesung> result;
    result.reserve(static_cast<std::size_t>(size()));
    for (std::int32_t k = 0; k < size(); ++k) result.push_back(at(k));
    return result;
}

SolutionList findSolutions(const board::Letters& brett, const SolverIndex& index) {
    SolutionList result;
    // The letters are copied, so the list can rebuild its words without the caller's board.
    result.m_letters = brett;
    // These reservations only set the starting capacity; both vectors still grow as needed.
    result.m_cells.reserve(4096);
    result.m_ends.reserve(1024);
    walkBoard(index.nodes().data(), brett, result.m_cells, result.m_ends);
    return result;
}

void pfad_suchen(const ReferenceWalk& walk, int spalte, int zeile, std::string wortteil,
                 QString pfad) {
    // This also stops every step past an edge, since the eight calls below do not check bounds.
    if (spalte < 0 || spalte > 9 || zeile < 1 || zeile > 9)
        return;
    const QString index = QString::number(zeile) + QString::number(spalte);
    // The trailing space leaves an empty last element, which never equals a two-digit key.
    const QStringList elements = pfad.split(QLatin1Char(' '));
    for (const QString& element : elements) {
        if (element == index)
            return;
    }

    // wortteil and pfad are copies taken by value, so these appends reach only this call and the
    // calls below it.
    wortteil += walk.brett[board::zellindex(zeile, spalte)];
    pfad += index + QLatin1Char(' ');

    // When no entry begins with the letters, no longer chain can spell a word either.
    if (anfang_suchen(walk.woerterbuch, wortteil) == -1)
        return;
    if (wort_suchen(walk.woerterbuch, wortteil) != -1) {
        // walk is const, but gefunden is a reference member, so pushing onto it is allowed.
        walk.gefunden.push_back({QString::fromStdString(wortteil), pfad});
    }

    // This is the kSteps order, which keeps the output order of the two solvers identical.
    pfad_suchen(walk, spalte - 1, zeile, wortteil, pfad);
    pfad_suchen(walk, spalte + 1, zeile, wortteil, pfad);
    pfad_suchen(walk, spalte, zeile - 1, wortteil, pfad);
    pfad_suchen(walk, spalte, zeile + 1, wortteil, pfad);
    pfad_suchen(walk, spalte - 1, zeile - 1, wortteil, pfad);
    pfad_suchen(walk, spalte - 1, zeile + 1, wortteil, pfad);
    pfad_suchen(walk, spalte + 1, zeile + 1, wortteil, pfad);
    pfad_suchen(walk, spalte + 1, zeile - 1, wortteil, pfad);
}

std::vector<Loesung> solveByReferenceWalk(const board::Letters& brett,
                                          const WordList& woerterbuch) {
    std::vector<Loesung> gefunden;
    const ReferenceWalk walk{brett, woerterbuch, gefunden};
    // Rows 1..9 in the outer loop and columns 0..9 in the inner loop give the cells 10..99 in
    // index order, as in walkBoard's start loop.
    for (int zeile = 1; zeile <= 9; ++zeile) {
        for (int spalte = 0; spalte <= 9; ++spalte) {
            pfad_suchen(walk, spalte, zeile, std::string(), QString());
        }
    }
    return gefunden;
}
