/*
 * Collects the duration of each engine step and Lua's usage during a run, then turns them into
 * report text. The frame callback stores the step that ended before it, so the quit callback adds
 * the final one, and both refresh the Lua sample. Counting has to be switched on before the first
 * frame: until counting_ is set, samples are skipped and the report says that no Lua ran.
 */
#include "app/run_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "host/lua_manager.h"

namespace app {
namespace {

// The value at or below which `share` of the sorted values lie (nearest rank).
double NearestRank(const std::vector<double>& sorted, double share) {
  // For 10 values a share of 0.5 gives rank 5, so index 4; 0.99 gives 9.9, rounded up to rank 10,
  // the last index.
  const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
  // Ranks count from 1, so a rank of 0 would wrap the unsigned index. The vector must not be
  // empty.
  return sorted[std::max<size_t>(rank, 1) - 1];
}

std::string Milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f ms", seconds * 1000);
  return text;
}

std::string KiB(size_t bytes) {
  // Adding half a unit first rounds to the nearest: 1535 bytes give 1 KiB, 1536 give 2.
  return std::to_string((bytes + 512) / 1024) + " KiB";
}

scripting::LuaEnvironment* Environment() {
  auto manager = host::LuaManager::Instance();
  return manager ? manager->LuaEnvironment() : nullptr;
}

}  // namespace

FrameTimes SummarizeFrameTimes(std::vector<double> seconds) {
  FrameTimes out;
  out.frames = seconds.size();
  if (seconds.empty()) return out;
  // Sorts the function's own copy, so the caller's times stay in frame order.
  std::sort(seconds.begin(), seconds.end());
  out.median = NearestRank(seconds, 0.5);
  out.percentile_99 = NearestRank(seconds, 0.99);
  out.worst = seconds.back();
  return out;
}

void RunStats::OnBeforeFirstFrame() {
  if (auto* env = Environment()) {
    scripting::StartLuaUsageCount(*env);
    counting_ = true;
  }
}

void RunStats::SampleLua() {
  if (!counting_) return;
  if (auto* env = Environment()) {
    usage_ = scripting::ReadLuaUsage(*env);
    peak_memory_ = std::max(peak_memory_, usage_.memory_bytes);
  }
}

void RunStats::OnFrame() {
  const engine::Engine& engine = Owner().OwningEngine();
  // The step before this one has ended; this one is measured next frame.
  if (engine.Clock().frame_count > 1) step_seconds_.push_back(engine.LastStepSeconds());
  SampleLua();
}

void RunStats::OnQuit() {
  if (Owner().OwningEngine().Clock().frame_count > 0)
    step_seconds_.push_back(Owner().OwningEngine().LastStepSeconds());
  SampleLua();
}

std::string RunStats::Report() const {
  const FrameTimes times = SummarizeFrameTimes(step_seconds_);
  double total = 0;
  for (double s : step_seconds_) total += s;
  std::string out = "stats: " + std::to_string(times.frames) + " frames; frame time median " +
                    Milliseconds(times.median) + ", 99th percentile " +
                    Milliseconds(times.percentile_99) + ", worst " + Milliseconds(times.worst) +
                    "\n";
  if (!counting_) return out + "stats: no Lua ran\n";
  // At least 1, so a run without frames does not divide by zero.
  const double frames = static_cast<double>(std::max<size_t>(times.frames, 1));
  const double share = total > 0 ? 100 * usage_.seconds_in_lua / total : 0;
  char percent[16];
  // Lua time above the summed step time still prints as 100%.
  std::snprintf(percent, sizeof percent, "%.0f%%", std::min(share, 100.0));
  out += "stats: Lua " + Milliseconds(usage_.seconds_in_lua / frames) + " a frame (" + percent +
         " of the frame time); Lua memory " + KiB(usage_.memory_bytes) + " at the end, " +
         KiB(peak_memory_) + " at most; " + std::to_string(usage_.collections) + " collection" +
         (usage_.collections == 1 ? "" : "s") + "\n";
  return out;
}

}  // namespace app
