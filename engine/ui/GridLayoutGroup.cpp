/*
 * Places the children in a grid in one pass: it settles the column and row counts, measures the
 * block of cells in use, then turns each child's index into a cell and a position. The constraint
 * count is kept at 1 or more by its setter, so the divisions by it are sound.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void GridLayoutGroup::SetLayout() {
    const auto& children = Children();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const Vec2 size = Self()->GetRect().Size();

    int countX = 1, countY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        countX = constraintCount_;
        // Rounds up so a partial row counts: 7 children in 3 columns give 2 + 1 = 3 rows.
        if (n > countX) countY = n / countX + (n % countX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        countY = constraintCount_;
        if (n > countY) countX = n / countY + (n % countY > 0 ? 1 : 0);
    } else {
        auto fit = [](float space, float cell, float gap) {
            // Avoids dividing by zero or less; the huge count is clamped to the children below.
            if (cell + gap <= 0) return INT_MAX;
            // The last cell needs no gap after it, hence space + gap: 320 with cells of 100 and
            // gaps of 10 gives 330 / 110 = 3. The 0.001 absorbs rounding just below a whole
            // number.
            return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
        };
        countX = fit(size.x - padding_.Horizontal(), cellSize_.x, spacing_.x);
        countY = fit(size.y - padding_.Vertical(), cellSize_.y, spacing_.y);
    }

    // Relies on the order of Corner: odd values are on the right, values from 2 up are at the
    // bottom.
    const int cornerX = static_cast<int>(corner_) % 2;
    const int cornerY = static_cast<int>(corner_) / 2;
    int perMainAxis, actualX, actualY;
    if (axis_ == StartAxis::Horizontal) {
        perMainAxis = countX;
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, (n - 1) / perMainAxis + 1);
    } else {
        perMainAxis = countY;
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, (n - 1) / perMainAxis + 1);
    }
    const Vec2 required(actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                        actualY * cellSize_.y + (actualY - 1) * spacing_.y);
    const Vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));

    for (int i = 0; i < n; ++i) {
        int x, y;
        if (axis_ == StartAxis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors within the columns in use: with 3 of them, column 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize_.x + spacing_.x) * x, cellSize_.x);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize_.y + spacing_.y) * y, cellSize_.y);
    }
}

}  // namespace engine::ui
