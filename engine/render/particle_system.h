#pragma once
// A particle system on a scene object: the simulation of particle_simulation.h
// advanced in every frame by the engine clock's delta times the simulation
// speed. Adding one adds its renderer too, as the two always go together.

#include "engine/component.h"
#include "engine/render/particle_simulation.h"
#include "engine/render/renderer.h"
#include "engine/settings_fields.h"

namespace engine {

// Its settings are the simulation's modules as records and its seed; they
// are set into the modules the simulation holds, so modules handed out (to
// Lua) stay this system's. The particles and the play state are not settings.
class ParticleSystem : public Behaviour {
  M3_SCENE_SETTINGS(ParticleSystem)

 public:
  template <class V>
  static void Settings(V& v) {
    using P = ParticleSystem;
    v(
        "main", [](const P& p) { return *p.simulation.main; },
        [](P& p, const ParticleMainSettings& m) {
          m.Check();
          *p.simulation.main = m;
        });
    v(
        "emission", [](const P& p) { return *p.simulation.emission; },
        [](P& p, const ParticleEmissionSettings& e) {
          e.Check();
          *p.simulation.emission = e;
        });
    v(
        "colorOverLifetime", [](const P& p) { return *p.simulation.colorOverLifetime; },
        [](P& p, const ParticleColorOverLifetime& c) {
          p.simulation.colorOverLifetime->enabled = c.enabled;
          p.simulation.colorOverLifetime->SetGradient(c.Gradient());
        });
    v(
        "randomSeed", [](const P& p) { return p.simulation.RandomSeed(); },
        [](P& p, uint32_t seed) { p.simulation.SetRandomSeed(seed); });
  }

  ParticleSimulation simulation;

 protected:
  void OnCreate() override;
  void OnBeforeFirstFrame() override;
  void OnFrame() override;
};

enum class ParticleRenderMode { Billboard, Stretch, HorizontalBillboard, VerticalBillboard };

constexpr auto EnumNamesOf(ParticleRenderMode) {
  return std::to_array<EnumName<ParticleRenderMode>>(
      {{"Billboard", ParticleRenderMode::Billboard},
       {"Stretch", ParticleRenderMode::Stretch},
       {"HorizontalBillboard", ParticleRenderMode::HorizontalBillboard},
       {"VerticalBillboard", ParticleRenderMode::VerticalBillboard}});
}

// How the particles of the system on the same object would be drawn; its
// bounds are the box around the living particles.
class ParticleSystemRenderer : public Renderer {
  M3_SCENE_SETTINGS(ParticleSystemRenderer)

 public:
  template <class V>
  static void Settings(V& v) {
    Renderer::Settings(v);
    v("renderMode", &ParticleSystemRenderer::renderMode);
  }
  // The object's renderer, added when it has none: a particle system adds
  // one itself, so a copy or a file listing one does not make a second.
  static Ref<ParticleSystemRenderer> Of(SceneObject& object);

  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;

 protected:
  std::optional<Bounds> LocalBounds() const override;
};

}  // namespace engine
