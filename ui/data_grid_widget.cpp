#include "ui/data_grid_widget.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "data/rowset.h"
#include "data/rowset_model.h"
#include "ui/screen.h"
#include "ui/screen_fit.h"
#include "ui/screen_scaler.h"

DataGridWidget::DataGridWidget(data::RowSet& rows, data::RowSetModel* model, QWidget* parent)
    : QTableView(parent), m_rows(rows), m_model(model) {
    m_model->setParent(this);
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Uniform row heights keep a grid of several hundred thousand rows cheap to lay out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { selectionMoved(current); });
    m_rows.setListener([this] { rowsChanged(); });
}

DataGridWidget::~DataGridWidget() {
    m_rows.setListener({});
}

void DataGridWidget::refresh() {
    m_following = true;
    m_model->refresh();
    m_following = false;
    applyColumnWidths();
    followCurrentRow();
}

void DataGridWidget::setColumnWidths(const QList<int>& widths) {
    m_columnWidths = widths;
    horizontalHeader()->setStretchLastSection(widths.isEmpty());
    applyColumnWidths();
}

void DataGridWidget::applyColumnWidths() {
    // A reset of the model forgets the widths: they are set again for the new columns.
    const double scale = Screen::scaleOf(this);
    for (int c = 0; c < m_columnWidths.size() && c < horizontalHeader()->count(); ++c) {
        setColumnWidth(c, screen_fit::mapLength(m_columnWidths[c], scale));
    }
}

bool DataGridWidget::event(QEvent* event) {
    if (event->type() == scaleChangeEventType()) {
        applyColumnWidths();
        return true;
    }
    return QTableView::event(event);
}

void DataGridWidget::rowsChanged() {
    if (m_model->rowCount() != m_rows.recordCount()) {
        refresh();
    } else {
        // Re-sorted or overwritten rows: the cells are read on demand, so a repaint shows them.
        viewport()->update();
        followCurrentRow();
    }
}

void DataGridWidget::followCurrentRow() {
    if (m_following)
        return;
    m_following = true;
    const int row = m_rows.currentRow();
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex index = m_model->index(row, 0);
        // A grid that is only read shows no selection.
        const auto flags = selectionMode() == QAbstractItemView::NoSelection
                               ? QItemSelectionModel::NoUpdate
                               : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(index, flags);
        // A row out of sight is brought to the middle, so that the words after it show too.
        const bool inSight = viewport()->rect().contains(visualRect(index));
        scrollTo(index,
                 inSight ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtCenter);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_following = false;
}

void DataGridWidget::selectionMoved(const QModelIndex& current) {
    if (m_following || !current.isValid())
        return;
    if (current.row() == m_rows.currentRow())
        return;
    m_following = true;
    const bool moved = m_rows.moveTo(current.row()).ok();
    m_following = false;
    // A row the row set no longer holds: the selection goes back to where the rows stand.
    if (!moved)
        followCurrentRow();
}
