#pragma once
// Keeps the live window and the run together, in its late frame moment (so
// that what the user did is read by the next frame, as the input script's
// steps are): the window's events go to the current event system's input
// source (app/window_input.h), and the screen, painted as the snapshots are
// (app/snapshot_painter.h), is shown.
//
// Every frame is shown on the real-time clock, which paces the frames at the
// run's rate. On the virtual clock (--fast) frames come quicker than that,
// and a frame is shown only when a frame length of real time has passed
// since the last one shown.
//
// Closing the window asks the engine to quit; Closed() then holds.

#include <optional>

#include "app/live_window.h"
#include "app/window_input.h"
#include "engine/component.h"

namespace app {

class WindowRefresh : public engine::Behaviour {
 public:
  // The window must outlive the behaviour. A frame is shown when at least
  // `least_gap` real seconds have passed since the last one shown: 0 on the
  // real-time clock, the frame length on the virtual one.
  WindowRefresh(LiveWindow& window, double least_gap) : window_(window), least_gap_(least_gap) {}

  bool Closed() const { return closed_; }

 private:
  void OnLateFrame() override;

  LiveWindow& window_;
  double least_gap_;
  WindowInputQueue queue_;
  std::optional<double> last_shown_;  // real seconds since the engine's start
  bool closed_ = false;
};

}  // namespace app
