/*
 * Keeps one cell index and a shown flag for the keyboard cursor. key turns an arrow key into a
 * target cell, or Space into a click. place moves the mark, the focus and the single Tab stop from
 * the old cell to the new one. Focus that reaches a cell from elsewhere, by Tab for instance, also
 * goes through place.
 */
#include "game/cell_cursor.h"

#include <QObject>

#include "game/letter_cell_widget.h"

CellCursor::CellCursor(const Cells& cells, std::function<void(int)> click, QObject* context)
    : m_cells(cells), m_click(std::move(click)) {
    for (int index = board::kFirstCell; index <= board::kLastCell; ++index) {
        LetterCell* cell = m_cells[static_cast<std::size_t>(index)];
        cell->setFocusPolicy(Qt::NoFocus);
        // place gives the cell the focus itself; a focus report for the cell already under the
        // shown cursor is left alone instead of placing again.
        QObject::connect(cell, &LetterCell::focused, context, [this](int at) {
            if (!m_shown || at != m_cell)
                place(at);
        });
    }
    // Tab reaches the board at the cell under the cursor.
    m_cells[static_cast<std::size_t>(m_cell)]->setFocusPolicy(Qt::TabFocus);
}

bool CellCursor::key(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // At cell 10, Left gives column -1, which is off the board, so the cursor stays where it is;
    // while the cursor is hidden, any arrow only shows it at its cell.
    int row = board::rowOf(m_cell);
    int column = board::columnOf(m_cell);
    switch (qtKey) {
        case Qt::Key_Left:
            --column;
            break;
        case Qt::Key_Right:
            ++column;
            break;
        case Qt::Key_Up:
            --row;
            break;
        case Qt::Key_Down:
            ++row;
            break;
        case Qt::Key_Space:
            if (m_shown)
                m_click(m_cell);
            // Shows the cursor and gives its cell the focus again; when it was hidden, Space only
            // shows it and clicks nothing.
            place(m_cell);
            return true;
        default:
            return false;
    }
    if (m_shown && board::onBoard(row, column))
        place(board::zellindex(row, column));
    else
        place(m_cell);
    return true;
}

void CellCursor::place(int cell) {
    // The old cell is cleared before the new one is set, so placing on the same cell still ends
    // with its mark and Tab stop on.
    LetterCell* before = m_cells[static_cast<std::size_t>(m_cell)];
    before->setCursorMark(false);
    before->setFocusPolicy(Qt::NoFocus);
    m_cell = cell;
    m_shown = true;
    LetterCell* under = m_cells[static_cast<std::size_t>(m_cell)];
    under->setFocusPolicy(Qt::TabFocus);
    under->setCursorMark(true);
    // Its keys still reach the board.
    under->setFocus(Qt::OtherFocusReason);
}
