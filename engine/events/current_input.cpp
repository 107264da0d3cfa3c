/*
 * Finds the input source by going from the current event system to the input module on its object,
 * whose SharedInput makes the source on first use.
 */
#include "engine/events/current_input.h"

#include "engine/events/base_input_module.h"
#include "engine/events/event_system.h"
#include "engine/scene_object.h"

namespace engine {

std::shared_ptr<InputSource> CurrentInput() {
  auto events = EventSystem::Current();
  if (!events || events->IsDestroyed()) return nullptr;
  auto module = events->Owner().GetComponent<BaseInputModule>();
  return module ? module->SharedInput() : nullptr;
}

}  // namespace engine
