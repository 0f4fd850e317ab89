/*
 * Writes paths as each cell index followed by one blank, and reads them back by splitting on
 * blanks and skipping empty parts.
 */
#include "game/board.h"

#include <QStringList>

namespace board {

QString pathEntry(int index) {
    return QString::number(index) + QLatin1Char(' ');
}

std::vector<int> splitPath(const QString& path) {
    std::vector<int> cells;
    for (const QString& part : path.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        cells.push_back(part.toInt());
    }
    return cells;
}

}  // namespace board
