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

// The fast walk: the index node of the chain so far replaces both binary searches, and a
// visited flag per cell replaces the scan of the path.
class FastWalk {
  public:
    FastWalk(const SolverIndex& index, const board::Letters& letters,
             std::vector<std::uint8_t>& cells, std::vector<std::uint32_t>& ends)
        : m_index(index), m_letters(letters), m_cells(cells), m_ends(ends) {}

    void walk(int cell, std::uint32_t node) {
        const std::int64_t child = m_index.child(node, m_letters[cell]);
        if (child < 0)
            return;
        const auto here = static_cast<std::uint32_t>(child);
        m_visited[cell] = true;
        m_chain[m_length++] = static_cast<std::uint8_t>(cell);
        if (m_index.isWord(here)) {
            m_cells.insert(m_cells.end(), m_chain.begin(), m_chain.begin() + m_length);
            m_ends.push_back(static_cast<std::uint32_t>(m_cells.size()));
        }
        for (const std::uint8_t* n = kNeighbours.next[cell].data(); *n != 0; ++n) {
            if (!m_visited[*n])
                walk(*n, here);
        }
        --m_length;
        m_visited[cell] = false;
    }

  private:
    const SolverIndex& m_index;
    const board::Letters& m_letters;
    std::vector<std::uint8_t>& m_cells;
    std::vector<std::uint32_t>& m_ends;
    std::array<bool, 100> m_visited{};
    std::array<std::uint8_t, 100> m_chain{};
    int m_length = 0;
};

}  // namespace

QString SolutionList::word(std::int32_t k) const {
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

SolutionList loesungen_finden(const board::Letters& brett, const SolverIndex& index) {
    SolutionList result;
    result.m_letters = brett;
    result.m_cells.reserve(4096);
    result.m_ends.reserve(1024);
    FastWalk walk(index, brett, result.m_cells, result.m_ends);
    for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell) {
        walk.walk(cell, SolverIndex::kRoot);
    }
    return result;
}

void pfad_suchen(const ReferenceWalk& walk, int spalte, int zeile, std::string wortteil,
                 QString pfad) {
    if (spalte < 0 || spalte > 9 || zeile < 1 || zeile > 9)
        return;
    const QString index = QString::number(zeile) + QString::number(spalte);
    const QStringList elements = pfad.split(QLatin1Char(' '));
    for (const QString& element : elements) {
        if (element == index)
            return;
    }

    wortteil += walk.brett[board::zellindex(zeile, spalte)];
    pfad += index + QLatin1Char(' ');

    if (anfang_suchen(walk.woerterbuch, wortteil) == -1)
        return;
    if (wort_suchen(walk.woerterbuch, wortteil) != -1) {
        walk.gefunden.push_back({QString::fromStdString(wortteil), pfad});
    }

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
    for (int zeile = 1; zeile <= 9; ++zeile) {
        for (int spalte = 0; spalte <= 9; ++spalte) {
            pfad_suchen(walk, spalte, zeile, std::string(), QString());
        }
    }
    return gefunden;
}
