/*
 * Builds small trees of UI rectangles and checks the numbers that anchors, pivot, anchored
 * position and size delta lead to: the local rectangle, the position in the parent and the corners
 * in the world. A table of hand-worked cases drives the parameterised test. The plain tests cover
 * setters that rewrite several stored values, changes higher up the tree, writes to the local
 * position, and screen points mapped back into a rectangle. No test steps the engine, so a result
 * has to be right as soon as the setter returns.
 */
#include "engine/ui/ui_rectangle.h"

#include <array>

#include "engine/log.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::ui::Axis;
using engine::ui::UIRectangle;
using uitest::ExpectNear;
namespace {

// A child laid out in a 400 x 300 parent whose pivot is its centre, so the
// parent's rectangle is (-200, -150) to (200, 150).
struct LayoutCase {
  const char* name;
  Vector2 anchor_min, anchor_max, pivot, anchored_position, size_delta;
  Vector3 parent_scale;
  float parent_rotation_z;
  Rect rect;                       // local, pivot-relative
  Vector2 local_position;          // in the parent
  std::array<Vector2, 4> corners;  // world: bottom-left, top-left, top-right, bottom-right
};

// googletest finds this through argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase. Without it a failure would print the case as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

// The size is the parent's size times the anchor span, plus the size delta. The rectangle starts
// at minus pivot times size. The local position is the point at the pivot's fraction between the
// anchors, plus the anchored position. In StretchedPivotOffCentre the width is 400 * 1 - 100 =
// 300, the left edge -0.25 * 300 = -75 and the x position -200 + 0.25 * 400 = -100, so the left
// corners lie at -175. The parent's scale and rotation affect the world corners alone.
const LayoutCase kLayoutCases[] = {
    {"CentredPoint",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 50},
     {1, 1, 1},
     0,
     {-50, -25, 100, 50},
     {0, 0},
     {{{-50, -25}, {-50, 25}, {50, 25}, {50, -25}}}},
    {"BottomLeftPointWithOffset",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {100, 50},
     {1, 1, 1},
     0,
     {0, 0, 100, 50},
     {-190, -130},
     {{{-190, -130}, {-190, -80}, {-90, -80}, {-90, -130}}}},
    {"TopRightPivotAndAnchor",
     {1, 1},
     {1, 1},
     {1, 1},
     {-5, -5},
     {50, 50},
     {1, 1, 1},
     0,
     {-50, -50, 50, 50},
     {195, 145},
     {{{145, 95}, {145, 145}, {195, 145}, {195, 95}}}},
    {"StretchedFull",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {0, 0},
     {1, 1, 1},
     0,
     {-200, -150, 400, 300},
     {0, 0},
     {{{-200, -150}, {-200, 150}, {200, 150}, {200, -150}}}},
    // Insets left 10, bottom 20, right 30, top 40.
    {"StretchedWithInsets",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {-10, -10},
     {-40, -60},
     {1, 1, 1},
     0,
     {-180, -120, 360, 240},
     {-10, -10},
     {{{-190, -130}, {-190, 110}, {170, 110}, {170, -130}}}},
    {"TopStripHangingFromItsTop",
     {0, 1},
     {1, 1},
     {.5f, 1},
     {0, 0},
     {0, 60},
     {1, 1, 1},
     0,
     {-200, -60, 400, 60},
     {0, 150},
     {{{-200, 90}, {-200, 150}, {200, 150}, {200, 90}}}},
    {"StretchedPivotOffCentre",
     {0, 0},
     {1, 0},
     {.25f, 0},
     {0, 5},
     {-100, 40},
     {1, 1, 1},
     0,
     {-75, 0, 300, 40},
     {-100, -145},
     {{{-175, -145}, {-175, -105}, {125, -105}, {125, -145}}}},
    {"ScaledParent",
     {1, 0},
     {1, 0},
     {1, 0},
     {0, 0},
     {40, 30},
     {2, 2, 1},
     0,
     {-40, 0, 40, 30},
     {200, -150},
     {{{320, -300}, {320, -240}, {400, -240}, {400, -300}}}},
    {"RotatedParent",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 50},
     {1, 1, 1},
     90,
     {-50, -25, 100, 50},
     {0, 0},
     {{{25, -50}, {-25, -50}, {-25, 50}, {25, 50}}}},
    {"RotatedScaledParentStretchedChild",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {0, 0},
     {.5f, 2, 1},
     90,
     {-200, -150, 400, 300},
     {0, 0},
     {{{300, -100}, {-300, -100}, {-300, 100}, {300, 100}}}},
};

class RectangleLayout : public uitest::UITest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectangleLayout, RectPositionAndCornersMatchHandWorkedValues) {
  const LayoutCase& c = GetParam();
  auto parent = Rectangle("parent", nullptr, {400, 300});
  ObjectOf(parent)->GetTransform().SetLocalScale(c.parent_scale);
  ObjectOf(parent)->GetTransform().SetLocalEulerAngles({0, 0, c.parent_rotation_z});
  auto child = Rectangle("child", ObjectOf(parent));
  // These five values replace the centred anchors and the size that Rectangle gave the child.
  child->SetAnchorMin(c.anchor_min);
  child->SetAnchorMax(c.anchor_max);
  child->SetPivot(c.pivot);
  child->SetAnchoredPosition(c.anchored_position);
  child->SetSizeDelta(c.size_delta);

  Rect r = child->LocalRect();
  ExpectNear(r.Min(), c.rect.Min());
  ExpectNear(r.Size(), c.rect.Size());
  ExpectNear(engine::ToVector2(ObjectOf(child)->LocalPosition()), c.local_position);
  // Corners start at the bottom left and go clockwise, so index 2 is the one opposite index 0.
  auto local = child->LocalCorners();
  ExpectNear(engine::ToVector2(local[0]), r.Min());
  ExpectNear(engine::ToVector2(local[2]), r.Max());
  // The parent's scale applies before its rotation. In the last case (-200, -150) is scaled by
  // (0.5, 2) to (-100, -300) and then turned by 90 degrees to (300, -100).
  auto world = child->WorldCorners();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(engine::ToVector2(world[i]), c.corners[i]);
  }
}

// The case name becomes part of the test name, so it must be unique and hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Cases, RectangleLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RectangleTest : public uitest::UITest {};

TEST_F(RectangleTest, OffsetsAndSizeWithCurrentAnchors) {
  auto parent = Rectangle("parent", nullptr, {400, 300});
  auto child = Rectangle("child", ObjectOf(parent));
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  child->SetOffsetMin({10, 20});
  child->SetOffsetMax({-30, -40});
  // The size delta is the maximum offset minus the minimum: -30 - 10 = -40 and -40 - 20 = -60. The
  // anchored position is the minimum offset plus pivot times size delta: 10 - 20 = -10 and 20 - 30
  // = -10.
  ExpectNear(child->SizeDelta(), {-40, -60});
  ExpectNear(child->AnchoredPosition(), {-10, -10});
  ExpectNear(child->OffsetMin(), {10, 20});
  ExpectNear(child->OffsetMax(), {-30, -40});

  child->SetPivot({0, 1});  // keeps the anchored position, so the offsets move
  // With the pivot at (0, 1) the minimum offset is -10 - 0 * -40 = -10 across and -10 - 1 * -60 =
  // 50 up.
  ExpectNear(child->OffsetMin(), {-10, 50});
  // The requested size is absolute, so the stretched part is taken off before it is stored: 100 -
  // 400 = -300 and 350 - 300 = 50. The anchors stay as they are.
  child->SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
  child->SetSizeWithCurrentAnchors(Axis::Vertical, 350);
  ExpectNear(child->LocalRect().Size(), {100, 350});
  ExpectNear(child->SizeDelta(), {-300, 50});
  ExpectNear(child->AnchorMax(), {1, 1});

  // Values that are not finite are refused with an exception.
  EXPECT_THROW(child->SetSizeDelta({NAN, 0}), std::invalid_argument);
  EXPECT_THROW(child->SetSizeWithCurrentAnchors(Axis::Vertical, INFINITY), std::invalid_argument);
}

// A change anywhere above shows in a descendant's world corners at once.
TEST_F(RectangleTest, DescendantsFollowAParentChangeAtOnce) {
  auto root = Rectangle("root", nullptr, {400, 300});
  auto panel = Rectangle("panel", ObjectOf(root));
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({1, 1});
  panel->SetSizeDelta({0, 0});
  auto corner = Rectangle("corner", ObjectOf(panel), {20, 20});
  corner->SetAnchorMin({1, 1});
  corner->SetAnchorMax({1, 1});
  corner->SetPivot({1, 1});
  // The panel fills the root, and the corner box hangs by its own top-right corner from the
  // panel's, so this point is the root's top-right corner: half of 400 and half of 300.
  ExpectNear(engine::ToVector2(corner->WorldCorners()[2]), {200, 150});

  root->SetSizeDelta({600, 100});
  ExpectNear(engine::ToVector2(corner->WorldCorners()[2]), {300, 50});
  ObjectOf(root)->SetLocalPosition({1000, 0, 0});
  ExpectNear(engine::ToVector2(corner->WorldCorners()[2]), {1300, 50});
  EXPECT_EQ(corner->AnchoredPosition(), (Vector2{0, 0}));  // the stored layout did not change
}

TEST_F(RectangleTest, LocalPositionAndLayoutAgree) {
  auto parent = Rectangle("parent", nullptr, {400, 300});
  // An object placed before it gets its rectangle stays where it was.
  auto object = engine_->CreateObject("late", ObjectOf(parent));
  object->SetLocalPosition({30, 40, 5});
  // The new rectangle has centred anchors and the parent's pivot is its centre, so the anchored
  // position equals the local x and y. The depth of 5 has no part in the layout and is kept.
  auto rect = UIRectangle::Of(*object);
  EXPECT_EQ(object->LocalPosition(), (Vector3{30, 40, 5}));
  ExpectNear(rect->AnchoredPosition(), {30, 40});
  // New anchors keep the anchored position, so the object moves with them.
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({0, 1});
  // The anchor point is now the parent's top-left corner, (-200, 150), and adding (30, 40) gives
  // (-170, 190).
  EXPECT_EQ(object->LocalPosition(), (Vector3{-170, 190, 5}));

  // Setting the local position moves the anchored position.
  object->SetLocalPosition({0, 0, 0});
  // The same sum solved the other way: (0, 0) - (-200, 150) = (200, -150).
  ExpectNear(rect->AnchoredPosition(), {200, -150});

  // Moving to another parent keeps the local position, not the anchored one.
  auto pool = engine_->CreateObject("pool");
  object->SetLocalPosition({7, -9, 0});
  object->SetParent(pool);
  EXPECT_EQ(object->LocalPosition(), (Vector3{7, -9, 0}));
  ExpectNear(rect->AnchoredPosition(), {7, -9});  // a parent without a rectangle: at its origin
  object->SetParent(ObjectOf(parent));
  EXPECT_EQ(object->LocalPosition(), (Vector3{7, -9, 0}));
}

TEST_F(RectangleTest, AnObjectCarriesAtMostOneRectangle) {
  auto first = Rectangle("ui");
  first->SetSizeDelta({10, 10});
  // The capture has to exist before the second rectangle is added, since the message is logged
  // during that call.
  engine::LogCapture log;
  auto second = ObjectOf(first)->AddComponent<UIRectangle>();
  // The call still returns a reference, but to a component that is already destroyed.
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_TRUE(log.Contains("already has a UI rectangle"));
  EXPECT_EQ(ObjectOf(first)->GetComponents<UIRectangle>().size(), 1u);
  EXPECT_EQ(UIRectangle::Of(*ObjectOf(first)), first);
  ObjectOf(first)->SetLocalPosition({3, 4, 0});
  ExpectNear(first->AnchoredPosition(), {3, 4});  // still the one that lays out
}

TEST_F(RectangleTest, ScreenPointsInARotatedScaledRectangle) {
  auto rect = Rectangle("r", nullptr, {100, 50});
  auto& t = ObjectOf(rect)->GetTransform();
  t.SetLocalPosition({500, 400, 0});
  t.SetLocalEulerAngles({0, 0, 90});
  t.SetLocalScale({2, 2, 1});
  Vector2 local;
  // The offset from the rectangle's position is (0, 80). Turning it back by 90 degrees gives (80,
  // 0), and dividing by the scale of 2 gives (40, 0).
  ASSERT_TRUE(rect->ScreenPointToLocalPoint({500, 480}, local));
  ExpectNear(local, {40, 0});
  EXPECT_TRUE(rect->ContainsScreenPoint({500, 480}));
  EXPECT_FALSE(rect->ContainsScreenPoint({500, 520}));  // local x 60, past the edge at 50
  EXPECT_TRUE(rect->ContainsScreenPoint({452, 400}));   // local y 24
  EXPECT_FALSE(rect->ContainsScreenPoint({448, 400}));  // local y 26, past the edge at 25

  // The rectangle's plane now runs along the line of sight, so no single point on it answers to
  // the screen point and the conversion reports failure.
  t.SetLocalEulerAngles({0, 90, 0});  // edge-on to the screen
  EXPECT_FALSE(rect->ScreenPointToLocalPoint({500, 400}, local));
}

}  // namespace
