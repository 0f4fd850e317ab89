/*
 * Adapts the row set model for the highscore grid: every valid cell is centred, the date and time
 * columns go through dateText and timeText, and the other columns keep the base display.
 */
#include "results/highscore_model.h"

#include "data/schema.h"
#include "results/highscore_entry.h"

QVariant HighscoreModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::TextAlignmentRole && index.isValid()) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    return data::RowSetModel::data(index, role);
}

QString HighscoreModel::displayText(int column, const QVariant& value) const {
    switch (column) {
        case data::schema::kDatum:
            return dateText(value);
        case data::schema::kZeit:
            return timeText(value);
        default:
            return data::RowSetModel::displayText(column, value);
    }
}
