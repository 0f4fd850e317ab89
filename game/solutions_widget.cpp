/*
 * Shows SolutionsModel in a one-column, read-only tree view and turns row presses into rowPressed
 * signals that carry the model row. The view owns its model, and a delegate colours found words
 * through FoundRole. The column width is set in twips and recomputed when a scale-change event
 * arrives.
 */
#include "game/solutions_widget.h"

#include <QKeyEvent>

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "ui/screen.h"
#include "ui/screen_fit.h"
#include "ui/screen_scaler.h"

namespace {
// Width of the one column in twips.
constexpr int kColumnTwips = 4200;
}  // namespace

namespace {

// Found words in pure red on the list's dark ground; a selected row keeps its highlight text.
class FoundInRed : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(SolutionsModel::FoundRole).toBool())
            option->palette.setColor(QPalette::Text, QColor(255, 0, 0));
    }
};

}  // namespace

SolutionsView::SolutionsView(QWidget* parent) : QTreeView(parent) {
    setModel(&m_model);
    setItemDelegate(new FoundInRed(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->resizeSection(0, tw(kColumnTwips));
    setFocusPolicy(Qt::NoFocus);
}

int SolutionsView::rowAt(const QPoint& viewportPos) const {
    const QModelIndex at = indexAt(viewportPos);
    return at.isValid() ? at.row() : -1;
}

bool SolutionsView::event(QEvent* event) {
    if (event->type() == scaleChangeEventType()) {
        // The event is consumed here and not passed on to QTreeView.
        header()->resizeSection(0, screen_fit::mapLength(tw(kColumnTwips), Screen::scaleOf(this)));
        return true;
    }
    return QTreeView::event(event);
}

void SolutionsView::mousePressEvent(QMouseEvent* event) {
    // The press is accepted and the base handler is never called, so a press on empty space has no
    // effect at all, and any mouse button counts.
    event->accept();
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid())
        return;
    // The row is made current before the signal, so receivers see it selected; it is also the row
    // that Return, Enter or Space reports later.
    setCurrentIndex(at);
    emit rowPressed(at.row());
}

void SolutionsView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Without a current row these keys, like all others such as the arrows, go to QTreeView.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        currentIndex().isValid()) {
        event->accept();
        emit rowPressed(currentIndex().row());
        return;
    }
    QTreeView::keyPressEvent(event);
}
