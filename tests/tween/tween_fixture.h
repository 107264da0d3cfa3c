#pragma once
// An engine on the virtual clock at 60 frames a second, and the tweening
// library reset around each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "tests/support/temp_engine.h"
#include "tween/tweens.h"

namespace tween_test {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    tweening::Tweens::Clear();
    engine_.Restart({.clock_mode = engine::ClockMode::Virtual, .target_fps = 60});
  }
  void TearDown() override {
    tweening::Tweens::Clear();
    engine_.Reset();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->Step();
  }

  // A float property with a journal of the tween's callbacks.
  std::shared_ptr<tweening::PropertyTween> Tracked(float end, double seconds) {
    auto tween = tweening::Tweens::To([this] { return value; }, [this](float v) { value = v; }, end,
                                      seconds);
    tween->SetEase({tweening::EaseKind::Linear, {}, {}});
    tween->on_start = [this] { journal.push_back("start"); };
    tween->on_update = [this] { journal.push_back("update"); };
    tween->on_loop_done = [this] { journal.push_back("loop"); };
    tween->on_complete = [this] { journal.push_back("complete"); };
    tween->on_kill = [this] { journal.push_back("kill"); };
    return tween;
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }

  testsupport::TempEngine engine_{std::nullopt};
  float value = 0;
  std::vector<std::string> journal;
};

}  // namespace tween_test
