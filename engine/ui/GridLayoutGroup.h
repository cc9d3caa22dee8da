// GridLayoutGroup: children in cells of one size, filled row by row (or column by column)
// from a chosen corner; the column or row count is fixed or follows the rectangle.
#pragma once

#include "engine/core/MathUtil.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize() const { return cellSize_; }
    void SetCellSize(Vec2 s) { cellSize_ = s; }
    Vec2 Spacing() const { return spacing_; }
    void SetSpacing(Vec2 s) { spacing_ = s; }
    Corner StartCorner() const { return corner_; }
    void SetStartCorner(Corner c) { corner_ = c; }
    StartAxis GetStartAxis() const { return axis_; }
    void SetStartAxis(StartAxis a) { axis_ = a; }
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint c) { constraint_ = c; }
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }

protected:
    void SetLayout() override;

private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{0, 0};
    Corner corner_ = Corner::UpperLeft;
    StartAxis axis_ = StartAxis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine::ui
