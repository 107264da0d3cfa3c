#pragma once
// The audio stand-in's system: its buses, the event instances it keeps and
// the banks loaded. Banks hold no content on the desktop, so any well-formed
// event path ("event:/" and a name) names an event, loaded bank or not.
//
// It keeps every instance until the instance is released and has stopped;
// Update (and each new instance) lets go of those.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "packages/audio_bus.h"
#include "packages/event_instance.h"

namespace packages {

class EventDescription;

class StudioSystem {
 public:
  static const std::shared_ptr<StudioSystem>& Instance();

  // "event:/" followed by a path with no empty part.
  static bool IsEventPath(std::string_view path);

  // Cross to Lua as two results: the code, then the object or nil.
  std::tuple<AudioResult, std::shared_ptr<AudioBus>> GetBus(const std::string& path);
  std::tuple<AudioResult, std::shared_ptr<EventDescription>> GetEvent(const std::string& path);
  AudioResult Update();

  // A new stopped instance; throws std::invalid_argument for a malformed path.
  std::shared_ptr<EventInstance> NewInstance(const std::string& path);
  // Whether a bus the event is routed through is paused.
  bool RoutePaused(std::string_view event_path) const;
  void SettleAll();
  std::vector<std::shared_ptr<EventInstance>> Instances() const { return instances_; }

  void LoadBank(const std::string& name);
  void UnloadBank(const std::string& name);
  bool HasBankLoaded(const std::string& name) const;

  // Back to no buses, instances or banks (tests).
  void Reset();

 private:
  void DropFinished();
  std::vector<std::shared_ptr<AudioBus>> buses_;
  std::vector<std::shared_ptr<EventInstance>> instances_;
  std::set<std::string, std::less<>> banks_;
};

// An event found by path: what makes its instances.
class EventDescription {
 public:
  explicit EventDescription(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }
  std::tuple<AudioResult, std::shared_ptr<EventInstance>> CreateInstance() const;

 private:
  std::string path_;
};

}  // namespace packages
