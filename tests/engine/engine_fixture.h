#pragma once
// A virtual-clock engine in a temporary folder, and a behaviour that records
// the moments it receives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "tests/support/temp_dir.h"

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
  engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.persistent_data_folder = dir_ / "data";
    o.resource_root = dir_ / "resources";
    o.streaming_root = dir_ / "streaming";
    o.target_fps = 10;  // 0.1 s per frame keeps timing arithmetic readable
    o.fixed_delta = 0.05;
    return o;
  }
  // Declared in this order so the engine (which records on quit) goes first.
  testsupport::TempDir dir_;
  Journal journal_;
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>(Options());
};

}  // namespace enginetest
