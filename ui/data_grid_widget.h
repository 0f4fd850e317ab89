#pragma once

#include <QList>
#include <QTableView>

namespace data {
class RowSet;
class RowSetModel;
}  // namespace data

// A read-only grid bound to a row set through a model: it shows the open rows and its selection
// is the row set's current row both ways. Selecting a row in the grid makes it current; moving
// the current row by code selects and reveals that row, and a position past the end clears the
// selection. When the number of rows changes (a word added or deleted) the grid shows the rows
// anew by itself; after other changes (a reopen, a sort, a replaced row) call refresh().
// The row set must outlive the grid; the grid takes the model as its child.
class DataGridWidget : public QTableView {
    Q_OBJECT
  public:
    DataGridWidget(data::RowSet& rows, data::RowSetModel* model, QWidget* parent = nullptr);
    ~DataGridWidget() override;

    // Shows the rows as they now are and selects the current row.
    void refresh();
    data::RowSetModel* rowSetModel() const { return m_model; }
    // Fixed column widths in design pixels (shown at the screen's scale), kept across refreshes;
    // without them the last column stretches to the grid's width.
    void setColumnWidths(const QList<int>& widths);

  protected:
    bool event(QEvent* event) override;

  private:
    void applyColumnWidths();
    void rowsChanged();
    void followCurrentRow();
    void selectionMoved(const QModelIndex& current);

    data::RowSet& m_rows;
    data::RowSetModel* m_model;
    QList<int> m_columnWidths;
    bool m_following = false;
};
