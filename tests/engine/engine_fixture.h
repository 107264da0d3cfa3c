#pragma once
// A virtual-clock engine on a temporary folder, and a behaviour that records
// the moments it receives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "tests/support/temp_engine.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Behaviour {
 public:
  Recorder(std::string tag, Journal* journal) : tag_(std::move(tag)), journal_(journal) {}
  std::string throw_in;  // moment name that throws

 protected:
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnBeforeFirstFrame() override { Note("first"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }
  void OnQuit() override { Note("quit"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const std::string& moment) {
    journal_->push_back(tag_ + ":" + moment);
    if (moment == throw_in) throw std::runtime_error(tag_ + " failed in " + moment);
  }
  std::string tag_;
  Journal* journal_;
};

class EngineTest : public ::testing::Test {
 protected:
  // 0.1 s per frame keeps timing arithmetic readable.
  static engine::EngineOptions Timing() { return {.target_fps = 10, .fixed_delta = 0.05}; }
  // The options of engine_, for another engine on its folder.
  engine::EngineOptions Options() const {
    return testsupport::EngineOptionsIn(engine_.Folder(), Timing());
  }
  // Declared in this order so the engine (which records on quit) goes first.
  Journal journal_;
  testsupport::TempEngine engine_{Timing()};
};

}  // namespace enginetest
