// Layout passes: where horizontal, vertical and grid groups put their
// children, by a table of cases, and when marked passes run.

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/linear_layout_group.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::Rect;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::GridAxis;
using engine::ui::GridConstraint;
using engine::ui::GridCorner;
using engine::ui::GridLayoutGroup;
using engine::ui::HorizontalLayoutGroup;
using engine::ui::LayoutElement;
using engine::ui::LayoutRebuilder;
using engine::ui::LinearLayoutGroup;
using engine::ui::TextAlignment;
using engine::ui::UIRectangle;
using engine::ui::VerticalLayoutGroup;

namespace {

// Sizes a layout element sets; below 0 unset.
struct Sizes {
  // The order matters: the designated initialisers in the cases must name these members in the
  // order they are declared.
  float min_w = -1, min_h = -1, pref_w = -1, pref_h = -1, flex_w = -1, flex_h = -1;
  bool ignore = false;
};

struct LayoutCase {
  std::string name;
  Vector2 group_size;
  // Adds the group to the object and returns nothing; children come after.
  std::function<void(SceneObject&)> add_group;
  std::vector<Sizes> children;  // each child 10 x 10 before the pass
  // Each child's rectangle from the group's top-left corner, y downwards.
  std::vector<Rect> expected;
};

// Sets both axes alike, so a row's heights and a column's widths follow the same switches as its
// main axis. With control on and expansion off, a child without sizes of its own shrinks to 0
// across the group, which explains the zero heights and widths in some expected rectangles.
void Linear(LinearLayoutGroup& g, bool control, bool expand, float spacing = 0) {
  g.SetChildControlWidth(control);
  g.SetChildControlHeight(control);
  g.SetChildForceExpandWidth(expand);
  g.SetChildForceExpandHeight(expand);
  g.SetSpacing(spacing);
}

const std::vector<LayoutCase>& Cases() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  // Building on demand also means the table is ready when the test suite is registered during
  // static initialisation.
  static const std::vector<LayoutCase> cases = {
      {"RowExpandsChildrenInsideThePadding",
       {300, 100},
       [](SceneObject& o) {
         // Padding takes 20 and two gaps take 10 of the 300, leaving 270, or 90 for each child.
         // They start at 10, 10 + 90 + 5 = 105 and 200. The height is 100 less 5 above and below.
         auto g = o.AddComponent<HorizontalLayoutGroup>();
         Linear(*g, true, true, 5);
         g->SetPadding({10, 10, 5, 5});
       },
       {{}, {}, {}},
       {{10, 5, 90, 90}, {105, 5, 90, 90}, {200, 5, 90, 90}}},
      {"RowOfPreferredWidthsIsPlacedByTheAlignment",
       {300, 100},
       [](SceneObject& o) {
         // The preferred widths add up to 180, so 120 is left over and half of it, 60, goes before
         // the first child. Vertically each child sits at (100 - 20) / 2 = 40.
         auto g = o.AddComponent<HorizontalLayoutGroup>();
         Linear(*g, true, false);
         g->SetChildAlignment(TextAlignment::MiddleCenter);
       },
       {{.pref_w = 50, .pref_h = 20}, {.pref_w = 60, .pref_h = 20}, {.pref_w = 70, .pref_h = 20}},
       {{60, 40, 50, 20}, {110, 40, 60, 20}, {170, 40, 70, 20}}},
      {"RowTooNarrowGrowsEveryChildFromItsMinimumByTheSameFraction",
       {180, 100},
       [](SceneObject& o) { Linear(*o.AddComponent<HorizontalLayoutGroup>(), true, false); },
       {{.min_w = 20, .pref_w = 100}, {.min_w = 20, .pref_w = 100}, {.min_w = 20, .pref_w = 100}},
       {{0, 0, 60, 0}, {60, 0, 60, 0}, {120, 0, 60, 0}}},
      {"RowNarrowerThanTheMinimumsOverflows",
       {50, 100},
       [](SceneObject& o) { Linear(*o.AddComponent<HorizontalLayoutGroup>(), true, false); },
       {{.min_w = 40, .pref_w = 100}, {.min_w = 40, .pref_w = 100}},
       {{0, 0, 40, 0}, {40, 0, 40, 0}}},
      {"ColumnSharesTheSurplusByFlexibleSizes",
       {100, 300},
       [](SceneObject& o) { Linear(*o.AddComponent<VerticalLayoutGroup>(), true, false); },
       {{.flex_w = 1, .flex_h = 1}, {.flex_h = 2}},
       {{0, 0, 100, 100}, {0, 100, 0, 200}}},
      {"ColumnThatDoesNotControlSizesOnlyPlacesChildren",
       {200, 200},
       [](SceneObject& o) {
         // The children keep their 10 x 10. Right alignment puts them at 200 - 10 = 190, and the
         // second starts after one child and one gap, at 20.
         auto g = o.AddComponent<VerticalLayoutGroup>();
         Linear(*g, false, false, 10);
         g->SetChildAlignment(TextAlignment::UpperRight);
       },
       {{}, {}},
       {{190, 0, 10, 10}, {190, 20, 10, 10}}},
      {"ColumnSkipsAChildThatIgnoresLayout",
       {100, 300},
       [](SceneObject& o) { Linear(*o.AddComponent<VerticalLayoutGroup>(), true, true); },
       {{}, {.ignore = true}, {}},
       {{0, 0, 100, 150}, {45, 145, 10, 10}, {0, 150, 100, 150}}},
      {"GridFillsRowsOfAFixedColumnCount",
       {200, 200},
       [](SceneObject& o) {
         // Two columns are forced even though the width has room for three. The second column
         // starts at 50 + 10 = 60, and the third child wraps to a row at 40 + 5 = 45.
         auto g = o.AddComponent<GridLayoutGroup>();
         g->SetCellSize({50, 40});
         g->SetSpacing({10, 5});
         g->SetConstraint(GridConstraint::FixedColumnCount);
         g->SetConstraintCount(2);
       },
       {{}, {}, {}},
       {{0, 0, 50, 40}, {60, 0, 50, 40}, {0, 45, 50, 40}}},
      {"GridFillsColumnsFromTheLowerRightCorner",
       {120, 200},
       [](SceneObject& o) {
         // Four cells of 50 fit the height, so the fifth starts a second column. Filling goes
         // upwards from the bottom and then leftwards. The two columns take 100 of the 120 and
         // stay against the left edge, so the first one is at x 50, not 70.
         auto g = o.AddComponent<GridLayoutGroup>();
         g->SetCellSize({50, 50});
         g->SetStartAxis(GridAxis::Vertical);
         g->SetStartCorner(GridCorner::LowerRight);
       },
       {{}, {}, {}, {}, {}},
       {{50, 150, 50, 50}, {50, 100, 50, 50}, {50, 50, 50, 50}, {50, 0, 50, 50}, {0, 150, 50, 50}}},
      {"GridSmallerThanTheRoomIsPlacedByTheAlignment",
       {200, 100},
       [](SceneObject& o) {
         // Two cells take 80 of the 200, so the row starts at 60. The third padding value is the
         // top one, which moves the cells down by 10.
         auto g = o.AddComponent<GridLayoutGroup>();
         g->SetCellSize({40, 40});
         g->SetPadding({0, 0, 10, 0});
         g->SetChildAlignment(TextAlignment::UpperCenter);
       },
       {{}, {}},
       {{60, 10, 40, 40}, {100, 10, 40, 40}}},
  };
  return cases;
}

class LayoutPassTest : public uitest::UITest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  // The child's rectangle from the parent's top-left corner, y downwards.
  static Rect FromTopLeft(const UIRectangle& child, const UIRectangle& parent) {
    const Rect p = parent.LocalRect();
    const Rect c = child.LocalRect();
    const auto at = child.GetTransform().LocalPosition();
    return {at.x + c.x - p.x, p.YMax() - (at.y + c.YMax()), c.width, c.height};
  }
};

TEST_P(LayoutPassTest, PlacesTheChildren) {
  const LayoutCase& c = GetParam();
  auto group = Rectangle("group", nullptr, c.group_size);
  c.add_group(*ObjectOf(group));
  std::vector<Ref<UIRectangle>> children;
  for (size_t i = 0; i < c.children.size(); ++i) {
    auto child = Rectangle("child " + std::to_string(i), ObjectOf(group), {10, 10});
    const Sizes& s = c.children[i];
    auto e = ObjectOf(child)->AddComponent<LayoutElement>();
    e->SetMinWidth(s.min_w);
    e->SetMinHeight(s.min_h);
    e->SetPreferredWidth(s.pref_w);
    e->SetPreferredHeight(s.pref_h);
    e->SetFlexibleWidth(s.flex_w);
    e->SetFlexibleHeight(s.flex_h);
    // An ignored child keeps its size and place: 10 x 10 in the middle of a 100 x 300 column is
    // (45, 145). The others share the height as if it were absent.
    e->SetIgnoreLayout(s.ignore);
    children.push_back(child);
  }
  // Runs the pass at once, without a frame. A row 180 wide whose minimums total 60 and preferred
  // widths 300 is (180 - 60) / (300 - 60) = half way, so each child gets 20 + 80 / 2 = 60. Below
  // the minimums children stop shrinking and run past the edge. Surplus is split by flexible size:
  // 300 at 1 to 2 gives 100 and 200.
  LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
  // Fatal on purpose, as the loop indexes both lists together.
  ASSERT_EQ(children.size(), c.expected.size());
  for (size_t i = 0; i < children.size(); ++i) {
    const Rect got = FromTopLeft(*children[i], *group);
    const Rect& want = c.expected[i];
    SCOPED_TRACE("child " + std::to_string(i));
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.width, want.width, 1e-3);
    EXPECT_NEAR(got.height, want.height, 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutPassTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

using LayoutRebuildTest = uitest::UITest;

// A column holding a row: the row's height comes from its children, and the
// column's pass places the row before the row places its children.
TEST_F(LayoutRebuildTest, NestedGroupsTakeTheirSizesFromTheirChildren) {
  auto column = Rectangle("column", nullptr, {200, 300});
  Linear(*ObjectOf(column)->AddComponent<VerticalLayoutGroup>(), true, false);
  auto row = Rectangle("row", ObjectOf(column));
  auto row_group = ObjectOf(row)->AddComponent<HorizontalLayoutGroup>();
  Linear(*row_group, true, true);
  // Linear switched expansion on for both axes; height is switched off again so that the row asks
  // for the cell's 40 and no share of the column's spare height. Width stays on, which is also why
  // the row takes the full 200 although the column itself does not expand its children.
  row_group->SetChildForceExpandHeight(false);
  auto cell = Rectangle("cell", ObjectOf(row));
  ObjectOf(cell)->AddComponent<LayoutElement>()->SetPreferredHeight(40);
  Rectangle("other cell", ObjectOf(row));

  LayoutRebuilder::ForceRebuildLayoutImmediate(*column);
  EXPECT_EQ(row->LocalRect().Size(), (Vector2{200, 40})) << "the row spans the column, 40 high";
  EXPECT_EQ(cell->LocalRect().Size(), (Vector2{100, 40})) << "the row split its width";
}

TEST_F(LayoutRebuildTest, MarkedLayoutsAreLaidOutAtTheEndOfTheFrame) {
  auto column = Rectangle("column", nullptr, {100, 200});
  Linear(*ObjectOf(column)->AddComponent<VerticalLayoutGroup>(), true, true);
  auto first = Rectangle("first", ObjectOf(column));
  engine_->Step();
  EXPECT_EQ(first->LocalRect().height, 200) << "laid out once made";

  // Changing an element marks its group: nothing moves until the frame ends.
  auto element = ObjectOf(first)->AddComponent<LayoutElement>();
  auto second = Rectangle("second", ObjectOf(column));
  // Adding the element, adding a sibling and changing a size all concern the same column, so they
  // collapse into one marked pass. The count is static and covers whatever is pending, so it
  // relies on the earlier Step having cleared the list.
  element->SetFlexibleHeight(3);
  EXPECT_EQ(LayoutRebuilder::MarkedCount(), 1u) << "one pass, over the column";
  EXPECT_EQ(first->LocalRect().height, 200);
  engine_->Step();
  EXPECT_EQ(LayoutRebuilder::MarkedCount(), 0u);
  // Forced expansion counts the second child as flexible size 1, so 200 is shared 3 to 1: 150 and
  // 50.
  EXPECT_EQ(first->LocalRect().height, 150);
  EXPECT_EQ(second->LocalRect().height, 50);

  // A disabled group places nothing, and a hidden child is not counted.
  second->Owner().SetActive(false);
  engine_->Step();
  EXPECT_EQ(first->LocalRect().height, 200);
  // Disabled before the sibling returns. Were the group still active, the next frame would shrink
  // the first child back to 150.
  ObjectOf(column)->GetComponent<VerticalLayoutGroup>()->SetEnabled(false);
  second->Owner().SetActive(true);
  engine_->Step();
  EXPECT_EQ(first->LocalRect().height, 200);
}

}  // namespace
