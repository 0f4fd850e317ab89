#include "game/solutions_widget.h"

#include <QBrush>
#include <QHeaderView>
#include <QMouseEvent>

#include "ui/screen.h"
#include "ui/screen_fit.h"
#include "ui/screen_scaler.h"

namespace {
// Width of the one column in twips.
constexpr int kColumnTwips = 4200;
}  // namespace

void SolutionsModel::setSolutions(SolutionList solutions) {
    beginResetModel();
    m_solutions = std::move(solutions);
    m_found.assign(static_cast<std::size_t>(m_solutions.size()), false);
    endResetModel();
}

void SolutionsModel::markFound(int k) {
    if (k < 1 || k > m_solutions.size())
        return;
    m_found[static_cast<std::size_t>(k - 1)] = true;
    const QModelIndex at = index(k - 1);
    emit dataChanged(at, at, {Qt::ForegroundRole});
}

bool SolutionsModel::isFound(int k) const {
    return k >= 1 && k <= m_solutions.size() && m_found[static_cast<std::size_t>(k - 1)];
}

QString SolutionsModel::word(int k) const {
    if (k < 1 || k > m_solutions.size())
        return QString();
    return m_solutions.word(k - 1);
}

int SolutionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_solutions.size();
}

QVariant SolutionsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_solutions.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_solutions.word(index.row());
    if (role == Qt::ForegroundRole && m_found[static_cast<std::size_t>(index.row())]) {
        return QBrush(QColor(255, 0, 0));
    }
    return {};
}

QVariant SolutionsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return QStringLiteral("Die Lösungen");
    }
    return {};
}

SolutionsView::SolutionsView(QWidget* parent) : QTreeView(parent) {
    setModel(&m_model);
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

int SolutionsView::itemAt(const QPoint& viewportPos) const {
    const QModelIndex at = indexAt(viewportPos);
    return at.isValid() ? at.row() + 1 : 0;
}

bool SolutionsView::event(QEvent* event) {
    if (event->type() == scaleChangeEventType()) {
        header()->resizeSection(0, screen_fit::mapLength(tw(kColumnTwips), Screen::scaleOf(this)));
        return true;
    }
    return QTreeView::event(event);
}

void SolutionsView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid())
        return;
    setCurrentIndex(at);
    emit itemPressed(at.row() + 1);
}
