/*
 * Ties a particle simulation to a scene object's life: creation ensures a renderer, the first
 * frame may start play, and later frames advance it by scaled clock time. The renderer keeps no
 * particles and reads them from the system on its object.
 */
#include "engine/render/particle_system.h"

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace engine {

void ParticleSystem::OnCreate() {
  ParticleSystemRenderer::Of(Owner());
}

Ref<ParticleSystemRenderer> ParticleSystemRenderer::Of(SceneObject& object) {
  if (auto renderer = object.GetComponent<ParticleSystemRenderer>()) return renderer;
  return object.AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::OnBeforeFirstFrame() {
  // A system already played before its first frame is not started again, even if it has since been
  // stopped.
  if (simulation.main->playOnAwake && !simulation.HasPlayed()) simulation.Play();
}

void ParticleSystem::OnFrame() {
  const double speed = simulation.main->simulationSpeed;
  // A negative or NaN speed counts as 0, for which Advance does nothing.
  simulation.Advance(Owner().OwningEngine().Clock().delta * (speed > 0 ? speed : 0));
}

std::optional<Bounds> ParticleSystemRenderer::LocalBounds() const {
  auto system = Owner().GetComponent<ParticleSystem>();
  if (!system || system->simulation.ParticleCount() == 0) return std::nullopt;
  std::optional<Bounds> box;
  for (const Particle& p : system->simulation.Particles()) {
    const Vector3 half{p.startSize / 2, p.startSize / 2, p.startSize / 2};
    const Bounds around{p.position, half};
    if (!box) {
      box = around;
    } else {
      box->Encapsulate(around.Min());
      box->Encapsulate(around.Max());
    }
  }
  return box;
}

}  // namespace engine
