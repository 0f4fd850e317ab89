#pragma once

#include <QAbstractTableModel>

#include "data/rowset.h"

namespace data {

// A table model over a RowSet for grids: one column per field with the field's name as its
// header, one row per open row in the row set's current order. Values are read on demand from
// the row set (nothing is copied), so even the full dictionary costs nothing to show.
// The display role gives the value as text; subclasses may format values differently.
// The row set must outlive the model; after its rows change, call refresh(). Row and column
// counts are those of the last refresh() (or of construction): a view only learns of a new or
// removed row through the reset that refresh() signals, so the model never reports a count the
// view has not been told about.
class RowSetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit RowSetModel(const RowSet& rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Shows the rows as they now are (after an add, delete, sort or a reopen).
    void refresh();

  protected:
    const RowSet& rows() const { return m_rows; }
    // The text shown for a value; by default QVariant's own conversion.
    virtual QString displayText(int column, const QVariant& value) const;

  private:
    const RowSet& m_rows;
    int m_rowCount = 0;
    int m_columnCount = 0;
};

}  // namespace data
