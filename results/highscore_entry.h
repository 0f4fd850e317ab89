#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>

#include "data/rowset.h"
#include "data/status.h"

namespace data {
class DataFiles;
}
#include "state/mdl_variable.h"

// Entering a finished game's results into the highscore list.

// The list keeps this many places; rows are only added while it holds fewer.
inline constexpr int kHighscorePlaces = 10;

// Points from their decimal text; text that is not a whole number counts as 0.
qint64 pointsValue(const QString& punkte);

// Enters the results of the player rows 1..4 in this order into the highscore file of files and
// leaves high open on the list as the file then holds it (query order: highest points first).
// A row qualifies when its points are not 0 and either the list has a free place (fewer than
// ten rows) or the lowest listed points (the last row) are not greater than them. A qualifying
// row is added as a new row while the list holds fewer than ten rows, else it overwrites the
// last row (name, points, date, time); after each entry the rows are sorted by points, highest
// first, so the next player is compared with the true lowest entry. Date and time of day come
// from now.
// The entries of one call are one write transaction, judged on the list as the file holds it
// once the write lock is taken: another copy of the game entering at the same moment is either
// done before (and its results are counted with) or waits until this one is done. Either every
// entry is stored or, on failure, none: the file is then unchanged and the status says why.
struct EntryResult {
    data::Status status = data::Status::success();
    int entries = 0;  // entries stored; 0 on failure
};
EntryResult enterResults(data::DataFiles& files, data::RowSet& high, const PlayerTable& spieler,
                         const QDateTime& now);

// Display of the stored date and time as German users read them: "31.12.2026", "14:05:09".
// Values that are neither a date/time nor ISO text are shown as they stand.
QString dateText(const QVariant& datum);
QString timeText(const QVariant& zeit);
