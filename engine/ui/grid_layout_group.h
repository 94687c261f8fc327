#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

// Places children in cells of one size, row by row (or column by column).
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{0.0f};
  Corner startCorner = Corner::UpperLeft;
  // Horizontal fills a row before starting the next.
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void ArrangeChildren(RectTransform& self, const Rect& rect) override;
  float minSize(int axis) override;
  float preferredSize(int axis) override;

  // Columns and rows for `count` children in a rect `width` wide.
  void GridShape(int count, float width, float height, int& columns, int& rows) const;
};

}  // namespace engine
