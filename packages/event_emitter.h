#pragma once
// A component that plays one audio event at moments of its object's life:
// PlayEvent names the moment that starts it, StopEvent the one that stops it.
// Start, enable, disable and destroy come from the engine. The desktop engine
// raises no trigger, collision or mouse moments; HandleGameEvent raises those.
// Destroying the emitter stops its instance; an event played on destroy is a
// one-shot, as nothing is left to stop it.

#include <map>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/settings_fields.h"
#include "packages/event_instance.h"

namespace packages {

enum class EmitterGameEvent {
  None,
  ObjectStart,
  ObjectDestroy,
  TriggerEnter,
  TriggerExit,
  CollisionEnter,
  CollisionExit,
  ObjectEnable,
  ObjectDisable,
  MouseEnter,
  MouseExit,
  MouseDown,
  MouseUp,
};

constexpr auto EnumNamesOf(EmitterGameEvent) {
  using E = EmitterGameEvent;
  return std::to_array<engine::EnumName<E>>({{"None", E::None},
                                             {"ObjectStart", E::ObjectStart},
                                             {"ObjectDestroy", E::ObjectDestroy},
                                             {"TriggerEnter", E::TriggerEnter},
                                             {"TriggerExit", E::TriggerExit},
                                             {"CollisionEnter", E::CollisionEnter},
                                             {"CollisionExit", E::CollisionExit},
                                             {"ObjectEnable", E::ObjectEnable},
                                             {"ObjectDisable", E::ObjectDisable},
                                             {"MouseEnter", E::MouseEnter},
                                             {"MouseExit", E::MouseExit},
                                             {"MouseDown", E::MouseDown},
                                             {"MouseUp", E::MouseUp}});
}

class EventEmitter : public engine::Behaviour {
  M3_SCENE_SETTINGS(EventEmitter)

 public:
  template <class V>
  static void Settings(V& v) {
    v("EventReference", &EventEmitter::EventReference);
    v("PlayEvent", &EventEmitter::PlayEvent);
    v("StopEvent", &EventEmitter::StopEvent);
    v("AllowFadeout", &EventEmitter::AllowFadeout);
  }

  std::string EventReference;  // the event's path, "event:/..."
  EmitterGameEvent PlayEvent = EmitterGameEvent::None;
  EmitterGameEvent StopEvent = EmitterGameEvent::None;
  bool AllowFadeout = true;

  // Starts the event anew. Throws std::invalid_argument for a malformed path.
  void Play();
  // Stops (with a fade-out when AllowFadeout) and releases the instance.
  void Stop();
  bool IsPlaying();
  // Kept for later plays, and set on the playing instance.
  void SetParameter(const std::string& name, float value);
  void HandleGameEvent(EmitterGameEvent game_event);
  // The playing instance; null before Play and after Stop.
  const std::shared_ptr<EventInstance>& Instance() const { return instance_; }

 protected:
  void OnBeforeFirstFrame() override { HandleGameEvent(EmitterGameEvent::ObjectStart); }
  void OnEnable() override { HandleGameEvent(EmitterGameEvent::ObjectEnable); }
  void OnDisable() override { HandleGameEvent(EmitterGameEvent::ObjectDisable); }
  void OnDestroy() override;

 private:
  std::shared_ptr<EventInstance> instance_;
  std::map<std::string, float> parameters_;
};

}  // namespace packages
