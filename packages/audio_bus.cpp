/*
 * Keeps one mixer bus's settings and decides by path which events belong to it. Pausing and
 * stopping reach the event instances through the shared StudioSystem.
 */
#include "packages/audio_bus.h"

#include <cmath>
#include <stdexcept>

#include "packages/audio_path.h"
#include "packages/studio_system.h"

namespace packages {

bool AudioBus::IsBusPath(std::string_view path) {
  return IsAudioPath(path, "bus:/", true);
}

void AudioBus::SetVolume(float volume) {
  if (!std::isfinite(volume) || volume < 0)
    throw std::invalid_argument("a bus volume must be a number of 0 or more");
  volume_ = volume;
}

void AudioBus::SetPaused(bool paused) {
  // The time played so far counts under the old setting.
  StudioSystem::Instance()->SettleAll();
  paused_ = paused;
}

AudioResult AudioBus::StopAllEvents(StopMode mode) const {
  for (const auto& instance : StudioSystem::Instance()->Instances())
    if (Routes(instance->Path())) instance->Stop(mode);
  return AudioResult::Ok;
}

// "bus:/Music" has the folder "Music": "event:/Music/theme" matches, but "event:/Musical/theme"
// does not, as a "/" must follow the folder. The master bus has an empty folder and takes every
// path that begins with "event:/".
bool AudioBus::Routes(std::string_view event_path) const {
  constexpr std::string_view kEvent = "event:/";
  if (!event_path.starts_with(kEvent)) return false;
  event_path.remove_prefix(kEvent.size());
  const std::string_view folder = std::string_view(path_).substr(5);  // after "bus:/"
  return folder.empty() || (event_path.size() > folder.size() && event_path.starts_with(folder) &&
                            event_path[folder.size()] == '/');
}

}  // namespace packages
