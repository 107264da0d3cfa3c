// The animator on the virtual clock: which state behaviour hears what, in
// which frame, with which state information. The clock runs at 8 frames per
// second, so every time below is exact in binary.

#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "tests/support/temp_engine.h"

namespace {

using engine::AnimationStateInfo;
using engine::Animator;
using engine::AnimatorStateSettings;
using engine::Ref;
using engine::StateNameHash;

using Journal = std::vector<std::string>;

// Notes "<frame> <moment> <tag> n=<normalized time> L<layer>".
class JournalBehaviour : public engine::StateBehaviour {
 public:
  // The journal is borrowed and has to outlive each call that notes something. Sharing one between
  // behaviours puts their calls into a single order across states and layers.
  JournalBehaviour(std::string tag, Journal* journal) : tag_(std::move(tag)), journal_(journal) {}
  // Runs after the entry has been noted, so the line is there even when the hook destroys the
  // animator.
  std::function<void(Animator&)> on_enter;

  void OnStateEnter(Animator& a, const AnimationStateInfo& s, int layer) override {
    Note(a, "enter", s, layer);
    if (on_enter) on_enter(a);
  }
  void OnStateUpdate(Animator& a, const AnimationStateInfo& s, int layer) override {
    Note(a, "update", s, layer);
  }
  void OnStateExit(Animator& a, const AnimationStateInfo& s, int layer) override {
    Note(a, "exit", s, layer);
  }

  // A copy of the information from the latest call, for checking fields the journal text leaves
  // out, such as speed, length and hash.
  AnimationStateInfo last;

 private:
  void Note(Animator& a, const char* moment, const AnimationStateInfo& s, int layer) {
    last = s;
    char line[96];
    // The %g format drops trailing zeros, so 0.5 prints as "0.5" and 0 as "0". A line longer than
    // 95 characters would be cut.
    std::snprintf(line, sizeof line, "%llu %s %s n=%g L%d",
                  static_cast<unsigned long long>(a.Owner().OwningEngine().Clock().frame_count),
                  moment, tag_.c_str(), s.normalizedTime, layer);
    journal_->push_back(line);
  }
  std::string tag_;
  Journal* journal_;
};

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    object_ = engine_->CreateObject("animated");
    animator_ = object_->AddComponent<Animator>();
  }
  std::shared_ptr<JournalBehaviour> Watch(int layer, const std::string& state) {
    auto b = std::make_shared<JournalBehaviour>(state, &journal_);
    animator_->AddStateBehaviour(layer, state, b);
    return b;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step();
  }

  testsupport::TempEngine engine_{{.target_fps = 8}};
  Ref<engine::SceneObject> object_;
  Ref<Animator> animator_;
  Journal journal_;
};

TEST_F(AnimatorTest, DefaultStateEntersInTheFirstFrameAndAdvancesOnTheClock) {
  // The values are name, length in seconds, speed, and the state to go to at the end. At 0.125 s a
  // frame this state gains 0.25 of its length each time.
  animator_->AddState(0, {"Intro", 0.5f, 1, "Idle"});
  animator_->AddState(0, {"Idle", 1, 1, ""});
  Watch(0, "Intro");
  Watch(0, "Idle");
  // Frame 1 only enters the state, at time zero. The frame that reaches the end reports an exit
  // instead of an update, and the next state starts at 0.
  Frames(7);
  // 0.125 s a frame: the half-second intro has played through four frames
  // after its entry, and its exit and the next state's entry share a frame.
  EXPECT_EQ(journal_,
            (Journal{"1 enter Intro n=0 L0", "2 update Intro n=0.25 L0", "3 update Intro n=0.5 L0",
                     "4 update Intro n=0.75 L0", "5 exit Intro n=1 L0", "5 enter Idle n=0 L0",
                     "6 update Idle n=0.125 L0", "7 update Idle n=0.25 L0"}));
}

TEST_F(AnimatorTest, AStateWithoutNextKeepsPlayingPastItsEnd) {
  animator_->AddState(0, {"Loop", 0.25f, 1, ""});
  auto loop = Watch(0, "Loop");
  Frames(5);
  EXPECT_FLOAT_EQ(loop->last.normalizedTime, 2);  // four frames of 0.125 s: two plays
  // Normalized time is not wrapped at the end of a play: its whole part counts the plays
  // completed.
  EXPECT_EQ(journal_.back(), "5 update Loop n=2 L0");
}

TEST_F(AnimatorTest, SpeedScalesTheStatesTime) {
  animator_->AddState(0, {"Fast", 1, 2, "Slow"});
  animator_->AddState(0, {"Slow", 1, 0.5f, ""});
  Watch(0, "Fast");
  auto slow = Watch(0, "Slow");
  Frames(7);
  // Fast: 0.25 a frame, through after four; Slow: 0.0625 a frame.
  EXPECT_EQ(journal_[4], "5 exit Fast n=1 L0");
  // Slow is entered in frame 5 and advances in frames 6 and 7, which gives 2 * 0.0625 = 0.125.
  EXPECT_EQ(journal_.back(), "7 update Slow n=0.125 L0");
  // Speed and length come back as they were set: the length stays 1 even though a play at half
  // speed takes two seconds.
  EXPECT_FLOAT_EQ(slow->last.speed, 0.5f);
  EXPECT_FLOAT_EQ(slow->last.length, 1);
}

TEST_F(AnimatorTest, PlaySwitchesInTheNextFrameMomentAtTheAskedTime) {
  animator_->AddState(0, {"Idle", 1, 1, ""});
  animator_->AddState(0, {"Jump", 2, 1, ""});
  Watch(0, "Idle");
  Watch(0, "Jump");
  Frames(2);
  // The start is a share of the length, so 0.25 of Jump's two seconds is 0.5 s in. The following
  // frame adds 0.125 / 2 = 0.0625, which gives the 0.3125 below.
  animator_->Play("Jump", 0, 0.25f);
  EXPECT_EQ(animator_->CurrentStateName(0), "Idle");  // not before the frame moment
  Frames(2);
  // Asking for the state already playing is not ignored. Without a time it starts at 0, and the
  // exit still reports the 0.3125 reached before.
  animator_->Play("Jump");  // again: left and entered anew
  Frames(1);
  EXPECT_EQ(journal_,
            (Journal{"1 enter Idle n=0 L0", "2 update Idle n=0.125 L0", "3 exit Idle n=0.125 L0",
                     "3 enter Jump n=0.25 L0", "4 update Jump n=0.3125 L0",
                     "5 exit Jump n=0.3125 L0", "5 enter Jump n=0 L0"}));
  EXPECT_EQ(animator_->CurrentStateName(0), "Jump");
}

TEST_F(AnimatorTest, LayersPlayTheirOwnStatesAndTellTheirIndex) {
  const int upper = animator_->AddLayer("Upper");
  // Layer 0 exists from the start, so the first added layer gets index 1.
  ASSERT_EQ(upper, 1);
  animator_->AddState(0, {"Walk", 1, 1, ""});
  animator_->AddState(upper, {"Wave", 0.5f, 1, ""});
  animator_->AddState(upper, {"Walk", 1, 1, ""});  // a name may repeat on another layer
  Watch(0, "Walk");
  Watch(upper, "Wave");
  auto upper_walk = Watch(upper, "Walk");
  Frames(1);
  animator_->Play("Walk", upper);
  Frames(1);
  // Within a frame, layer 0 finishes before layer 1 begins. The Play on the upper layer leaves the
  // Walk on layer 0 running.
  EXPECT_EQ(journal_,
            (Journal{"1 enter Walk n=0 L0", "1 enter Wave n=0 L1", "2 update Walk n=0.125 L0",
                     "2 exit Wave n=0 L1", "2 enter Walk n=0 L1"}));
  // -1 picks the first layer with the state.
  animator_->Play("Walk", -1, 0.5f);
  Frames(1);
  EXPECT_EQ(journal_[5], "3 exit Walk n=0.125 L0");  // a switching frame does not advance
  EXPECT_EQ(journal_[6], "3 enter Walk n=0.5 L0");
  // Both layers have a Walk, but just the one on layer 0 was restarted; this one advances as
  // usual.
  EXPECT_EQ(journal_[7], "3 update Walk n=0.125 L1");
}

TEST_F(AnimatorTest, StateInformationNamesTheStateByHash) {
  animator_->AddState(0, {"Base.Idle", 1, 1, ""});
  auto idle = Watch(0, "Base.Idle");
  Frames(1);
  EXPECT_EQ(idle->last.nameHash, StateNameHash("Base.Idle"));
  EXPECT_TRUE(idle->last.IsName("Base.Idle"));
  // The whole name has to match, so the part after the dot is not enough.
  EXPECT_FALSE(idle->last.IsName("Idle"));
  EXPECT_NE(StateNameHash("a"), StateNameHash("b"));
  // With no characters to mix in, the hash keeps its starting value. That exceeds the int32_t
  // range, so the cast turns it into -2128831035.
  EXPECT_EQ(StateNameHash(""), static_cast<int32_t>(2166136261u));  // FNV-1a's offset basis
  // A fatal check, because the next line dereferences the optional.
  ASSERT_TRUE(animator_->CurrentStateInfo(0).has_value());
  EXPECT_EQ(animator_->CurrentStateInfo(0)->nameHash, idle->last.nameHash);
}

TEST_F(AnimatorTest, AZeroLengthStateIsPlayedThroughAtOnce) {
  animator_->AddState(0, {"Flash", 0, 1, "Idle"});
  animator_->AddState(0, {"Idle", 1, 1, ""});
  Watch(0, "Flash");
  Frames(2);
  // Entry already reports 1, as there is no length to divide by. The state still lasts until the
  // next frame, and the entry of Idle leaves no line because nobody watches it.
  EXPECT_EQ(journal_, (Journal{"1 enter Flash n=1 L0", "2 exit Flash n=1 L0"}));
}

TEST_F(AnimatorTest, BadRequestsAreClearErrors) {
  animator_->AddState(0, {"Idle", 1, 1, ""});
  EXPECT_THROW(animator_->Play("Missing"), std::invalid_argument);
  EXPECT_THROW(animator_->Play("Idle", 3), std::invalid_argument);
  // Within one layer a name can be used once, unlike across layers.
  EXPECT_THROW(animator_->AddState(0, {"Idle", 1, 1, ""}), std::invalid_argument);
  EXPECT_THROW(animator_->AddState(0, {"Neg", -1, 1, ""}), std::invalid_argument);
  EXPECT_THROW(animator_->AddState(0, {"Inf", 1, std::numeric_limits<float>::infinity(), ""}),
               std::invalid_argument);
  // A state cannot create its layer; AddLayer has to come first.
  EXPECT_THROW(animator_->AddState(7, {"X", 1, 1, ""}), std::invalid_argument);
  EXPECT_THROW(animator_->AddStateBehaviour(0, "Idle", nullptr), std::invalid_argument);
  EXPECT_THROW(
      animator_->AddStateBehaviour(0, "Nope", std::make_shared<JournalBehaviour>("x", &journal_)),
      std::invalid_argument);
  // No frame has run, so no state has been entered yet, and the refused calls have not started one
  // either.
  EXPECT_FALSE(animator_->CurrentStateInfo(0).has_value());
}

TEST_F(AnimatorTest, FailuresAreLoggedAndTheRestGoesOn) {
  struct Throwing : engine::StateBehaviour {
    void OnStateEnter(Animator&, const AnimationStateInfo&, int) override {
      throw std::runtime_error("enter failed");
    }
  };
  const int upper = animator_->AddLayer("Upper");
  animator_->AddState(0, {"Idle", 0.25f, 1, "Missing"});
  animator_->AddState(upper, {"Wave", 1, 1, ""});
  // Added before the journal's watcher, so the exception comes first and the entry noted below
  // proves that later behaviours are still called.
  animator_->AddStateBehaviour(0, "Idle", std::make_shared<Throwing>());
  Watch(0, "Idle");
  Watch(upper, "Wave");
  engine::LogCapture log;
  Frames(4);
  EXPECT_TRUE(log.Contains("enter failed"));
  // The next state is missing: each frame past the end says so, and the
  // other layer keeps playing.
  int missing = 0;
  // Each matching message adds one. Idle gains 0.5 a frame and reaches its end in frame 3, so
  // frames 3 and 4 each report the missing state.
  for (const auto& e : log.Errors()) missing += e.find("no state \"Missing\"") != std::string::npos;
  EXPECT_EQ(missing, 2);
  // After frame 2 Idle has neither an update nor an exit: with no state to go to, it is never
  // left.
  EXPECT_EQ(journal_, (Journal{"1 enter Idle n=0 L0", "1 enter Wave n=0 L1",
                               "2 update Idle n=0.5 L0", "2 update Wave n=0.125 L1",
                               "3 update Wave n=0.25 L1", "4 update Wave n=0.375 L1"}));
}

TEST_F(AnimatorTest, ABehaviourDestroyingTheAnimatorEndsItsFrame) {
  const int upper = animator_->AddLayer("Upper");
  animator_->AddState(0, {"Die", 1, 1, ""});
  animator_->AddState(upper, {"Wave", 1, 1, ""});
  auto die = Watch(0, "Die");
  // A second watcher on the same state. Had it been called after the first one destroyed the
  // object, the journal would hold the same line twice.
  auto second = Watch(0, "Die");
  Watch(upper, "Wave");
  // Destroys the owning object from inside the callback, while the animator is still going through
  // its behaviours and layers.
  die->on_enter = [this](Animator& a) { engine_->Destroy(a.Owner()); };
  Frames(2);
  EXPECT_TRUE(object_->IsDestroyed());
  // One line in all: the second watcher, the upper layer and the whole of frame 2 stay silent, and
  // no exit is noted.
  EXPECT_EQ(journal_, (Journal{"1 enter Die n=0 L0"}));
}

}  // namespace

namespace {

TEST_F(AnimatorTest, TheAnimatorsSpeedScalesEveryLayerAndZeroHoldsIt) {
  animator_->AddState(0, {"Idle", 1, 2, ""});
  const int upper = animator_->AddLayer("Upper");
  animator_->AddState(upper, {"Wave", 1, 1, ""});
  // The entering frame adds no time, so the two frames after SetSpeed account for all progress
  // checked below.
  Frames(1);
  animator_->SetSpeed(0.5f);
  Frames(2);
  // The two speeds multiply: 2 * 0.5 = 1 here, so two frames add 0.25. On the upper layer 1 * 0.5
  // gives half of that, 0.125.
  EXPECT_FLOAT_EQ(animator_->CurrentStateInfo(0)->normalizedTime, 0.25f);
  EXPECT_FLOAT_EQ(animator_->CurrentStateInfo(upper)->normalizedTime, 0.125f);
  animator_->SetSpeed(0);
  Frames(3);
  // At speed zero the three further frames leave the time where it was.
  EXPECT_FLOAT_EQ(animator_->CurrentStateInfo(0)->normalizedTime, 0.25f);
  EXPECT_THROW(animator_->SetSpeed(std::numeric_limits<float>::infinity()), std::invalid_argument);
}

TEST(AnimatorParametersTest, ANameKeepsItsKindAndUnsetNamesReadAsZero) {
  engine::AnimatorParameters p;
  p.SetFloat("speed", 1.5f);
  p.SetInteger("lives", 3);
  p.SetBool("grounded", true);
  p.SetTrigger("jump");
  EXPECT_FLOAT_EQ(p.GetFloat("speed"), 1.5f);
  EXPECT_EQ(p.GetInteger("lives"), 3);
  EXPECT_TRUE(p.GetBool("grounded"));
  EXPECT_TRUE(p.GetTrigger("jump"));
  p.ResetTrigger("jump");
  EXPECT_FALSE(p.GetTrigger("jump"));
  EXPECT_EQ(p.GetFloat("never"), 0);
  EXPECT_FALSE(p.GetBool("never"));
  // The first setter fixes a name's kind, and a setter or getter of another kind then throws. The
  // refused call changes nothing, so "lives" still reads 3 below.
  EXPECT_THROW(p.SetBool("lives", true), std::invalid_argument);
  EXPECT_THROW(p.GetFloat("lives"), std::invalid_argument);
  EXPECT_THROW(p.SetTrigger("speed"), std::invalid_argument);
  EXPECT_EQ(p.GetInteger("lives"), 3);
  // Reading "never" did not create a parameter, and resetting "jump" did not remove one.
  EXPECT_EQ(p.Count(), 4u);
}

}  // namespace
