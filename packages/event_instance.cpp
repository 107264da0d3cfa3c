/*
 * Simulates the playback of an event without sound. No timer runs here: Settle adds the clock time
 * passed since the previous call, and the members that read or change the course of the timeline
 * call it first, so time already played counts under the old state. Once an instance is both
 * released and stopped, its operations answer InvalidHandle.
 */
#include "packages/event_instance.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "packages/studio_system.h"

namespace packages {
namespace {

// Reads 0 when there is no current engine.
double ClockTime() {
  const engine::Engine* engine = engine::Engine::CurrentOrNull();
  return engine ? engine->Clock().time : 0;
}

}  // namespace

EventInstance::EventInstance(std::string path) : path_(std::move(path)), settled_at_(ClockTime()) {}

bool EventInstance::IsValid() const {
  return !(released_ && state_ == PlaybackState::Stopped);
}

void EventInstance::Settle() {
  const double now = ClockTime();
  if (state_ != PlaybackState::Stopped && !paused_ && !StudioSystem::Instance()->RoutePaused(path_))
    position_ += std::max(0.0, now - settled_at_);  // a new engine starts its clock anew
  // Moved forward even while paused or stopped, so that this time is not added once playback goes
  // on.
  settled_at_ = now;
  // The clock sums frame lengths: a fade of whole frames ends on its last frame.
  if (state_ == PlaybackState::Stopping && position_ + 1e-9 >= fade_ends_at_)
    state_ = PlaybackState::Stopped;
}

// Also restarts an instance that is playing or fading out; its volume, pause flag and parameters
// are kept.
AudioResult EventInstance::Start() {
  Settle();
  if (!IsValid()) return AudioResult::InvalidHandle;
  state_ = PlaybackState::Playing;
  position_ = 0;
  return AudioResult::Ok;
}

AudioResult EventInstance::Stop(StopMode mode) {
  Settle();
  if (!IsValid()) return AudioResult::InvalidHandle;
  if (state_ == PlaybackState::Stopped) return AudioResult::Ok;
  if (mode == StopMode::Immediate) {
    state_ = PlaybackState::Stopped;
  } else if (state_ == PlaybackState::Playing) {
    state_ = PlaybackState::Stopping;
    // Measured on the timeline, not on the clock: stopped at 1.5 s, the fade ends at 1.7 s, and a
    // pause holds it. Another stop with AllowFadeout does not move this end.
    fade_ends_at_ = position_ + kFadeOutSeconds;
  }
  return AudioResult::Ok;
}

AudioResult EventInstance::Release() {
  Settle();
  if (!IsValid()) return AudioResult::InvalidHandle;
  // Playback goes on after a release; an instance that is already stopped turns invalid at once.
  released_ = true;
  return AudioResult::Ok;
}

std::tuple<AudioResult, PlaybackState> EventInstance::GetPlaybackState() {
  Settle();
  if (!IsValid()) return {AudioResult::InvalidHandle, PlaybackState::Stopped};
  return {AudioResult::Ok, state_};
}

std::tuple<AudioResult, int64_t> EventInstance::GetTimelinePosition() {
  Settle();
  if (!IsValid()) return {AudioResult::InvalidHandle, 0};
  // The small addition makes up for rounding in the summed frame times: 99.9999999 ms counts as
  // 100, not 99.
  return {AudioResult::Ok, static_cast<int64_t>(std::floor(position_ * 1000 + 1e-6))};
}

AudioResult EventInstance::SetVolume(float volume) {
  if (!IsValid()) return AudioResult::InvalidHandle;
  if (!std::isfinite(volume) || volume < 0) return AudioResult::InvalidParameter;
  volume_ = volume;
  return AudioResult::Ok;
}

std::tuple<AudioResult, float> EventInstance::GetVolume() const {
  if (!IsValid()) return {AudioResult::InvalidHandle, 0.0f};
  return {AudioResult::Ok, volume_};
}

AudioResult EventInstance::SetPaused(bool paused) {
  Settle();
  if (!IsValid()) return AudioResult::InvalidHandle;
  paused_ = paused;
  return AudioResult::Ok;
}

std::tuple<AudioResult, bool> EventInstance::GetPaused() const {
  if (!IsValid()) return {AudioResult::InvalidHandle, false};
  return {AudioResult::Ok, paused_};
}

AudioResult EventInstance::SetParameterByName(const std::string& name, float value) {
  if (!IsValid()) return AudioResult::InvalidHandle;
  if (name.empty() || !std::isfinite(value)) return AudioResult::InvalidParameter;
  parameters_.insert_or_assign(name, value);
  return AudioResult::Ok;
}

std::tuple<AudioResult, float> EventInstance::GetParameterByName(const std::string& name) const {
  if (!IsValid()) return {AudioResult::InvalidHandle, 0.0f};
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return {AudioResult::NotFound, 0.0f};
  return {AudioResult::Ok, it->second};
}

}  // namespace packages
