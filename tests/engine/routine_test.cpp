/*
 * Checks when routines resume and what ends them, on an engine whose clock moves 0.1 s with each
 * Step. A test puts an empty behaviour on an object and starts a coroutine on it, which runs up to
 * its first wait inside StartRoutine. Later calls to Step resume it once its wait is over.
 * Journals and counters, captured by reference, record how far each routine got.
 */
#include "engine/routine.h"

#include "engine/component.h"
#include "engine/scene_object.h"
#include "tests/engine/engine_fixture.h"

using engine::Engine;
using engine::Routine;
using engine::WaitFrame;
using engine::WaitSeconds;
using engine::WaitUntil;
using enginetest::Journal;

namespace {

struct Host : engine::Behaviour {};

// The coroutine frame keeps the journal as a reference, so the journal must live as long as the
// routine can still be resumed.
Routine Script(Journal& j) {
  j.push_back("step0");
  co_await WaitFrame{};
  j.push_back("step1@" + std::to_string(Engine::Current().Clock().frame_count));
  co_await WaitSeconds{
      0.25};  // from frame 2 (0.1 s): resumes in the first frame at 0.35 s or later
  j.push_back("step2@" + std::to_string(Engine::Current().Clock().frame_count));
}

using RoutineTest = enginetest::EngineTest;

TEST_F(RoutineTest, FirstStepRunsAtOnceAndWaitsResumeInTheFirstFrameAfter) {
  auto host = engine_->CreateObject("h")->AddComponent<Host>();
  engine_->Step();  // frame 1, time 0.0
  host->StartRoutine(Script(journal_));
  EXPECT_EQ(journal_, Journal{"step0"});
  engine_->Step();  // frame 2, time 0.1: the frame wait ends, the 0.25 s wait starts
  EXPECT_EQ(journal_, (Journal{"step0", "step1@2"}));
  engine_->Step();  // 0.2
  engine_->Step();  // 0.3: < 0.35
  EXPECT_EQ(journal_.size(), 2u);
  engine_->Step();  // 0.4 >= 0.35
  EXPECT_EQ(journal_, (Journal{"step0", "step1@2", "step2@5"}));
  EXPECT_EQ(host->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrameButNotTheStartingOne) {
  auto host = engine_->CreateObject("h")->AddComponent<Host>();
  bool flag = true;
  int resumed_at = -1;
  // A coroutine lambda's captures stay in the lambda object and are not copied into the coroutine
  // frame. The lambda therefore needs a named variable that lives through the steps; calling a
  // temporary would leave the routine with dangling captures.
  auto routine = [&]() -> Routine {
    co_await WaitUntil{[&] { return flag; }};
    resumed_at = static_cast<int>(Engine::Current().Clock().frame_count);
  };
  host->StartRoutine(routine());
  EXPECT_EQ(resumed_at, -1);  // the condition already holds, but never in the starting frame
  engine_->Step();
  EXPECT_EQ(resumed_at, 1);
}

TEST_F(RoutineTest, RoutinesEndWhenTheObjectIsDeactivatedOrDestroyed) {
  for (bool destroy : {false, true}) {
    auto object = engine_->CreateObject("h");
    auto host = object->AddComponent<Host>();
    int steps = 0;
    auto routine = [&]() -> Routine {
      for (;;) {
        ++steps;
        co_await WaitFrame{};
      }
    };
    host->StartRoutine(routine());
    engine_->Step();
    // One step ran inside StartRoutine and one in the frame after it.
    EXPECT_EQ(steps, 2);
    if (destroy)
      engine_->Destroy(*object);
    else
      object->SetActive(false);
    engine_->Step();
    // Activating again shows that the routine has ended and was not just paused. In the destroy
    // pass this call reaches an object already destroyed, and must not bring the routine back
    // either.
    object->SetActive(true);
    engine_->Step();
    EXPECT_EQ(steps, 2) << (destroy ? "destroyed" : "deactivated");
    EXPECT_EQ(host->RunningRoutineCount(), 0u);
  }
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectEndsSafely) {
  auto object = engine_->CreateObject("h");
  auto host = object->AddComponent<Host>();
  int after = 0;
  auto routine = [&]() -> Routine {
    co_await WaitFrame{};
    // The routine is still running while its host is destroyed, so it carries on to the next
    // co_await and must not be resumed from there.
    Engine::Current().Destroy(*object);
    co_await WaitFrame{};
    ++after;
  };
  host->StartRoutine(routine());
  // The first step runs the destruction; the second would raise the counter if the routine were
  // still scheduled.
  engine_->Step();
  engine_->Step();
  EXPECT_TRUE(object->IsDestroyed());
  EXPECT_EQ(after, 0);
}

TEST_F(RoutineTest, ErrorInARoutineIsLoggedAndEndsOnlyThatRoutine) {
  engine::LogCapture log;
  auto host = engine_->CreateObject("h")->AddComponent<Host>();
  int other = 0;
  auto failing = []() -> Routine {
    co_await WaitFrame{};
    throw std::runtime_error("routine broke");
  };
  auto counting = [&]() -> Routine {
    for (;;) {
      co_await WaitFrame{};
      ++other;
    }
  };
  host->StartRoutine(failing());
  host->StartRoutine(counting());
  engine_->Step();
  engine_->Step();
  // A count of 2 means the second routine also ran in the frame in which the first one threw.
  EXPECT_EQ(other, 2);
  EXPECT_TRUE(log.Contains("routine broke"));
  EXPECT_EQ(host->RunningRoutineCount(), 1u);
}

TEST_F(RoutineTest, StartingOnAnInactiveBehaviourIsRefused) {
  auto object = engine_->CreateObject("h");
  auto host = object->AddComponent<Host>();
  object->SetActive(false);
  // The lone co_return is what makes this lambda a coroutine. Its body cannot throw, so the error
  // has to come from the start itself.
  auto routine = []() -> Routine { co_return; };
  EXPECT_THROW(host->StartRoutine(routine()), std::logic_error);
}

}  // namespace
