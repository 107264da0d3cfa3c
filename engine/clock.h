#pragma once
#include <cstdint>

namespace engine {

enum class ClockMode {
  RealTime,  // frames paced to a target frame rate; deltas measured
  Virtual,   // each frame advances the clock by a fixed delta, no waiting
};

struct ClockReading {
  double time = 0;            // seconds at the start of the current frame
  double delta = 0;           // seconds since the previous frame, capped
  double smooth_delta = 0;    // smoothed delta, see engine/frame_timing.h
  double fixed_delta = 0.02;  // physics step length
  uint64_t frame_count = 0;   // frames started so far
};

}  // namespace engine
