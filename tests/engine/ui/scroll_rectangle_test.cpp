#include "engine/ui/scroll_rectangle.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/instantiate.h"
#include "engine/ui/scroll_bar.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::Ref;
using engine::Vector2;
using engine::ui::Axis;
using engine::ui::MovementType;
using engine::ui::ScrollRectangle;
using engine::ui::UIRectangle;
namespace {

// Records the two operations a derived view hooks.
class RecordingScroll : public ScrollRectangle {
 public:
  std::vector<std::string> calls;

 protected:
  void SetContentAnchoredPosition(Vector2 position) override {
    calls.push_back("move");
    ScrollRectangle::SetContentAnchoredPosition(position);
  }
  void SetNormalizedPosition(float value, Axis axis) override {
    calls.push_back((axis == Axis::Horizontal ? "horizontal " : "vertical ") +
                    std::to_string(value).substr(0, 3));
    ScrollRectangle::SetNormalizedPosition(value, axis);
  }
};

// A 300 x 300 view with a vertical list 300 wide hanging from the view's top
// edge: at anchored y 0 the content's top meets the view's top, and with a
// content 1000 high, anchored y 700 shows its bottom end.
class ScrollTest : public uitest::UITest {
 protected:
  void Build(MovementType movement, float content_height = 1000) {
    auto view = Rectangle("scroll", nullptr, {300, 300});
    content_ = Rectangle("content", ObjectOf(view), {300, content_height});
    content_->SetAnchorMin({0, 1});
    content_->SetAnchorMax({0, 1});
    content_->SetPivot({0, 1});
    scroll_ = ObjectOf(view)->AddComponent<RecordingScroll>();
    scroll_->SetContent(content_);
    scroll_->SetHorizontal(false);
    scroll_->SetMovement(movement);
  }
  float Y() const { return content_->AnchoredPosition().y; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step();
  }

  Ref<UIRectangle> content_;
  Ref<RecordingScroll> scroll_;
};

struct ElasticCase {
  const char* name;
  float content_height;
  float pull;  // pointer movement of one drag from rest at the top
  float rest;  // where the content comes back to
};

void PrintTo(const ElasticCase& c, std::ostream* os) {
  *os << c.name;
}

const ElasticCase kElasticCases[] = {
    {"PastTheTop", 1000, -200, 0},
    {"PastTheBottom", 1000, 900, 700},
    {"ShortContentPulledUp", 100, 200, 0},
    {"ShortContentPulledDown", 100, -200, 0},
};

class ElasticScroll : public ScrollTest, public ::testing::WithParamInterface<ElasticCase> {};

TEST_P(ElasticScroll, PulledContentResistsThenSpringsBackWithoutOvershoot) {
  const ElasticCase& c = GetParam();
  Build(MovementType::Elastic, c.content_height);
  scroll_->BeginDrag({0, 0});
  scroll_->Drag({0, c.pull});
  float pulled = Y();
  // It follows the pointer past the edge, but less than the pointer moved.
  EXPECT_GT(std::abs(pulled - c.rest), 1);
  EXPECT_LT(std::abs(pulled), std::abs(c.pull));
  engine_->Step();
  EXPECT_EQ(Y(), pulled);  // held while dragging
  scroll_->EndDrag();

  float direction = c.rest > pulled ? 1 : -1;
  float previous = pulled;
  for (int i = 0; i < 120; ++i) {  // two seconds
    engine_->Step();
    EXPECT_GE((Y() - previous) * direction, -1e-4f) << "frame " << i;
    EXPECT_GE((c.rest - Y()) * direction, -1e-3f) << "overshoot in frame " << i;
    previous = Y();
  }
  EXPECT_NEAR(Y(), c.rest, 0.01f);
  EXPECT_EQ(scroll_->Velocity(), (Vector2{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ElasticScroll, ::testing::ValuesIn(kElasticCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollTest, ReleasedContentCoastsWithDecayingVelocity) {
  Build(MovementType::Elastic);
  content_->SetAnchoredPosition({0, 100});
  scroll_->BeginDrag({0, 0});
  for (int i = 1; i <= 10; ++i) {
    scroll_->Drag({0, 5.0f * i});  // 5 units a frame: 300 per second
    engine_->Step();
  }
  scroll_->EndDrag();
  float v = scroll_->Velocity().y;
  EXPECT_GT(v, 150);
  EXPECT_LE(v, 300);

  const float per_frame = std::pow(scroll_->DecelerationRate(), 1.0f / 60);
  float y = Y();
  int frames = 0;
  while (scroll_->Velocity().y != 0 && frames < 600) {
    engine_->Step();
    ++frames;
    float now = scroll_->Velocity().y;
    if (now != 0) {
      EXPECT_NEAR(now, v * per_frame, 1e-3f) << "frame " << frames;
      EXPECT_GT(Y(), y) << "frame " << frames;
    } else {
      EXPECT_EQ(Y(), y);  // below one unit a second it stops where it is
    }
    v = now;
    y = Y();
  }
  EXPECT_EQ(scroll_->Velocity().y, 0);
  EXPECT_LT(Y(), 700);  // it stopped by itself, not at the end
  Frames(10);
  EXPECT_EQ(Y(), y);
}

TEST_F(ScrollTest, ClampedContentNeverLeavesItsBounds) {
  Build(MovementType::Clamped);
  auto expect_inside = [&](const char* when) {
    EXPECT_GE(Y(), 0) << when;
    EXPECT_LE(Y(), 700) << when;
  };
  scroll_->BeginDrag({0, 0});
  scroll_->Drag({0, -500});
  expect_inside("dragged past the top");
  EXPECT_EQ(Y(), 0);
  scroll_->Drag({0, 2000});
  EXPECT_EQ(Y(), 700);
  scroll_->EndDrag();

  // A fast fling into the bottom end.
  content_->SetAnchoredPosition({0, 0});
  scroll_->BeginDrag({0, 0});
  for (int i = 1; i <= 8; ++i) {
    scroll_->Drag({0, 50.0f * i});
    engine_->Step();
    expect_inside("flinging");
  }
  scroll_->EndDrag();
  EXPECT_GT(scroll_->Velocity().y, 1000);
  for (int i = 0; i < 300; ++i) {
    engine_->Step();
    expect_inside("coasting");
  }
  EXPECT_EQ(Y(), 700);

  scroll_->Scroll({0, -5000});
  expect_inside("scrolled down hard");
  scroll_->Scroll({0, 5000});
  EXPECT_EQ(Y(), 0);
}

TEST_F(ScrollTest, NormalizedPositionsGoThroughTheirOwnOperation) {
  Build(MovementType::Elastic);
  EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 1);  // at the top
  scroll_->SetVelocity({0, 500});
  scroll_->SetVerticalNormalizedPosition(0);
  EXPECT_EQ(scroll_->calls, (std::vector<std::string>{"vertical 0.0"}));
  EXPECT_FLOAT_EQ(Y(), 700);
  EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 0);
  EXPECT_EQ(scroll_->Velocity().y, 0);

  scroll_->calls.clear();
  scroll_->SetNormalizedPositions({0.5f, 0.5f});
  EXPECT_EQ(scroll_->calls, (std::vector<std::string>{"horizontal 0.5", "vertical 0.5"}));
  EXPECT_FLOAT_EQ(Y(), 350);
  EXPECT_EQ(content_->AnchoredPosition().x, 0);  // as wide as the view: nothing to scroll

  // Content moves by drag, scroll input and coasting go through the move.
  scroll_->calls.clear();
  scroll_->SetScrollSensitivity(10);
  scroll_->Scroll({0, 1});  // up: shows content further up
  EXPECT_FLOAT_EQ(Y(), 340);
  scroll_->BeginDrag({0, 0});
  scroll_->Drag({0, 10});
  scroll_->EndDrag();
  scroll_->SetVelocity({0, 100});
  engine_->Step();
  EXPECT_EQ(scroll_->calls, (std::vector<std::string>{"move", "move", "move"}));
}

TEST_F(ScrollTest, DisabledAxesAndInactiveViewsStayPut) {
  Build(MovementType::Unrestricted);
  scroll_->BeginDrag({0, 0});
  scroll_->Drag({120, 30});
  EXPECT_EQ(content_->AnchoredPosition(), (Vector2{0, 30}));  // horizontal is off
  scroll_->EndDrag();

  scroll_->SetVelocity({0, 400});
  scroll_->SetEnabled(false);
  EXPECT_EQ(scroll_->Velocity(), (Vector2{0, 0}));
  scroll_->BeginDrag({0, 0});
  scroll_->Drag({0, 100});
  scroll_->Scroll({0, 5});
  EXPECT_EQ(Y(), 30);
  EXPECT_FALSE(scroll_->Dragging());
}

TEST_F(ScrollTest, ValueChangedOnceForAFrameThatMovedTheContent) {
  Build(MovementType::Elastic);
  std::vector<Vector2> seen;
  scroll_->OnValueChanged().AddListener([&](Vector2 v) { seen.push_back(v); });
  engine_->Step();
  EXPECT_TRUE(seen.empty());
  scroll_->Scroll({0, -350});
  scroll_->Scroll({0, 0});
  scroll_->SetInertia(false);
  engine_->Step();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0].y, 0.5f);
  engine_->Step();
  EXPECT_EQ(seen.size(), 1u);
}

// A scroll bar beside the list: it shows the view's share and where the
// content is, and moving it scrolls the content, while the scroll rectangle
// is enabled.
TEST_F(ScrollTest, AScrollBarFollowsTheContentAndScrollsIt) {
  Build(MovementType::Clamped);
  auto bar =
      engine_->CreateObject("bar", scroll_->OwnerRef())->AddComponent<engine::ui::ScrollBar>();
  bar->SetDirection(engine::ui::ScrollBarDirection::BottomToTop);
  scroll_->SetVerticalScrollBar(bar);
  Frames(1);
  EXPECT_FLOAT_EQ(bar->Size(), 0.3f) << "300 of 1000 shown";
  EXPECT_FLOAT_EQ(bar->Value(), 1) << "at the top";

  bar->SetValue(0);
  EXPECT_NEAR(Y(), 700, 0.01f) << "the bar scrolled the content to its bottom end";
  scroll_->SetVerticalNormalizedPosition(0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(bar->Value(), 0.5f);

  scroll_->SetEnabled(false);
  bar->SetValue(1);
  EXPECT_NEAR(Y(), 350, 0.01f) << "a disabled scroll rectangle does not follow its bar";
  scroll_->SetEnabled(true);
  bar->SetValue(0);
  EXPECT_NEAR(Y(), 700, 0.01f) << "enabled again, it does";
  scroll_->SetVerticalScrollBar(nullptr);
  bar->SetValue(1);
  EXPECT_NEAR(Y(), 700, 0.01f) << "nor one it no longer has";
}

// A copied list scrolls with its own bar, and the original stays.
TEST_F(ScrollTest, ACopysScrollBarScrollsTheCopysContent) {
  auto view = Rectangle("scroll", nullptr, {300, 300});
  auto content = Rectangle("content", ObjectOf(view), {300, 1000});
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({0, 1});
  content->SetPivot({0, 1});
  auto scroll = ObjectOf(view)->AddComponent<ScrollRectangle>();
  scroll->SetContent(content);
  auto bar = engine_->CreateObject("bar", ObjectOf(view))->AddComponent<engine::ui::ScrollBar>();
  bar->SetDirection(engine::ui::ScrollBarDirection::BottomToTop);
  scroll->SetVerticalScrollBar(bar);
  Frames(1);  // the bar shows the top

  auto copy = engine::Instantiate(*ObjectOf(view), nullptr);
  auto copied_scroll = copy->GetComponent<ScrollRectangle>();
  auto copied_bar = copy->FindChild("bar")->GetComponent<engine::ui::ScrollBar>();
  ASSERT_EQ(copied_scroll->VerticalScrollBar(), copied_bar);
  copied_bar->SetValue(0);
  EXPECT_NEAR(copy->FindChild("content")->GetComponent<UIRectangle>()->AnchoredPosition().y, 700,
              0.01f);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f) << "the original's content stays";
  bar->SetValue(0);
  EXPECT_NEAR(content->AnchoredPosition().y, 700, 0.01f) << "and follows its own bar";
}

}  // namespace
