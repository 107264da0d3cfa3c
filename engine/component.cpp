/*
 * Names components and runs a behaviour's enabled state and its routines. SetEnabled turns a
 * change of the flag into engine calls, while StartRoutine runs the first step inside the caller's
 * own call. Since that step can start or stop routines itself, routine_depth_ and
 * stop_routines_pending_ put off clearing the list until no step is running.
 */
#include "engine/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace engine {

std::string Component::KindName() const {
  // The demangled type name without its namespaces: "host::LuaManager" -> "LuaManager".
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Template names are left whole, as their last "::" may lie inside the arguments.
  if (auto colon = name.rfind("::");
      colon != std::string::npos && name.find('<') == std::string::npos)
    name.erase(0, colon + 2);
  return name;
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine& engine = Owner().OwningEngine();
  // Enabling under an inactive object only records the flag; disabling always reaches the engine.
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
  if (!routines_listed_) Owner().OwningEngine().ListRoutines(*this);
  ++routine_depth_;
  try {
    it->Begin();
  } catch (...) {
    --routine_depth_;
    routines_.erase(it);
    throw;
  }
  --routine_depth_;
  // A routine that finishes inside another's step stays listed for now; RunningRoutineCount skips
  // it.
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
  // With a stop pending, the routines still listed are as good as ended.
  return stop_routines_pending_ ? 0 : n;
}

}  // namespace engine
