/*
 * Adapts a RowSet to Qt's table model. Row and column counts are cached at construction and in
 * refresh, while data and header calls read straight from the row set. The edit role gives the
 * stored value and the display role passes it through displayText. Any change in the number of
 * rows must be followed by refresh, whose model reset tells views the new counts.
 */
#include "data/rowset_model.h"

namespace data {

RowSetModel::RowSetModel(const RowSet& rows, QObject* parent)
    : QAbstractTableModel(parent),
      m_rows(rows),
      m_rowCount(rows.recordCount()),
      m_columnCount(rows.fieldCount()) {}

// A valid parent means a child level, which this flat table does not have.
int RowSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int RowSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant RowSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant value = m_rows.valueAt(index.row(), index.column());
    if (role == Qt::EditRole)
        return value;
    return displayText(index.column(), value);
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_rows.fieldName(section);
    // Vertical headers number rows from 1.
    return section + 1;
}

void RowSetModel::refresh() {
    beginResetModel();
    m_rowCount = m_rows.recordCount();
    m_columnCount = m_rows.fieldCount();
    endResetModel();
}

QString RowSetModel::displayText(int, const QVariant& value) const {
    return value.toString();
}

}  // namespace data
