#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "game/board.h"

class SolverIndex;
class WordList;

// The board solver: every chain of neighbouring cells (eight directions, no cell twice, no
// wrap-around) whose letters spell a word of the list. Start cells are taken in index order
// 10..99; from each cell the walk goes depth first to the neighbours in the order
// (c-1,r) (c+1,r) (c,r-1) (c,r+1) (c-1,r-1) (c-1,r+1) (c+1,r+1) (c+1,r-1), and a word is
// recorded before its longer continuations are explored. Duplicates are not merged: a word
// traced along two chains is listed twice, each time with its own path.

// One solution: the word and its path ("11 12 13 ").
struct Loesung {
    QString wort;
    QString pfad;
    bool operator==(const Loesung&) const = default;
};

// The solutions of one board in solver order, held compactly (the cells of every chain in one
// array); words and paths are made on request.
class SolutionList {
  public:
    std::int32_t size() const { return static_cast<std::int32_t>(m_ends.size()); }
    bool empty() const { return m_ends.empty(); }

    // Solution k, 0 <= k < size() (the game's loesungen entry k + 1).
    QString word(std::int32_t k) const;
    QString path(std::int32_t k) const;  // "11 12 13 "
    std::vector<int> cells(std::int32_t k) const;
    Loesung at(std::int32_t k) const { return {word(k), path(k)}; }
    std::vector<Loesung> all() const;

    const board::Letters& letters() const { return m_letters; }

  private:
    friend SolutionList findSolutions(const board::Letters&, const SolverIndex&);
    board::Letters m_letters{};
    std::vector<std::uint8_t> m_cells;
    std::vector<std::uint32_t> m_ends;  // end of each chain in m_cells
};

// The fast solver: walks the index instead of searching the word array. Gives exactly the
// solutions of the reference walk below over the list the index was built from: the same
// entries, in the same order, with the same paths.
SolutionList findSolutions(const board::Letters& brett, const SolverIndex& index);

// The reference walk over the sorted word array, with the two binary searches at every step.
// Slow; kept as the definition the fast solver is checked against.
struct ReferenceWalk {
    const board::Letters& brett;
    const WordList& woerterbuch;
    std::vector<Loesung>& gefunden;
};

// Adds cell (spalte, zeile) to the chain given by wortteil and pfad (its own copies; the
// caller's are never changed), records the chain when it spells a word, and goes on to the
// neighbours while some word still begins with the letters. Cells off the board (spalte outside
// 0..9, zeile outside 1..9) and cells already in pfad end the walk at once.
void pfad_suchen(const ReferenceWalk& walk, int spalte, int zeile, std::string wortteil,
                 QString pfad);

// pfad_suchen from every cell 10..99 in order, starting with an empty word and path.
std::vector<Loesung> solveByReferenceWalk(const board::Letters& brett, const WordList& woerterbuch);
