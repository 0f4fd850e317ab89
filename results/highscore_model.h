#pragma once

#include "data/rowset_model.h"

// The highscore rows for the grid: name, points, and date and time of day as German users read
// them ("31.12.2026", "14:05:09").
class HighscoreModel : public data::RowSetModel {
    Q_OBJECT
  public:
    using data::RowSetModel::RowSetModel;

  protected:
    QString displayText(int column, const QVariant& value) const override;
};
