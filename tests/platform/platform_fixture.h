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
#include "tests/support/temp_engine.h"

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
    engine_.Reset();
    ResetPlatformState();
  }

  engine::LogCapture log_;
  testsupport::TempEngine engine_;
};

}  // namespace platformtest
