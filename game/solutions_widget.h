#pragma once

#include <QAbstractListModel>
#include <QTreeView>
#include <vector>

#include "game/mdl_prosuche.h"

// The words of a board's solutions in solver order, one row each, with the found ones in red.
// Words are made on request from the compact solution list, so boards with tens of thousands of
// solutions fill at once.
class SolutionsModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;

    void setSolutions(SolutionList solutions);
    // Marks item k (1-based, as the solution entries) as found.
    void markFound(int k);
    bool isFound(int k) const;
    // The word of item k (1-based).
    QString word(int k) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    SolutionList m_solutions;
    std::vector<bool> m_found;
};

// The solutions list in report view: one column headed "Die Lösungen". A press of any mouse
// button on an item selects it and reports its number (1-based); a press on an empty part of the
// list does nothing.
class SolutionsView : public QTreeView {
    Q_OBJECT
  public:
    explicit SolutionsView(QWidget* parent = nullptr);

    SolutionsModel& solutions() { return m_model; }
    // The number (1-based) of the item at a point of the viewport, or 0.
    int itemAt(const QPoint& viewportPos) const;

  signals:
    void itemPressed(int item);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    // The column keeps its width at the screen's scale.
    bool event(QEvent* event) override;

  private:
    SolutionsModel m_model;
};
