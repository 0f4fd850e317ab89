#pragma once

#include <Qt>
#include <array>
#include <functional>

#include "game/board.h"

class LetterCell;
class QObject;

// The keyboard's cell cursor on a board of letter cells: the arrow keys move it (the first press
// shows it where it stands; it stops at the board's edges), Space selects or takes back the cell
// under it as a click does. The cell under the cursor holds the focus, so that a screen reader
// reads it, and is the board's one Tab stop; a cell reached by Tab takes the cursor.
class CellCursor {
  public:
    using Cells = std::array<LetterCell*, 100>;

    // cells: the board's cells 10..99, made before the cursor; click: a click on a cell.
    // context: the screen the cells belong to (it outlives the connections made here).
    CellCursor(const Cells& cells, std::function<void(int)> click, QObject* context);

    // An arrow key or Space: true when the key moved or used the cursor. Keys with Ctrl or Alt
    // held are not the cursor's.
    bool key(int qtKey, Qt::KeyboardModifiers modifiers);
    // Puts the cursor on cell, shows it and gives that cell the focus.
    void place(int cell);
    // The cell under the cursor, or -1 while the cursor is not shown.
    int shownCell() const { return m_shown ? m_cell : -1; }

  private:
    const Cells& m_cells;
    std::function<void(int)> m_click;
    int m_cell = board::kFirstCell;
    bool m_shown = false;
};
