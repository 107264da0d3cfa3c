#pragma once
// Settings that Lua may change while the app runs, kept per engine.
//
// On the headless engine the frame loop paces itself by EngineOptions (its
// target_fps), and the app never goes to the background by itself: the frame
// rate and background settings are kept and read back, nothing more. The
// time scale scales the clock readings the game reads (scaled time and
// delta); the engine's own frame loop, physics steps and routines run on the
// unscaled clock.

#include <cmath>
#include <stdexcept>

namespace engine {

// Scaled time, exact under changes of scale: the scaled time since the last
// change is the unscaled time since then times the scale.
class TimeScale {
 public:
  double Scale() const { return scale_; }
  // `now` is the unscaled clock time. Throws std::invalid_argument for a
  // negative or non-finite scale.
  void SetScale(double scale, double now) {
    if (!std::isfinite(scale) || scale < 0)
      throw std::invalid_argument("the time scale must be a finite number of at least 0");
    base_scaled_ = ScaledTime(now);
    base_time_ = now;
    scale_ = scale;
  }
  double ScaledTime(double now) const { return base_scaled_ + (now - base_time_) * scale_; }

 private:
  double scale_ = 1;
  double base_scaled_ = 0;
  double base_time_ = 0;
};

struct AppSettings {
  int target_frame_rate = -1;  // -1: the platform's default rate
  bool run_in_background = false;
  TimeScale time_scale;
};

}  // namespace engine
