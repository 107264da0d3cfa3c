/*
 * Times the phases of a start against one process-wide state and sends each phase out as it is
 * reached. SetKeyPoint stores the seconds since the previous point, then looks up the id, builds
 * the JSON text and hands it to the channel manager. GenerateLog later turns the stored pairs into
 * text. The readers also go through Started, so whichever call comes first sets the clock's
 * starting point.
 */
#include "boot/loading_progress.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/channel_manager.h"

namespace boot {
namespace {

struct State {
  bool clock_started = false;
  float last_time = 0;
  std::vector<std::pair<std::string, float>> logs;
};

State& TheState() {
  static State state;
  return state;
}

// Engine time as the engine's 32-bit clock gives it: the start of the frame.
float EngineTime() {
  return static_cast<float>(engine::Engine::Current().Clock().time);
}

// The clock starts when the class is first used.
State& Started() {
  State& state = TheState();
  if (!state.clock_started) {
    state.last_time = EngineTime();
    state.clock_started = true;
  }
  return state;
}

}  // namespace

void LoadingProgress::SetKeyPoint(const std::string& name) {
  engine::Log::Line("LoadingProgress.SetKeyPoint: " + name);
  // On first use last_time becomes the current frame's time, so that point records 0 seconds.
  // Later points at 2.0 and 3.5 record 1.5 for the second.
  State& state = Started();
  const float now = EngineTime();
  state.logs.emplace_back(name, now - state.last_time);
  state.last_time = now;

  const int32_t id = IdOf(name);
  if (id < 0) throw std::invalid_argument("LoadingProgress: unknown key point \"" + name + "\"");
  auto channels = platform::ChannelManager::Instance();
  if (!channels) throw std::runtime_error("LoadingProgress: there is no \"Channel Manager\"");
  const bool on_local_network =
      engine::Engine::Current().NetworkReachability() == engine::Reachability::LocalAreaNetwork;
  channels->UploadLog(std::string(kUploadLabel), Record(name, id, on_local_network));
}

std::string LoadingProgress::GenerateLog() {
  std::string text;
  for (const auto& [name, seconds] : Started().logs)
    text += name + "@" + FormatSeconds(seconds) + "\n";
  return text;
}

const std::vector<std::pair<std::string, float>>& LoadingProgress::logs() {
  // This is the live vector: a later SetKeyPoint can reallocate it and invalidate iterators held
  // by the caller.
  return Started().logs;
}

float LoadingProgress::lastTime() {
  return Started().last_time;
}

int32_t LoadingProgress::IdOf(std::string_view name) {
  for (const auto& [key, id] : KeyPointToId)
    if (key == name) return id;
  return -1;
}

std::string LoadingProgress::Record(std::string_view name, int32_t id, bool on_local_network) {
  // ordered_json writes members in insertion order, so the assignments below fix their order in
  // the text.
  nlohmann::ordered_json record;
  record["initid"] = id;
  record["initname"] = std::string(name);
  record["network"] = on_local_network ? "wifi" : "4g";
  return record.dump();
}

std::string LoadingProgress::FormatSeconds(float seconds) {
  char buffer[32];
  // %G rounds to seven digits: 0.5 gives "0.5" and 12345678 gives "1.234568E+07", well within the
  // buffer.
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(seconds));
  return buffer;
}

void LoadingProgress::ResetForTesting() {
  TheState() = State{};
}

}  // namespace boot
