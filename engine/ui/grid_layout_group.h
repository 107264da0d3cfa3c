#pragma once
// A layout group that puts its children in a grid of equal cells, cellSize
// each and spacing apart, filling rows (startAxis horizontal) or columns
// (vertical) from the start corner. The constraint fixes the number of columns
// or rows (constraintCount); flexible fits as many columns (or rows) as the
// rectangle holds. The grid as a whole is placed by the child alignment.
//
// Its minimum width is one column, its preferred width the square root of the
// child count (rounded up) in columns, unless the constraint fixes them; its
// height is the rows needed at its current width. The cells set the
// children's sizes; nothing is flexible.

#include "engine/ui/layout_group.h"

namespace engine::ui {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

constexpr auto EnumNamesOf(GridCorner) {
  using enum GridCorner;
  return std::to_array<EnumName<GridCorner>>({{"UpperLeft", UpperLeft},
                                              {"UpperRight", UpperRight},
                                              {"LowerLeft", LowerLeft},
                                              {"LowerRight", LowerRight}});
}
constexpr auto EnumNamesOf(GridAxis) {
  return std::to_array<EnumName<GridAxis>>(
      {{"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical}});
}
constexpr auto EnumNamesOf(GridConstraint) {
  using enum GridConstraint;
  return std::to_array<EnumName<GridConstraint>>({{"Flexible", Flexible},
                                                  {"FixedColumnCount", FixedColumnCount},
                                                  {"FixedRowCount", FixedRowCount}});
}

class GridLayoutGroup : public LayoutGroup {
 public:
  M3_SCENE_SETTINGS(GridLayoutGroup)

 public:
  template <class V>
  static void Settings(V& v) {
    using G = GridLayoutGroup;
    LayoutGroup::Settings(v);
    v("cellSize", &G::CellSize, &G::SetCellSize);
    v("spacing", &G::Spacing, &G::SetSpacing);
    v("startCorner", &G::StartCorner, &G::SetStartCorner);
    v("startAxis", &G::StartAxis, &G::SetStartAxis);
    v("constraint", &G::Constraint, &G::SetConstraint);
    v("constraintCount", &G::ConstraintCount, &G::SetConstraintCount);
  }

  Vector2 CellSize() const { return cell_size_; }
  void SetCellSize(Vector2 size);
  Vector2 Spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing);
  GridCorner StartCorner() const { return start_corner_; }
  void SetStartCorner(GridCorner corner);
  GridAxis StartAxis() const { return start_axis_; }
  void SetStartAxis(GridAxis axis);
  GridConstraint Constraint() const { return constraint_; }
  void SetConstraint(GridConstraint constraint);
  // Throws std::invalid_argument below 1.
  int ConstraintCount() const { return constraint_count_; }
  void SetConstraintCount(int count);

  float SizeOf(Axis axis, LayoutSize kind) const override;
  void SetChildrenAlong(Axis axis) override;

 private:
  // Columns and rows of cells that fit the rectangle (or the constraint).
  void CellCounts(int children, int& columns, int& rows) const;

  Vector2 cell_size_{100, 100};
  Vector2 spacing_;
  GridCorner start_corner_ = GridCorner::UpperLeft;
  GridAxis start_axis_ = GridAxis::Horizontal;
  GridConstraint constraint_ = GridConstraint::Flexible;
  int constraint_count_ = 2;
};

}  // namespace engine::ui
