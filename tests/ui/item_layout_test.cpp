// The placement rules of the four layouts, on sequences of item sizes.

#include "ui/item_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Rect;
using engine::Vector2;
using ui::ItemLayoutType;

struct LayoutCase {
  const char* name;
  ItemLayoutType layout;
  std::vector<Vector2> sizes;
  std::vector<Rect> rects;  // expected, one per size
  Vector2 content;          // after the last
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

// Reference size 300 x 300 throughout.
const LayoutCase kCases[] = {
    {"VerticalStacksDownwards",
     ItemLayoutType::Vertical,
     {{50, 10}, {80, 30}},
     {{0, -10, 50, 10}, {0, -40, 80, 30}},
     {0, 40}},
    {"HorizontalRunsRightwards",
     ItemLayoutType::Horizontal,
     {{50, 10}, {80, 30}},
     {{0, -10, 50, 10}, {50, -30, 80, 30}},
     {130, 0}},
    // The third item does not fit (250 + 100 > 300) but is still placed in
    // the row; the line feed is its own height (30), not the row's tallest (80).
    {"RowEndsWithTheItemThatReachesTheEdge",
     ItemLayoutType::HorizontalThenVertical,
     {{100, 50}, {150, 80}, {100, 30}, {100, 10}},
     {{0, -50, 100, 50}, {100, -80, 150, 80}, {250, -30, 100, 30}, {0, -40, 100, 10}},
     {300, 40}},  // 30 closed, plus the open row's last height
    {"ItemEndingExactlyAtTheEdgeEndsTheRow",
     ItemLayoutType::HorizontalThenVertical,
     {{200, 20}, {100, 20}, {50, 20}},
     {{0, -20, 200, 20}, {200, -20, 100, 20}, {0, -40, 50, 20}},
     {300, 40}},
    {"ClosedRowAddsNothing",
     ItemLayoutType::HorizontalThenVertical,
     {{200, 20}, {100, 20}},
     {{0, -20, 200, 20}, {200, -20, 100, 20}},
     {300, 20}},
    {"ColumnEndsAtTheReferenceHeight",
     ItemLayoutType::VerticalThenHorizontal,
     {{40, 200}, {60, 100}, {30, 50}},
     {{0, -200, 40, 200}, {0, -300, 60, 100}, {60, -50, 30, 50}},
     {90, 300}},  // 60 feed, plus the last width
    {"ClosedColumnStillAddsAWidth",
     ItemLayoutType::VerticalThenHorizontal,
     {{40, 200}, {60, 100}},
     {{0, -200, 40, 200}, {0, -300, 60, 100}},
     {120, 300}},
};

class Layouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, PlaceEachItemAtThePointThePreviousOneLeft) {
  const LayoutCase& c = GetParam();
  const Vector2 reference{300, 300};
  Vector2 p{0, 0};
  for (size_t i = 0; i < c.sizes.size(); ++i) {
    Rect r = ui::CreateWithLeftTopPositionAndSize(p, c.sizes[i]);
    EXPECT_EQ(r, c.rects[i]) << "item " << i;
    EXPECT_EQ(ui::GetLeftTopPosition(r), p);
    p = ui::MovePosition(c.layout, p, c.sizes[i], reference);
  }
  EXPECT_EQ(ui::ContentSize(c.layout, p, c.sizes.back(), reference), c.content);
}

INSTANTIATE_TEST_SUITE_P(Item, Layouts, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemLayout, BitZeroIsTheScrollDirection) {
  EXPECT_FALSE(ui::ScrollsHorizontally(ItemLayoutType::Vertical));
  EXPECT_TRUE(ui::ScrollsHorizontally(ItemLayoutType::Horizontal));
  EXPECT_FALSE(ui::ScrollsHorizontally(ItemLayoutType::HorizontalThenVertical));
  EXPECT_TRUE(ui::ScrollsHorizontally(ItemLayoutType::VerticalThenHorizontal));
  EXPECT_EQ(ui::flagScrollDirection, 1);
}

}  // namespace
