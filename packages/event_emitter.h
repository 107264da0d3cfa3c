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

class EventEmitter : public engine::Behaviour {
 public:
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
