/*
 * Supplies tests with an engine whose data, resource and streaming folders all lie in one
 * temporary directory. ResetPlatformState stands apart from the fixture so tests without an engine
 * can call it too.
 */
#pragma once
// A virtual-clock engine in a temporary folder, with the process-wide platform
// state (Android side, device information, SDK stand-ins) reset around each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/android_bridge.h"
#include "platform/attribution_sdk.h"
#include "platform/local_notifications.h"
#include "platform/platform_interface.h"
#include "platform/wall_clock.h"
#include "tests/support/temp_dir.h"

namespace platformtest {

// Also runs when nothing is registered, so removing an absent class must be harmless. Clearing the
// instance makes the next Instance() build a new one.
inline void ResetPlatformState() {
  platform::AndroidBridge::UnregisterClass(std::string(Qorvex::Utils::AndroidUtilClassName));
  platform::AndroidBridge::UnregisterClass("com.tavik.PuzzleActivity");
  platform::AndroidBridge::UnregisterClass(std::string(Qorvex::Utils::PlayerClassName));
  Qorvex::PlatformInterface::SetInstance(nullptr);
  platform::AttributionSdk::ResetForTesting();
  platform::LocalNotifications::ResetForTesting();
  platform::WallClock::SetSourceForTesting(nullptr);
}

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() { ResetPlatformState(); }
  ~EngineFixture() override {
    // The engine goes first, so its objects are torn down while the platform state they may use is
    // still in place.
    engine_.reset();
    ResetPlatformState();
  }

  static engine::EngineOptions Options(const testsupport::TempDir& dir) {
    engine::EngineOptions o;
    o.persistent_data_folder = dir / "data";
    o.resource_root = dir / "resources";
    o.streaming_root = dir / "streaming";
    return o;
  }

  // Order matters: dir_ must be built before engine_, whose initialiser takes its paths from it.
  testsupport::TempDir dir_;
  engine::LogCapture log_;
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>(Options(dir_));
};

}  // namespace platformtest
