#pragma once

#include <QString>
#include <array>
#include <vector>

// The board is 9 rows by 10 columns of letter cells. A cell's index (zellindex) is
// 10 * row + column: rows 1..9 from the top, columns 0..9 from the left, so 10..99.
// Paths are written as the two-digit indices in chain order, each followed by one blank.
namespace board {

constexpr int kRows = 9;
constexpr int kColumns = 10;
constexpr int kFirstCell = 10;
constexpr int kLastCell = 99;

constexpr int zellindex(int row, int column) {
    return row * 10 + column;
}
constexpr int rowOf(int index) {
    return index / 10;
}
constexpr int columnOf(int index) {
    return index % 10;
}
constexpr bool onBoard(int row, int column) {
    return row >= 1 && row <= kRows && column >= 0 && column < kColumns;
}
// Rows and columns each differ by at most one; no wrap-around. A cell is not its own neighbour.
constexpr bool areNeighbours(int a, int b) {
    const int dr = rowOf(a) - rowOf(b);
    const int dc = columnOf(a) - columnOf(b);
    return a != b && dr >= -1 && dr <= 1 && dc >= -1 && dc <= 1;
}

// Letters by cell index; entries 0..9 are unused. Each letter is 'A'..'Z'.
using Letters = std::array<char, 100>;

// "45 " for cell 45.
QString pathEntry(int index);
// The cell indices of a path, in chain order ("45 46 " -> {45, 46}).
std::vector<int> splitPath(const QString& path);

}  // namespace board
