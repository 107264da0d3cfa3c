#pragma once
// The runner's --stats: frame-time figures and what Lua cost, printed when
// the run ends.
//
// A frame's time is the real time the engine's Step took (its work, not the
// waiting between frames). The median and the 99th percentile are by nearest
// rank: the smallest time that at least half (99 %) of the frames took no
// longer than. Time in Lua is the time spent in calls into Lua
// (scripting/lua_usage.h) over the frames; memory is Lua's at the end of the
// last frame and the most it held at the end of any frame.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "scripting/lua_usage.h"

namespace app {

struct FrameTimes {
  size_t frames = 0;
  double median = 0, percentile_99 = 0, worst = 0;  // seconds; 0 without frames
};

FrameTimes SummarizeFrameTimes(std::vector<double> seconds);

// Samples every frame from its first; Report() once the run has quit.
class RunStats : public engine::Behaviour {
 public:
  // Two lines "stats: ...", each ending in a line feed.
  std::string Report() const;

 protected:
  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnQuit() override;

 private:
  void SampleLua();

  std::vector<double> step_seconds_;
  scripting::LuaUsage usage_;  // at the last sample
  size_t peak_memory_ = 0;
  bool counting_ = false;
};

}  // namespace app
