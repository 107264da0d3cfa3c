/*
 * Holds at most one event instance and starts or stops it when a game event equals PlayEvent or
 * StopEvent. Parameters are stored apart from the instance, so each new play receives them again.
 */
#include "packages/event_emitter.h"

#include "packages/runtime_manager.h"

namespace packages {

void EventEmitter::Play() {
  // Created before the old instance is stopped, so a malformed path throws while the current
  // playback goes on untouched.
  auto instance = RuntimeManager::CreateInstance(EventReference);
  if (instance_) Stop();
  for (const auto& [name, value] : parameters_) instance->SetParameterByName(name, value);
  instance->Start();
  instance_ = std::move(instance);
}

void EventEmitter::Stop() {
  if (!instance_) return;
  instance_->Stop(AllowFadeout ? StopMode::AllowFadeout : StopMode::Immediate);
  // Releasing lets the instance become invalid once its fade-out has ended.
  instance_->Release();
  instance_.reset();
}

bool EventEmitter::IsPlaying() {
  if (!instance_) return false;
  const auto [result, state] = instance_->GetPlaybackState();
  return result == AudioResult::Ok && state != PlaybackState::Stopped;
}

void EventEmitter::SetParameter(const std::string& name, float value) {
  parameters_.insert_or_assign(name, value);
  if (instance_) instance_->SetParameterByName(name, value);
}

void EventEmitter::HandleGameEvent(EmitterGameEvent game_event) {
  if (game_event == EmitterGameEvent::None) return;
  if (game_event == PlayEvent) Play();
  if (game_event == StopEvent) Stop();
}

void EventEmitter::OnDestroy() {
  Stop();
  if (PlayEvent == EmitterGameEvent::ObjectDestroy) RuntimeManager::PlayOneShot(EventReference, {});
}

}  // namespace packages
