/*
 * Enters a finished game's scoring players into the highscore rows inside one write transaction
 * and formats stored dates and times for display. enterResults hands writeTransaction a callback
 * that resets the entry counter and runs applyEntryRule on the rows read inside the transaction;
 * that rule judges each player row, enterRow appends or overwrites the last row, and the rows are
 * sorted again after every entry. The count is reported only when the transaction succeeds.
 * pointsValue turns the points text into a number, for instance " 120 " into 120, and "12a" or
 * empty text into 0.
 */
#include "results/highscore_entry.h"

#include "data/data_files.h"
#include "data/schema.h"

namespace schema = data::schema;

qint64 pointsValue(const QString& punkte) {
    bool ok = false;
    const qint64 value = punkte.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

namespace {

data::Status enterRow(data::RowSet& high, const PlayerRow& row, qint64 points,
                      const QDateTime& now) {
    const QVariantList values{row.name, points, now.date(), now.time()};
    // Below the ten places the row is appended; the values go in field order: name, points, date,
    // time.
    if (high.recordCount() < kHighscorePlaces)
        return high.addNew(values);
    // A full list overwrites its last row, which is the lowest because the rows are sorted highest
    // first after every entry; the fields are set by position 0..3 in the same order as values.
    if (data::Status s = high.moveLast(); !s)
        return s;
    for (int n = 0; n < values.size(); ++n) {
        if (data::Status s = high.setField(n, values[n]); !s)
            return s;
    }
    return data::Status::success();
}

// The entry rule on rows read inside the entry's transaction; counts the entries made.
data::Status applyEntryRule(data::RowSet& high, const PlayerTable& spieler, const QDateTime& now,
                            int& entries) {
    for (int i = 1; i <= limits::kMaxPlayers; ++i) {
        const PlayerRow& row = spieler[static_cast<std::size_t>(i)];
        const qint64 points = pointsValue(row.punkte);
        // Zero points, including text that is not a number, never enter, even while places are
        // free.
        if (points == 0)
            continue;
        // While places are free every scoring result enters; a full list is compared with its
        // lowest entry.
        if (high.recordCount() >= kHighscorePlaces) {
            if (data::Status s = high.moveLast(); !s)
                return s;
            const qint64 lowest = high.value(schema::kPunkte).toLongLong();
            // A tie enters: with 50 as the lowest listed points, a player with 50 overwrites that
            // last row, while one with 49 is skipped.
            if (lowest > points)
                continue;
        }
        if (data::Status s = enterRow(high, row, points, now); !s)
            return s;
        ++entries;
        // Any failing step returns its status at once, leaving the remaining players unjudged.
        if (data::Status s = high.sortDescending(schema::kPunkte); !s)
            return s;
    }
    return data::Status::success();
}

}  // namespace

EntryResult enterResults(data::DataFiles& files, data::RowSet& high, const PlayerTable& spieler,
                         const QDateTime& now) {
    EntryResult result;
    int entries = 0;
    result.status =
        files.writeTransaction(high, QLatin1String(schema::kHighscore),
                               QLatin1String(schema::kHighscoreQuery), [&](data::RowSet& rows) {
                                   // Reset inside the callback, so each run of it counts from
                                   // zero.
                                   entries = 0;
                                   return applyEntryRule(rows, spieler, now, entries);
                               });
    // On failure the count is 0 even if rows were entered before the failing step.
    result.entries = result.status ? entries : 0;
    return result;
}

QString dateText(const QVariant& datum) {
    QDate date;
    if (datum.typeId() == QMetaType::QDate) {
        date = datum.toDate();
    } else if (datum.typeId() == QMetaType::QDateTime) {
        date = datum.toDateTime().date();
    } else {
        // Other values are read as text whose first ten characters are an ISO date, so a combined
        // date-time text yields its date part.
        date = QDate::fromString(datum.toString().left(10), Qt::ISODate);
    }
    // Text that gives no valid date is shown unchanged.
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : datum.toString();
}

QString timeText(const QVariant& zeit) {
    QTime time;
    if (zeit.typeId() == QMetaType::QTime) {
        time = zeit.toTime();
    } else if (zeit.typeId() == QMetaType::QDateTime) {
        time = zeit.toDateTime().time();
    } else {
        const QString text = zeit.toString();
        // The first eight characters are tried as HH:mm:ss; if they fail, the whole text is tried
        // with milliseconds.
        time = QTime::fromString(text.left(8), Qt::ISODate);
        if (!time.isValid())
            time = QTime::fromString(text, Qt::ISODateWithMs);
    }
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : zeit.toString();
}
