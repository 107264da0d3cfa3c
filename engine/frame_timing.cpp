/*
 * Seeds the average with the first delta, avoiding a slow climb from zero.
 */
#include "engine/frame_timing.h"

namespace engine {

double FrameDurationSmoother::Add(double delta) {
  if (!started_) {
    value_ = delta;
    started_ = true;
  } else {
    value_ += (delta - value_) * kWeight;
  }
  return value_;
}

}  // namespace engine
