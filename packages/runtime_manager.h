#pragma once
// The audio stand-in's class-wide entry point: one-shots, instances, buses,
// banks and the listener count. Paths that are not "event:/..." or
// "bus:/..." are errors here (the studio system's members answer NotFound).
//
// A one-shot has nothing to play on the desktop and no instance to keep: it
// ends at once and is counted (OneShotCount).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/math.h"
#include "packages/audio_bus.h"
#include "packages/event_instance.h"
#include "packages/studio_system.h"

namespace packages {

class RuntimeManager {
 public:
  RuntimeManager() = delete;

  static void PlayOneShot(const std::string& path, std::optional<engine::Vector3> position);
  static std::shared_ptr<EventInstance> CreateInstance(const std::string& path);
  static std::shared_ptr<StudioSystem> System() { return StudioSystem::Instance(); }
  static std::shared_ptr<AudioBus> GetBus(const std::string& path);

  static void LoadBank(const std::string& name);
  static void UnloadBank(const std::string& name);
  static bool HasBankLoaded(const std::string& name);

  // Listeners enabled and active now.
  static int ListenerCount();
  static void ListenerEnabled();
  static void ListenerDisabled();
  static int64_t OneShotCount();

  // Back to no buses, instances, banks, one-shots or listeners (tests).
  static void Reset();
};

}  // namespace packages
