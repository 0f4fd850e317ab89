/*
 * Tracks the player's chain as a string of three-character path entries, held by reference in the
 * caller's QString, together with the matching word and one look per cell. click uses the last
 * path entry to decide whether a cell is selected, taken back or refused. Every outcome except
 * Ignored and InPath then reruns hintPass, which marks the free neighbours of the last cell as
 * hints.
 */
#include "game/selection.h"

#include "game/board.h"

// m_path refers to the caller's string, which must outlive the Selection; every change made here
// shows there at once.
Selection::Selection(QString& path) : m_path(path) {
    m_looks.fill(CellLook::Free);
}

bool Selection::contains(int cell) const {
    const QString entry = board::pathEntry(cell);
    // Entries are three characters each; compare at entry boundaries only.
    for (qsizetype at = 0; at + 3 <= m_path.size(); at += 3) {
        if (QStringView(m_path).mid(at, 3) == entry)
            return true;
    }
    return false;
}

int Selection::lastCell() const {
    if (m_path.size() < 3)
        return -1;
    // The first two characters of the last entry: the path "45 46 " gives 46.
    return QStringView(m_path).right(3).left(2).toInt();
}

Selection::Click Selection::click(int cell, const QString& letter) {
    if (m_locked)
        return Click::Ignored;
    if (cell < board::kFirstCell || cell > board::kLastCell)
        return Click::Ignored;
    const int last = lastCell();
    if (last < 0) {
        select(cell, letter);
        hintPass();
        return Click::Selected;
    }
    // Taking back removes three path characters and one word character, so it undoes select only
    // for a letter of one character.
    if (cell == last) {
        m_looks[static_cast<std::size_t>(cell)] = CellLook::Free;
        m_path.chop(3);
        m_word.chop(1);
        hintPass();
        return Click::TakenBack;
    }
    // This test comes after the take-back test, because the last cell is also in the path.
    if (contains(cell))
        return Click::InPath;
    if (board::areNeighbours(last, cell)) {
        select(cell, letter);
        hintPass();
        return Click::Selected;
    }
    // A click on a cell that is not a neighbour changes nothing but still refreshes the hints.
    hintPass();
    return Click::NotNeighbour;
}

void Selection::select(int cell, const QString& letter) {
    m_looks[static_cast<std::size_t>(cell)] = CellLook::Selected;
    m_path += board::pathEntry(cell);
    m_word += letter;
}

void Selection::hintPass() {
    // Old hints are cleared first, so only the last cell's neighbours end up marked; cells that
    // are Selected are not Free and keep their look, which includes the last cell itself.
    for (CellLook& look : m_looks) {
        if (look == CellLook::Hint)
            look = CellLook::Free;
    }
    const int last = lastCell();
    if (last < 0)
        return;
    const int row = board::rowOf(last);
    const int column = board::columnOf(last);
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            if (!board::onBoard(row + dr, column + dc))
                continue;
            CellLook& look =
                m_looks[static_cast<std::size_t>(board::zellindex(row + dr, column + dc))];
            if (look == CellLook::Free)
                look = CellLook::Hint;
        }
    }
}

void Selection::clear() {
    m_looks.fill(CellLook::Free);
    m_path.clear();
    m_word.clear();
}

void Selection::restAll() {
    // Resets only the looks; the path and the word stay.
    m_looks.fill(CellLook::Free);
}

void Selection::setLook(int cell, CellLook look) {
    if (cell < board::kFirstCell || cell > board::kLastCell)
        return;
    m_looks[static_cast<std::size_t>(cell)] = look;
}

std::vector<int> Selection::hints() const {
    std::vector<int> cells;
    for (int cell = board::kFirstCell; cell <= board::kLastCell; ++cell) {
        if (look(cell) == CellLook::Hint)
            cells.push_back(cell);
    }
    return cells;
}
