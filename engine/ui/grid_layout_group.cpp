/*
 * Sizes and places children in a grid of equal cells. GridShape turns a child count and a rect
 * into columns and rows; ArrangeChildren uses it to position the children, and preferredSize uses
 * it for the height. Width requests are worked out without the rect, while the height reads the
 * current one, so the width has to be set before a flexible grid's height is asked for.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

void GridLayoutGroup::GridShape(int count, float width, float height, int& columns,
                                int& rows) const {
  columns = rows = 0;
  if (count <= 0) return;
  auto fit = [](float room, float cell, float gap) {
    // The last cell needs no gap after it, so one gap is added to the room: 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3. The 0.001 absorbs rounding error, and the result is at
    // least 1 even when no cell fits.
    return std::max(1, int(std::floor((room + gap + 0.001f) / std::max(cell + gap, 0.001f))));
  };
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = std::max(1, constraintCount);
      // Rounds up so a partly filled last row counts: 7 children in 3 columns need 3 rows.
      rows = (count + columns - 1) / columns;
      break;
    case Constraint::FixedRowCount:
      rows = std::max(1, constraintCount);
      columns = (count + rows - 1) / rows;
      break;
    case Constraint::Flexible:
      if (startAxis == Axis::Horizontal) {
        columns = std::min(count, fit(width - padding.horizontal(), cellSize.x, spacing.x));
        rows = (count + columns - 1) / columns;
      } else {
        rows = std::min(count, fit(height - padding.vertical(), cellSize.y, spacing.y));
        columns = (count + rows - 1) / rows;
      }
      break;
  }
}

void GridLayoutGroup::ArrangeChildren(RectTransform& /*self*/, const Rect& rect) {
  const auto children = LayoutChildren();
  const int n = int(children.size());
  int columns = 0, rows = 0;
  GridShape(n, rect.width, rect.height, columns, rows);
  // Without children the shape is 0 by 0, and the sums below would count -1 gaps.
  if (n == 0) return;
  const Vec2 required(float(columns) * cellSize.x + float(columns - 1) * spacing.x,
                      float(rows) * cellSize.y + float(rows - 1) * spacing.y);
  const float startX = StartOffset(0, required.x, rect);
  const float startY = StartOffset(1, required.y, rect);
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == Axis::Horizontal) {
      x = i % columns;
      y = i / columns;
    } else {
      y = i % rows;
      x = i / rows;
    }
    // Mirroring the index moves the start corner without changing the fill order: in 3 columns,
    // index 0 goes to column 2.
    if (fromRight) x = columns - 1 - x;
    if (fromBottom) y = rows - 1 - y;
    SetChildAlongAxis(*children[size_t(i)], 0, startX + (cellSize.x + spacing.x) * float(x), cellSize.x);
    SetChildAlongAxis(*children[size_t(i)], 1, startY + (cellSize.y + spacing.y) * float(y), cellSize.y);
  }
}

float GridLayoutGroup::minSize(int axis) {
  const int n = int(LayoutChildren().size());
  if (axis == 0) {
    // A flexible grid can shrink to a single column, so that is its minimum width; a fixed
    // constraint gives the same columns as preferredSize.
    int columns = 1;
    if (constraint == Constraint::FixedColumnCount) columns = std::max(1, constraintCount);
    if (constraint == Constraint::FixedRowCount) columns = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
    columns = std::max(columns, 1);
    return padding.horizontal() + float(columns) * cellSize.x + float(columns - 1) * spacing.x;
  }
  return preferredSize(1);
}

float GridLayoutGroup::preferredSize(int axis) {
  const int n = int(LayoutChildren().size());
  if (axis == 0) {
    int columns = 0;
    switch (constraint) {
      case Constraint::FixedColumnCount: columns = std::max(1, constraintCount); break;
      case Constraint::FixedRowCount: columns = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount); break;
      // Aims for a roughly square grid: 7 children ask for 3 columns, whatever the current width.
      case Constraint::Flexible: columns = int(std::ceil(std::sqrt(float(n)))); break;
    }
    columns = std::max(columns, 1);
    return padding.horizontal() + float(columns) * cellSize.x + float(columns - 1) * spacing.x;
  }
  // Rows follow from how many columns fit the current width.
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  const Rect r = rt ? rt->rect() : Rect{};
  int columns = 0, rows = 0;
  GridShape(n, r.width, r.height, columns, rows);
  // An empty grid is just its padding; going on would subtract one spacing.
  if (rows == 0) return padding.vertical();
  return padding.vertical() + float(rows) * cellSize.y + float(rows - 1) * spacing.y;
}

}  // namespace engine
