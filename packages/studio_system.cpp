/*
 * Owns the shared lists of buses and event instances and the set of loaded bank names. Buses are
 * created on first request and then shared by path, while each NewInstance call adds a separate
 * instance. Finished instances leave the list on Update and before a new one is added.
 */
#include "packages/studio_system.h"

#include <algorithm>
#include <stdexcept>

#include "packages/audio_path.h"

namespace packages {

const std::shared_ptr<StudioSystem>& StudioSystem::Instance() {
  static const auto system = std::make_shared<StudioSystem>();
  return system;
}

bool StudioSystem::IsEventPath(std::string_view path) {
  return IsAudioPath(path, "event:/", false);
}

std::tuple<AudioResult, std::shared_ptr<AudioBus>> StudioSystem::GetBus(const std::string& path) {
  if (!AudioBus::IsBusPath(path)) return {AudioResult::NotFound, nullptr};
  // Returning the existing bus means that all who ask for a path act on the same object.
  for (const auto& bus : buses_)
    if (bus->Path() == path) return {AudioResult::Ok, bus};
  buses_.push_back(std::make_shared<AudioBus>(path));
  return {AudioResult::Ok, buses_.back()};
}

std::tuple<AudioResult, std::shared_ptr<EventDescription>> StudioSystem::GetEvent(
    const std::string& path) {
  if (!IsEventPath(path)) return {AudioResult::NotFound, nullptr};
  return {AudioResult::Ok, std::make_shared<EventDescription>(path)};
}

AudioResult StudioSystem::Update() {
  SettleAll();
  DropFinished();
  return AudioResult::Ok;
}

std::shared_ptr<EventInstance> StudioSystem::NewInstance(const std::string& path) {
  if (!IsEventPath(path)) throw std::invalid_argument("no audio event at \"" + path + "\"");
  // Clearing out here keeps finished instances from piling up even when Update is not called.
  DropFinished();
  instances_.push_back(std::make_shared<EventInstance>(path));
  return instances_.back();
}

// One paused bus on the route is enough. Only buses already requested through GetBus are in the
// list to be considered.
bool StudioSystem::RoutePaused(std::string_view event_path) const {
  return std::any_of(buses_.begin(), buses_.end(),
                     [&](const auto& bus) { return bus->Paused() && bus->Routes(event_path); });
}

void StudioSystem::SettleAll() {
  for (const auto& instance : instances_) instance->Settle();
}

void StudioSystem::DropFinished() {
  std::erase_if(instances_, [](const auto& instance) {
    // Settled first, so that the validity test sees the instance's current state.
    instance->Settle();
    return !instance->IsValid();
  });
}

void StudioSystem::LoadBank(const std::string& name) {
  if (name.empty()) throw std::invalid_argument("a bank needs a name");
  // A set holds a name once, so after two loads a single UnloadBank removes it.
  banks_.insert(name);
}

void StudioSystem::UnloadBank(const std::string& name) {
  banks_.erase(name);
}

bool StudioSystem::HasBankLoaded(const std::string& name) const {
  return banks_.contains(name);
}

void StudioSystem::Reset() {
  // Buses handed out earlier live on with their holders but no longer affect RoutePaused.
  buses_.clear();
  instances_.clear();
  banks_.clear();
}

std::tuple<AudioResult, std::shared_ptr<EventInstance>> EventDescription::CreateInstance() const {
  // A description made directly with a malformed path makes NewInstance throw; one from GetEvent
  // has passed the check.
  return {AudioResult::Ok, StudioSystem::Instance()->NewInstance(path_)};
}

}  // namespace packages
