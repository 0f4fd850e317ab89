#pragma once

#include "data/rowset_model.h"

// The highscore rows for the grid: name, points, and date and time of day as German users read
// them ("31.12.2026", "14:05:09").
class HighscoreModel : public data::RowSetModel {
    Q_OBJECT
  public:
    using data::RowSetModel::RowSetModel;
    // Cells are centred under the column words of the header label.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  protected:
    QString displayText(int column, const QVariant& value) const override;
};
