/*
 * Converts boards to and from text. toText writes rows 1..9, ten letters each, every row ended by
 * a line break. fromText first brings its input into rows, accepts only one row of 90 or nine rows
 * of 10, then copies letters A..Z into cells 10..99 in row order.
 */
#include "game/board_text.h"

namespace board {

QString toText(const Letters& letters) {
    QString text;
    // Nine rows of ten letters plus a break each: 99 characters.
    text.reserve(kRows * (kColumns + 1));
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            text += QLatin1Char(letters[zellindex(row, column)]);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

std::optional<Letters> fromText(const QStringList& pieces, QString& error) {
    QStringList rows;
    if (pieces.size() == 1) {
        QString whole = pieces.front();
        // Only one trailing break is dropped, so a text ending in two breaks leaves an empty tenth
        // row and fails the shape check.
        if (whole.endsWith(QLatin1Char('\n')))
            whole.chop(1);
        rows =
            whole.contains(QLatin1Char('\n')) ? whole.split(QLatin1Char('\n')) : QStringList{whole};
    } else {
        rows = pieces;
    }

    // Either accepted shape joins to exactly 90 characters, which the loop below relies on; an
    // empty list of pieces fits neither shape.
    const bool oneLine = rows.size() == 1 && rows.front().size() == kRows * kColumns;
    bool nineLines = rows.size() == kRows;
    for (const QString& row : rows) nineLines = nineLines && row.size() == kColumns;
    if (!oneLine && !nineLines) {
        error = QStringLiteral(
            "Das Brett muss aus 90 Buchstaben oder 9 Zeilen zu je 10 "
            "Buchstaben bestehen.");
        return std::nullopt;
    }

    const QString all = rows.join(QString());
    // Cells 0..9 stay zero.
    Letters letters{};
    for (int k = 0; k < kRows * kColumns; ++k) {
        const QChar c = all[k];
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) {
            error = QStringLiteral(
                        "Das Brett darf nur die Buchstaben A bis Z enthalten, "
                        "nicht \"%1\".")
                        .arg(c);
            return std::nullopt;
        }
        // Letter k goes to cell 10 + k: k = 23 gives cell 33, row 3 column 3.
        letters[kFirstCell + k] = static_cast<char>(c.unicode());
    }
    return letters;
}

}  // namespace board
