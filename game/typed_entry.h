#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

#include "game/board.h"

// Letters typed on the board, and the chains of cells that spell them.
//
// The board holds the letters A..Z, so a typed word is matched in the board's spelling: upper
// case, with Ä, Ö, Ü and ß spelt AE, OE, UE and SS. "GRÜN" and "GRUEN" select the same cells, and
// the word a chain spells is the same as when its cells are clicked. Typed characters without a
// board spelling (digits, punctuation, other accented letters) are refused.
//
// After every change the chains that spell the whole typed text are looked for again: chains of
// neighbouring cells (rows and columns each differing by at most one, no wrap-around) that use no
// cell twice. One of them is chosen: the one that keeps the longest start of the chain chosen
// before (so typing on extends the chain the player sees, and a take-back shortens it), else the
// first found. cycle() steps through the others.
//
// The search is bounded: at most kMaxChains chains are kept and at most kMaxSteps cells are tried
// per change, so a board of repeated letters cannot stall the game; further chains are simply not
// offered.
class TypedEntry {
  public:
    static constexpr int kMaxChains = 40;
    static constexpr int kMaxSteps = 100000;

    // The board spelling of one typed character: one of "A".."Z", or "AE", "OE", "UE", "SS" for
    // Ä, Ö, Ü, ß (either case); empty for a character the board cannot spell.
    static QString boardSpelling(QChar typed);

    // letters: the board's letters; they must outlive this object.
    explicit TypedEntry(const board::Letters& letters);

    // Appends a typed character. False, and nothing changes, for one without a board spelling.
    bool type(QChar typed);
    // Takes back the last typed character (an Ü typed as one key goes as a whole). False when
    // nothing is typed.
    bool takeBack();
    // Chooses the next chain (after the last the first again). False with fewer than two.
    bool cycle();
    // Nothing typed, no chain.
    void clear();
    // Starts typing from a chain the player clicked: its letters become the typed text and the
    // chain the chosen one, so letters typed next extend it.
    void startFrom(const std::vector<int>& chain);

    bool typing() const { return !m_typed.isEmpty(); }
    // The typed text in upper case, as typed (Ü stays Ü).
    const QString& text() const { return m_typed; }
    // The typed text in the board's spelling.
    const QByteArray& spelling() const { return m_spelling; }
    // Some chain spells the typed text (false while nothing is typed).
    bool onBoard() const { return !m_chains.empty(); }
    // The chosen chain, cells in order; empty when none spells the text.
    std::vector<int> chain() const;
    int chainCount() const { return static_cast<int>(m_chains.size()); }
    // 0-based position of the chosen chain among chainCount().
    int chosen() const { return m_chosen; }
    // All chains found for the typed text, in the order cycle() steps through them.
    const std::vector<std::vector<int>>& chains() const { return m_chains; }

  private:
    void search(const std::vector<int>& previous);
    void extend(std::vector<int>& path, std::array<bool, 100>& used);
    void keep(const std::vector<int>& chain);

    const board::Letters& m_letters;
    QString m_typed;
    QByteArray m_spelling;
    std::vector<std::vector<int>> m_chains;
    int m_chosen = 0;
    int m_steps = 0;
};
