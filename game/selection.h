#pragma once

#include <QString>
#include <array>
#include <vector>

// How a letter cell looks. Free: resting colours. Selected: part of the chain (red letter on dark
// grey), also used to draw a revealed solution. Hint: a free neighbour of the last selected cell
// (orange letter on the resting background).
enum class CellLook { Free, Selected, Hint };

// The chain of cells the player is building on the board, with the word it spells and the look
// of every cell.
//
// The path is the shared selection path (aktuelles_wort): each selected cell's two-digit index
// followed by one blank, in the order of selection. Selection keeps it, the word and the cell
// looks in step. A further cell must touch the last one (rows and columns each differing by at
// most one, no wrap-around) and must not be in the chain yet; clicking the last cell again takes
// it back. After every change the free neighbours of the last cell are hinted.
class Selection {
  public:
    // path: the shared selection path; it must outlive this object.
    explicit Selection(QString& path);

    enum class Click {
        Ignored,       // the board is locked (turn over)
        Selected,      // the cell was appended to the chain
        TakenBack,     // the last cell was removed again
        InPath,        // an earlier cell of the chain: nothing changes, not even the hints
        NotNeighbour,  // refused; the hints are drawn again, unchanged
    };
    // A click on cell 10..99 whose caption is letter.
    Click click(int cell, const QString& letter);

    // Nothing selected: every cell free, path and word empty, no hints.
    void clear();
    // Every cell back to the free look; the path and the word stay as they are (end of turn,
    // before a solution is drawn).
    void restAll();
    // Sets one cell's look directly (drawing a solution's chain).
    void setLook(int cell, CellLook look);

    // Locked: cell clicks are ignored (zug_beendet).
    void setLocked(bool locked) { m_locked = locked; }
    bool locked() const { return m_locked; }

    const QString& path() const { return m_path; }
    // The letters of the chain in path order (the word field).
    const QString& word() const { return m_word; }
    CellLook look(int cell) const { return m_looks[static_cast<std::size_t>(cell)]; }
    // The hinted cells, ascending.
    std::vector<int> hints() const;
    // The last selected cell, or -1 when nothing is selected.
    int lastCell() const;
    bool contains(int cell) const;

  private:
    void select(int cell, const QString& letter);
    void hintPass();

    QString& m_path;
    QString m_word;
    std::array<CellLook, 100> m_looks{};
    bool m_locked = false;
};
