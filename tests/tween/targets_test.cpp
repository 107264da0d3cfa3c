// Kill by target, id and all; targets destroyed while tweened; shortcuts.

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rectangle.h"
#include "tests/tween/tween_fixture.h"
#include "tween/shortcut_track.h"
#include "tween/shortcuts.h"

namespace tween_test {
namespace {

using engine::Vector3;
using tweening::Tweens;

// Checks which tweens a kill reaches, what the shortcuts write to their targets, and what happens
// when a target is destroyed midway. Tweens made by the shortcuts carry a target: the scene object
// for transform tweens, the component itself for image or text tweens. Tests end tweens by that
// target, by id or all at once and compare the returned counts. The others step frames and read
// the targets back.
class TargetsTest : public TweenTest {
 protected:
  engine::Ref<engine::SceneObject> Object(const std::string& name) {
    return engine_->CreateObject(name);
  }
};

TEST_F(TargetsTest, KillByTargetByIdAndAll) {
  auto a = Object("a");
  auto b = Object("b");
  auto image = a->AddComponent<engine::ui::Image>();
  auto move_a = tweening::TweenPosition(tweening::TransformOf(a), {1, 0, 0}, 1);
  auto scale_a = tweening::TweenScale(tweening::TransformOf(a), {2, 2, 2}, 1);
  auto colour = tweening::TweenColor(image, {1, 0, 0, 1}, 1);
  auto move_b = tweening::TweenPosition(tweening::TransformOf(b), {1, 0, 0}, 1);
  move_b->SetId(std::string("b-move"));
  auto plain = Tracked(1, 1);
  plain->SetId(7.0);
  EXPECT_EQ(Tweens::TotalCount(), 5);

  EXPECT_EQ(Tweens::Kill(a.get()), 2) << "a's transform tweens, not its image's";
  EXPECT_FALSE(move_a->IsActive());
  EXPECT_TRUE(colour->IsActive());
  EXPECT_EQ(Tweens::Kill(image.get()), 1);
  EXPECT_EQ(Tweens::KillId(std::string("b-move")), 1);
  EXPECT_EQ(Tweens::KillId(std::string("nothing")), 0);
  // A null target matches nothing, though one tween is still alive: KillAll finds it next.
  EXPECT_EQ(Tweens::Kill(nullptr), 0);
  // Passing true completes the tween before killing it. No frame has run, so completing also has
  // to deliver the start, update and loop callbacks, in the order the journal shows.
  EXPECT_EQ(Tweens::KillAll(true), 1);
  EXPECT_EQ(value, 1.0f) << "completed first";
  EXPECT_EQ(journal, (std::vector<std::string>{"start", "update", "loop", "complete", "kill"}));
  EXPECT_EQ(Tweens::TotalCount(), 0);
}

TEST_F(TargetsTest, ShortcutsReachTheirEndsAndTakeTheirTargets) {
  auto object = Object("panel");
  auto rectangle = engine::ui::UIRectangle::Of(*object);
  auto group = object->AddComponent<engine::ui::CanvasGroup>();
  auto image = object->AddComponent<engine::ui::Image>();
  auto label = object->AddComponent<engine::ui::Text>();
  label->SetText("Hi ");
  const auto transform = tweening::TransformOf(object);
  tweening::TweenLocalPosition(transform, {3, 4, 5}, 1);
  tweening::TweenAnchoredPosition(rectangle, {10, 20}, 1);
  tweening::TweenSizeDelta(rectangle, {100, 50}, 1);
  tweening::TweenAlpha(group, 0.25f, 1);
  tweening::TweenAlpha(image, 0.5f, 1);
  tweening::TweenFillAmount(image, 0.75f, 1);
  // The accented letter is two bytes in UTF-8, so cutting the text by bytes could split it. As a
  // relative tween it adds its five characters after "Hi ".
  auto typing = tweening::TweenText(label, "h\xC3\xA9llo", 1);
  typing->SetRelative(true);
  typing->SetEase({tweening::EaseKind::Linear, {}, {}});
  // Frame 30 would be exactly 2.5 of the five characters; frame 31 gives 2.58, shown as three.
  Frames(31);
  EXPECT_EQ(label->GetText(), "Hi h\xC3\xA9l") << "whole characters, about half of them";
  Frames(29);
  EXPECT_EQ(rectangle->AnchoredPosition(), (engine::Vector2{10, 20}));
  EXPECT_EQ(rectangle->SizeDelta(), (engine::Vector2{100, 50}));
  EXPECT_EQ(group->Alpha(), 0.25f);
  EXPECT_EQ(image->GetColor(), (engine::Color{1, 1, 1, 0.5f})) << "only the alpha changed";
  EXPECT_EQ(image->FillAmount(), 0.75f);
  EXPECT_EQ(label->GetText(), "Hi h\xC3\xA9llo");
  EXPECT_EQ(Tweens::TotalCount(), 0);

  tweening::TweenColor(label, {0, 1, 0, 1}, 1);
  tweening::TweenScale(transform, {2, 3, 4}, 1);
  // One tween belongs to the label and one to the scene object, so each call ends one.
  EXPECT_EQ(Tweens::Kill(label.get()) + Tweens::Kill(object.get()), 2);
}

TEST_F(TargetsTest, ADestroyedTargetEndsItsTweensWithoutTouchingIt) {
  auto object = Object("mover");
  auto image = object->AddComponent<engine::ui::Image>();
  auto move = tweening::TweenPosition(tweening::TransformOf(object), {10, 0, 0}, 1);
  auto fade = tweening::TweenAlpha(image, 0, 1);
  int killed = 0;
  // Both tweens get the same callback and add to one counter.
  move->on_kill = fade->on_kill = [&] { ++killed; };
  Frames(30);
  const Vector3 reached = object->GetTransform().Position();
  // Out-quad at one half is 1 - 0.5 * 0.5 = 0.75, and 0.75 of 10 is 7.5.
  EXPECT_NEAR(reached.x, 7.5f, 1e-4f);  // out-quad at one half
  engine::LogCapture log;
  engine_->Destroy(*object);
  Frames(1);
  EXPECT_EQ(killed, 2);
  EXPECT_EQ(Tweens::TotalCount(), 0);
  // The local reference keeps the destroyed object readable, so a late write by the tween would
  // show up here.
  EXPECT_EQ(object->GetTransform().Position(), reached) << "not moved after its destruction";
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
}

TEST_F(TargetsTest, ADestroyedTargetInsideASequenceIsSkipped) {
  auto doomed = Object("doomed");
  auto sequence = Tweens::Sequence();
  sequence->Append(tweening::TweenPosition(tweening::TransformOf(doomed), {1, 0, 0}, 0.5));
  sequence->Append(Tracked(1, 0.5));
  Frames(10);
  engine_->Destroy(*doomed);
  doomed.reset();  // the object itself is freed: its tween holds it only weakly
  // With the first 10 frames this makes the full second. The second part, placed from 0.5 to 1 s,
  // must still reach its end although the first lost its target at frame 10.
  Frames(50);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(Count("complete"), 1);
}

// The colour shortcut of any kind with a colour getter and setter.
struct Lamp : engine::Object {
  engine::Color shade{0, 0, 0, 1};
  engine::Color Shade() const { return shade; }
  void SetShade(engine::Color c) { shade = c; }
};

TEST_F(TargetsTest, AnyColourGetterAndSetterPairGetsTheColourShortcuts) {
  auto lamp = std::make_shared<Lamp>();
  // The getter and setter are passed as member pointers, so a kind needs no interface of its own
  // for this; the lamp is also the target to kill by.
  tweening::TweenColorOf(lamp, &Lamp::Shade, &Lamp::SetShade, {1, 0.5f, 0, 1}, 1);
  // Both tweens write the alpha. The one-second delay starts this one when the colour tween has
  // ended with alpha 1, so the last write is 0.25; the 120 frames cover delay and tween.
  tweening::TweenAlphaOf(lamp, &Lamp::Shade, &Lamp::SetShade, 0.25f, 1)->SetDelay(1);
  Frames(120);
  EXPECT_EQ(lamp->shade, (engine::Color{1, 0.5f, 0, 0.25f}));
  tweening::TweenColorOf(lamp, &Lamp::Shade, &Lamp::SetShade, {0, 0, 0, 0}, 1);
  // Counts only the tween just made, as the two finished ones are no longer alive.
  EXPECT_EQ(Tweens::Kill(lamp.get()), 1);
}

}  // namespace
}  // namespace tween_test
