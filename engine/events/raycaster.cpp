/*
 * Keeps the per-engine registry in step with enabling and disabling, so EnabledIn lists just the
 * raycasters that are enabled at the time.
 */
#include "engine/events/raycaster.h"

#include "engine/events/enabled_registry.h"
#include "engine/scene_object.h"

namespace engine {

bool RaycastResult::IsValid() const {
  return module != nullptr && !IsNullOrDestroyed(object.get());
}

std::vector<Ref<Raycaster>> Raycaster::EnabledIn(const Engine& engine) {
  return EnabledRegistry<Raycaster>::Of(engine);
}

void Raycaster::OnEnable() {
  EnabledRegistry<Raycaster>::Add(this);
}

void Raycaster::OnDisable() {
  EnabledRegistry<Raycaster>::Remove(this);
}

}  // namespace engine
