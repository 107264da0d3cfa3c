#include "engine/component.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace engine {

Ref<SceneObject> Component::OwnerRef() const {
  return owner_ref_;
}

std::string Component::KindName() const {
  // Mangled names are stable enough for log lines; strip the length prefixes
  // of simple names ("6Reporter" -> "Reporter").
  std::string name = typeid(*this).name();
  size_t i = 0;
  while (i < name.size() && (name[i] == 'N' || (name[i] >= '0' && name[i] <= '9'))) ++i;
  return i < name.size() ? name.substr(i) : name;
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine& engine = Owner().OwningEngine();
  if (enabled && IsActiveAndEnabled()) {
    engine.EnableBehaviour(*this);
  } else if (!enabled) {
    engine.DisableBehaviour(*this);
  }
}

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && HasOwner() && Owner().ActiveInHierarchy() &&
         Owner().InScene();
}

void Behaviour::StartRoutine(Routine routine) {
  if (!IsActiveAndEnabled())
    throw std::logic_error("cannot start a routine on a behaviour that is not active");
  auto it = routines_.insert(routines_.end(), std::move(routine));
  ++routine_depth_;
  try {
    it->Begin();
  } catch (...) {
    --routine_depth_;
    routines_.erase(it);
    throw;
  }
  --routine_depth_;
  if (it->Done() && routine_depth_ == 0 && !stop_routines_pending_) routines_.erase(it);
  if (routine_depth_ == 0 && stop_routines_pending_) {
    stop_routines_pending_ = false;
    routines_.clear();
  }
}

void Behaviour::StopAllRoutines() {
  // A routine may stop its own behaviour's routines (for example by destroying
  // the object); its frame is only released once it has suspended.
  if (routine_depth_ > 0) {
    stop_routines_pending_ = true;
    return;
  }
  routines_.clear();
}

size_t Behaviour::RunningRoutineCount() const {
  size_t n = 0;
  for (auto& r : routines_)
    if (!r.Done()) ++n;
  return stop_routines_pending_ ? 0 : n;
}

}  // namespace engine
