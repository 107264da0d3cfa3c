/*
 * Forwards instance, bus and bank calls to the shared StudioSystem, and keeps its own counts of
 * listeners and one-shots. A bad path becomes an exception here instead of a result code.
 */
#include "packages/runtime_manager.h"

#include <stdexcept>

namespace packages {
namespace {

// A plain running count, so each ListenerEnabled must be matched by one ListenerDisabled.
int g_listeners = 0;
int64_t g_one_shots = 0;

}  // namespace

// The position is accepted but unused.
void RuntimeManager::PlayOneShot(const std::string& path, std::optional<engine::Vector3>) {
  if (!StudioSystem::IsEventPath(path))
    throw std::invalid_argument("no audio event at \"" + path + "\"");
  // Counted after the path check, so a rejected path leaves the count alone.
  ++g_one_shots;
}

std::shared_ptr<EventInstance> RuntimeManager::CreateInstance(const std::string& path) {
  return StudioSystem::Instance()->NewInstance(path);
}

std::shared_ptr<AudioBus> RuntimeManager::GetBus(const std::string& path) {
  // The system creates a bus on first request, so only a malformed path fails here.
  auto [result, bus] = StudioSystem::Instance()->GetBus(path);
  if (result != AudioResult::Ok) throw std::invalid_argument("no audio bus at \"" + path + "\"");
  return bus;
}

void RuntimeManager::LoadBank(const std::string& name) {
  StudioSystem::Instance()->LoadBank(name);
}
void RuntimeManager::UnloadBank(const std::string& name) {
  StudioSystem::Instance()->UnloadBank(name);
}
bool RuntimeManager::HasBankLoaded(const std::string& name) {
  return StudioSystem::Instance()->HasBankLoaded(name);
}

int RuntimeManager::ListenerCount() {
  return g_listeners;
}
void RuntimeManager::ListenerEnabled() {
  ++g_listeners;
}
void RuntimeManager::ListenerDisabled() {
  --g_listeners;
}
int64_t RuntimeManager::OneShotCount() {
  return g_one_shots;
}

void RuntimeManager::Reset() {
  StudioSystem::Instance()->Reset();
  g_listeners = 0;
  g_one_shots = 0;
}

}  // namespace packages
