// Frames of idle behaviours allocate nothing once the engine has warmed up.
// This binary counts every allocation (tests/support/allocation_count.cpp).

#include "engine/preferences.h"
#include "engine/scene_object.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/allocation_count.h"

namespace {

struct Idle : engine::Behaviour {
  void OnFrame() override {}
};
struct Busy : engine::Behaviour {
  void OnFrame() override {}
  void OnLateFrame() override {}
  void OnPhysicsStep() override {}
};
struct Quiet : engine::Behaviour {};

using IdleFrameAllocationTest = enginetest::EngineTest;

TEST_F(IdleFrameAllocationTest, FramesOfIdleBehavioursAllocateNothing) {
  auto parent = engine_->CreateObject("parent");
  for (int i = 0; i < 100; ++i) {
    auto object = engine_->CreateObject("o" + std::to_string(i), i % 2 ? parent : nullptr);
    if (i % 3 == 0) object->AddComponent<Idle>();
    if (i % 3 == 1) object->AddComponent<Busy>();
    if (i % 3 == 2) object->AddComponent<Quiet>();
  }
  engine_->Prefs().SetString("key", "a value long enough to need the heap");
  for (int i = 0; i < 200; ++i) engine_->Step();  // first frames, a save, a collection

  const int64_t before = testsupport::AllocationCount();
  for (int i = 0; i < 300; ++i) engine_->Step();
  EXPECT_EQ(testsupport::AllocationCount() - before, 0) << "allocations in 300 idle frames";
}

}  // namespace
