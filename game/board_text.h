#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "game/board.h"

// Boards as plain text, for tools and logs: 9 lines of 10 letters, row 1 first.
namespace board {

// "ABCDEFGHIJ\n..." — 9 lines, each ended by a line break.
QString toText(const Letters& letters);

// Reads a board given as 90 letters A..Z in one piece (row 1 first), as 9 lines of 10 letters
// in one piece (line breaks between them, one at the end allowed), or as 9 pieces of 10
// letters. Anything else (other characters, lower case, wrong lengths) gives no board and a
// message in error.
std::optional<Letters> fromText(const QStringList& pieces, QString& error);

}  // namespace board
