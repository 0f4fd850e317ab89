#pragma once

#include <QTreeView>

#include "game/solutions_model.h"

// The solutions list in report view: one column headed "Die Lösungen", every word of the board
// once (game/solutions_model.h), the words the player found in red. A press of any mouse button
// on a row selects it and reports the row; a press on an empty part of the list does nothing.
class SolutionsView : public QTreeView {
    Q_OBJECT
  public:
    explicit SolutionsView(QWidget* parent = nullptr);

    SolutionsModel& solutions() { return m_model; }
    // The row (0-based) at a point of the viewport, or -1.
    int rowAt(const QPoint& viewportPos) const;

  signals:
    void rowPressed(int row);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Return, Enter or Space on the current row reports it as a press does; the arrow keys move
    // the current row.
    void keyPressEvent(QKeyEvent* event) override;
    // The column keeps its width at the screen's scale.
    bool event(QEvent* event) override;

  private:
    SolutionsModel m_model;
};
