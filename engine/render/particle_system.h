#pragma once
// A particle system on a scene object: the simulation of particle_simulation.h
// advanced in every frame by the engine clock's delta times the simulation
// speed. Adding one adds its renderer too, as the two always go together.

#include "engine/component.h"
#include "engine/render/particle_simulation.h"
#include "engine/render/renderer.h"

namespace engine {

class ParticleSystem : public Behaviour {
 public:
  ParticleSimulation simulation;

 protected:
  void OnCreate() override;
  void OnBeforeFirstFrame() override;
  void OnFrame() override;
};

enum class ParticleRenderMode { Billboard, Stretch, HorizontalBillboard, VerticalBillboard };

// How the particles of the system on the same object would be drawn; its
// bounds are the box around the living particles.
class ParticleSystemRenderer : public Renderer {
 public:
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;

 protected:
  std::optional<Bounds> LocalBounds() const override;
};

}  // namespace engine
