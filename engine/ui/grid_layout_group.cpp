/*
 * Computes the size a grid of equal cells asks for, then places the children in it, one axis per
 * call. SizeOf works from the child count and the constraint, SetChildrenAlong from the counts
 * CellCounts gives. With a flexible constraint the height depends on the current width, so the
 * width has to be settled before the height is asked for. The setters mark the layout for a
 * rebuild.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace engine::ui {
namespace {

// Rounds up for a count of zero or more and a positive divisor: 7 children in lines of 3 give 2 +
// 1 = 3, and 0 gives 0.
int CeilDiv(int a, int b) {
  return a / b + (a % b != 0);
}

// A NaN would pass the step test in CellCounts, since comparisons with it are false, and reach a
// cast to int with no defined result.
void RequireFinite(Vector2 v, const char* what) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y))
    throw std::invalid_argument(std::string(what) + " must be finite");
}

}  // namespace

void GridLayoutGroup::SetCellSize(Vector2 size) {
  RequireFinite(size, "a cell size");
  cell_size_ = size;
  MarkForRebuild();
}

void GridLayoutGroup::SetSpacing(Vector2 spacing) {
  RequireFinite(spacing, "a spacing");
  spacing_ = spacing;
  MarkForRebuild();
}

void GridLayoutGroup::SetStartCorner(GridCorner corner) {
  start_corner_ = corner;
  MarkForRebuild();
}

void GridLayoutGroup::SetStartAxis(GridAxis axis) {
  start_axis_ = axis;
  MarkForRebuild();
}

void GridLayoutGroup::SetConstraint(GridConstraint constraint) {
  constraint_ = constraint;
  MarkForRebuild();
}

void GridLayoutGroup::SetConstraintCount(int count) {
  if (count < 1) throw std::invalid_argument("a grid's constraint count must be at least 1");
  constraint_count_ = count;
  MarkForRebuild();
}

float GridLayoutGroup::SizeOf(Axis axis, LayoutSize kind) const {
  if (kind == LayoutSize::Flexible) return 0;
  const int n = static_cast<int>(LaidOutChildren().size());
  const int i = Index(axis);
  int cells = 0;
  if (axis == Axis::Horizontal) {
    if (constraint_ == GridConstraint::FixedColumnCount)
      cells = constraint_count_;
    else if (constraint_ == GridConstraint::FixedRowCount)
      cells = CeilDiv(n, constraint_count_);
    else
      cells = kind == LayoutSize::Min ? 1 : static_cast<int>(std::ceil(std::sqrt(n)));
    cells = std::max(cells, n > 0 ? 1 : 0);
  } else {
    if (constraint_ == GridConstraint::FixedColumnCount) {
      cells = CeilDiv(n, constraint_count_);
    } else if (constraint_ == GridConstraint::FixedRowCount) {
      cells = constraint_count_;
    } else {
      int columns = 0, rows = 0;
      CellCounts(n, columns, rows);
      cells = n > 0 ? CeilDiv(n, columns) : 0;
    }
  }
  // Gaps lie only between cells, so the last one is taken off: 3 cells of 100 with spacing 10 need
  // 110 * 3 - 10 = 320.
  const float run = cells > 0 ? (cell_size_[i] + spacing_[i]) * cells - spacing_[i] : 0;
  return PaddingSum(axis) + run;
}

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
  auto fitting = [&](Axis axis) {
    const int i = Index(axis);
    const float step = cell_size_[i] + spacing_[i];
    // Cells that don't advance fit without limit, and a division by zero is avoided; the children
    // then share one line.
    if (step <= 0) return INT_MAX;
    // One spacing is added because n cells have n - 1 gaps: a room of 320 gives 330.001 / 110, so
    // 3 cells. The small extra keeps rounding from losing a cell that fits exactly.
    const float room = SizeOfRect(axis) - PaddingSum(axis) + spacing_[i] + 0.001f;
    return std::max(1, static_cast<int>(std::floor(room / step)));
  };
  if (constraint_ == GridConstraint::FixedColumnCount) {
    columns = constraint_count_;
    rows = std::max(1, CeilDiv(n, columns));
  } else if (constraint_ == GridConstraint::FixedRowCount) {
    rows = constraint_count_;
    columns = std::max(1, CeilDiv(n, rows));
  } else {
    columns = fitting(Axis::Horizontal);
    rows = fitting(Axis::Vertical);
  }
}

void GridLayoutGroup::SetChildrenAlong(Axis axis) {
  const auto children = LaidOutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  int columns = 0, rows = 0;
  CellCounts(n, columns, rows);

  // Cells along the axis that is filled first, then the grid actually used.
  const bool rows_first = start_axis_ == GridAxis::Horizontal;
  const int per_line = std::max(1, rows_first ? columns : rows);
  const int lines = CeilDiv(n, per_line);
  // Only cells in use count for the alignment: 2 children where 5 columns fit make a grid 2 wide.
  const int used_columns = rows_first ? std::min(per_line, n) : lines;
  const int used_rows = rows_first ? lines : std::min(per_line, n);

  const int i = Index(axis);
  const bool horizontal = axis == Axis::Horizontal;
  const int used = horizontal ? used_columns : used_rows;
  const float required = used * cell_size_[i] + (used - 1) * spacing_[i];
  const float start = StartOffset(axis, required);
  const bool from_end =
      horizontal
          ? (start_corner_ == GridCorner::UpperRight || start_corner_ == GridCorner::LowerRight)
          : (start_corner_ == GridCorner::LowerLeft || start_corner_ == GridCorner::LowerRight);
  for (int k = 0; k < n; ++k) {
    const int column = rows_first ? k % per_line : k / per_line;
    const int row = rows_first ? k / per_line : k % per_line;
    int cell = horizontal ? column : row;
    // Mirrors the cell within the used grid: of 3 columns, cell 0 becomes 2.
    if (from_end) cell = used - 1 - cell;
    PlaceChild(*children[k], axis, start + (cell_size_[i] + spacing_[i]) * cell, cell_size_[i]);
  }
}

}  // namespace engine::ui
