// The frame-rate display, destroy-on-exit, the curve asset and IsNull.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/curve_evaluation.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "tests/support/temp_engine.h"
#include "ui/curve_asset.h"
#include "ui/destroy_on_exit.h"
#include "ui/engine_object_extention.h"
#include "ui/fps_display.h"

namespace {

using engine::Ref;
using engine::ui::Text;
using ui::FpsDisplay;

// Owns a virtual-clock engine at a chosen frame rate, so a test can say how much game time passes
// without waiting for it.
class EngineAt {
 public:
  explicit EngineAt(double fps) : engine({.target_fps = fps}) {}
  // Steps until the clock has reached `seconds`.
  void RunUntil(double seconds) {
    while (engine->Clock().frame_count == 0 || engine->Clock().time < seconds) engine->Step();
  }

  testsupport::TempEngine engine;
};

struct FpsCase {
  double fps;
  const char* text;
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case by its rate
// instead of dumping the struct's bytes.
void PrintTo(const FpsCase& c, std::ostream* os) {
  *os << c.fps << " fps";
}

class FpsDisplayRates : public ::testing::TestWithParam<FpsCase> {};

TEST_P(FpsDisplayRates, ShowTheRateAndTheLowestCappedAt60AfterTheWarmUp) {
  EngineAt e(GetParam().fps);
  auto object = e.engine->CreateObject("fps");
  auto text = object->AddComponent<Text>();
  text->SetText("unchanged");
  auto display = object->AddComponent<FpsDisplay>();
  // Stopping at 3.9 s and then at 4.1 s brackets the warm-up's end without depending on the exact
  // frame that crosses it.
  e.RunUntil(3.9);
  EXPECT_EQ(text->GetText(), "unchanged");  // warming up for 4 seconds of game time
  EXPECT_FALSE(display->Started());
  e.RunUntil(4.1);
  EXPECT_TRUE(display->Started());
  EXPECT_EQ(text->GetText(), GetParam().text);
  // Almost six more seconds at a steady rate must change neither number.
  e.RunUntil(10);
  EXPECT_EQ(text->GetText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Rates, FpsDisplayRates,
                         ::testing::Values(FpsCase{120, "Fps: 120, Lowest: 60"},
                                           FpsCase{60, "Fps: 60, Lowest: 60"},
                                           FpsCase{30, "Fps: 30, Lowest: 30"},
                                           FpsCase{24, "Fps: 24, Lowest: 24"}));

TEST(FpsDisplay, WithoutATextItFailsEveryFrameAfterTheWarmUp) {
  EngineAt e(10);
  auto display = e.engine->CreateObject("fps")->AddComponent<FpsDisplay>();
  engine::LogCapture log;
  // Counts the error lines that hold both fragments; each match adds 1 through the bool-to-int
  // conversion.
  auto errors = [&] {
    int n = 0;
    for (const auto& line : log.Errors())
      n += line.find("FpsDisplay") != std::string::npos &&
           line.find("has no UI text") != std::string::npos;
    return n;
  };
  int measuring_frames = 0;
  while (e.engine->Clock().time < 5) {
    // Read before the step, because the step that ends the warm-up does not report yet; errors
    // start with the step after it.
    const bool measuring = display->Started();
    const int before = errors();
    e.engine->Step();
    EXPECT_EQ(errors() - before, measuring ? 1 : 0) << "at " << e.engine->Clock().time << " s";
    measuring_frames += measuring;
  }
  // Keeps the loop from passing without having measured anything. At 10 fps, the second between 4
  // s and 5 s holds about ten frames, and 9 leaves room for the step that flips Started.
  EXPECT_GE(measuring_frames, 9);
  // The lowest rate is tracked even though every measuring frame ends in an error.
  EXPECT_EQ(display->LowestFps(), 10);
}

// An animated object whose first state carries DestroyOnExit.
class DestroyOnExitTest : public ::testing::Test {
 protected:
  // At 8 fps a frame lasts 0.125 s, which binary floating point holds exactly, so 0.5 s falls
  // precisely on the fifth frame (0, 0.125, 0.25, 0.375, 0.5).
  DestroyOnExitTest() : e_(8) {
    object_ = e_.engine->CreateObject("burst");
    animator_ = object_->AddComponent<engine::Animator>();
  }
  // Call it before the first Step, so that the state is entered on the frame at 0 s, which the
  // timings in the tests count from.
  void AddStates(float length) {
    animator_->AddState(0, {"Pop", length, 1, ""});
    animator_->AddStateBehaviour(0, "Pop", std::make_shared<ui::DestroyOnExit>());
  }
  EngineAt e_;
  Ref<engine::SceneObject> object_;
  Ref<engine::Animator> animator_;
};

// Sees whether its object is still there in the late moment of each frame.
class LateWatcher : public engine::Behaviour {
 public:
  // Read through the test's own Ref after the object has been destroyed.
  int late_frames = 0;

 protected:
  void OnLateFrame() override { ++late_frames; }
};

TEST_F(DestroyOnExitTest, ALengthZeroStateDestroysTheObjectWithinTheFrame) {
  AddStates(0);
  auto watcher = object_->AddComponent<LateWatcher>();
  e_.engine->Step();
  EXPECT_TRUE(object_->IsDestroyed());
  EXPECT_EQ(watcher->late_frames, 1);  // the frame ran to its end first
}

TEST_F(DestroyOnExitTest, DestructionFollowsTheStatesLengthNotItsExit) {
  AddStates(0.5f);  // entered at 0 s
  animator_->AddState(0, {"Other", 1, 1, ""});
  for (int i = 0; i < 4; ++i) e_.engine->Step();  // frames at 0 .. 0.375 s
  animator_->Play("Other");                       // left early: no effect on the timing
  e_.engine->Step();                              // 0.5 s
  EXPECT_TRUE(object_->IsDestroyed());
}

TEST_F(DestroyOnExitTest, StaysWhileTheStateIsShorterThanItsLength) {
  AddStates(0.5f);
  // The fourth frame is at 0.375 s, still short of 0.5 s. Together with the test above, this pins
  // the destruction to the fifth frame.
  for (int i = 0; i < 4; ++i) e_.engine->Step();
  EXPECT_FALSE(object_->IsDestroyed());
}

TEST(EngineObjectExtention, IsNullForNullAndDestroyedObjects) {
  EngineAt e(10);
  auto object = e.engine->CreateObject("thing");
  auto text = object->AddComponent<Text>();
  EXPECT_TRUE(ui::EngineObjectExtention::IsNull(nullptr));
  EXPECT_FALSE(ui::EngineObjectExtention::IsNull(object.get()));
  EXPECT_FALSE(ui::EngineObjectExtention::IsNull(text.get()));
  // Destroying the scene object takes its components along, so the text reports null too although
  // it was never passed to Destroy.
  e.engine->Destroy(*object);
  EXPECT_TRUE(ui::EngineObjectExtention::IsNull(object.get()));
  EXPECT_TRUE(ui::EngineObjectExtention::IsNull(text.get()));
}

TEST(CurveAsset, FromABundleCurveKeepsTheKeysAndTheName) {
  engine::BundleCurve bundled("fade", engine::Curve{{{0, 1, 0, 0}, {1, 0, 0, 0}}});
  auto asset = ui::CurveAsset::FromBundle(bundled);
  EXPECT_EQ(asset->Name(), "fade");
  EXPECT_EQ(asset->curve, bundled.Value());
  // Both keys have flat tangents, so the curve is symmetric and passes through 0.5 halfway between
  // 1 and 0.
  EXPECT_FLOAT_EQ(engine::Evaluate(asset->curve, 0.5f), 0.5f);
  EXPECT_EQ(asset->curve.postWrapMode, engine::CurveWrap::Clamp);
}

}  // namespace
