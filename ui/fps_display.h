#pragma once
// Writes the current and the lowest frame rate into the UI text on the same
// object, "Fps: 120, Lowest: 60", every frame once a warm-up of 4 seconds of
// game time from its start has passed. The rate is 1 over the engine clock's
// smoothed frame duration (engine/frame_timing.h), truncated; the lowest
// starts at 60, only ever goes down and is never reset. Without a UI text on
// its object it fails every frame after the warm-up, with an error in the log.

#include <cstdint>

#include "engine/component.h"
#include "engine/settings_fields.h"

namespace ui {

class FpsDisplay : public engine::Behaviour {
  M3_SCENE_SETTINGS(FpsDisplay)

 public:
  // Nothing to set: the warm-up is fixed, the lowest rate is state.
  template <class V>
  static void Settings(V&) {}

  static constexpr double kWarmUpSeconds = 4;

  bool Started() const { return _started; }
  int32_t LowestFps() const { return _lowestFps; }

 protected:
  void OnBeforeFirstFrame() override;
  void OnFrame() override;

 private:
  engine::Routine WarmUp();

  bool _started = false;
  int32_t _lowestFps = 60;
};

}  // namespace ui
