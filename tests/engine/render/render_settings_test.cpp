// Renderers and particle systems as settings: written, read back and copied
// with every setting; a particle system's copy has modules of its own and
// one renderer, as a system read from a file has.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/instantiate.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/kind_settings.h"
#include "tests/support/temp_engine.h"

namespace {

using engine::Color;
using engine::ColorGradient;
using engine::Material;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::ParticleSystemRenderer;
using engine::Ref;
using engine::Renderer;
using engine::SceneObject;
using engine::SpriteMask;
using engine::SpriteRenderer;

// Sets what all renderer kinds share. A setting lost in a file or a copy shows only if its value
// differs from that of a new renderer, so a setting added here needs such a value too.
void SetRenderer(Renderer& r, const Ref<Material>& material) {
  r.SetEnabled(false);
  r.SetMaterial(material);
  r.SetSortingLayerName("Front");
  r.SetSortingOrder(-3);
}

// Changes settings in the main, emission and colour modules as well as on the component, so that
// nested values are covered by the round trip and the copy. New settings belong here, with values
// other than their defaults.
void SetParticles(ParticleSystem& p) {
  p.SetEnabled(false);
  auto& main = *p.simulation.main;
  main.duration = 2;
  main.loop = false;
  main.startLifetime = 1.5f;
  main.startSpeed = -2;
  main.startSize = 0.25f;
  main.startColor = {1, 0, 0, 0.5f};
  main.maxParticles = 12;
  main.simulationSpeed = 2;
  main.playOnAwake = false;
  p.simulation.emission->enabled = false;
  p.simulation.emission->rateOverTime = 40;
  p.simulation.colorOverLifetime->enabled = true;
  // Each key is a value followed by its time. The colour goes from yellow at 0 to blue at 1, and
  // alpha from 1 at time 0 through 0.5 at 0.75 to 0 at 1. The two lists differ in length, so
  // mixing them up would show.
  p.simulation.colorOverLifetime->color->SetKeys({{Color{1, 1, 0, 1}, 0}, {Color{0, 0, 1, 1}, 1}},
                                                 {{1, 0}, {0.5f, 0.75f}, {0, 1}});
  p.simulation.colorOverLifetime->color->mode = engine::GradientMode::Fixed;
  p.simulation.SetRandomSeed(77);
}

class RenderSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gem_ = engine::Sprite::WholeTexture("Textures/gem", std::make_shared<engine::Texture>(4, 4));
  }

  // One case for each component kind, with the function that fills in its settings. Most of these
  // functions capture the fixture to reach gem_ and glow_, so the cases must not outlive the test.
  // Making the cases also registers the kinds, which some tests below need before they build
  // objects from a file.
  std::vector<testsupport::KindCase> Cases() {
    return {
        testsupport::CaseOf<SpriteRenderer>("Engine.SpriteRenderer",
                                            [this](SpriteRenderer& s, const auto&) {
                                              SetRenderer(s, glow_);
                                              s.SetSprite(gem_);
                                              s.color = {0.5f, 1, 1, 0.25f};
                                              s.flipX = s.flipY = true;
                                              s.drawMode = engine::SpriteDrawMode::Tiled;
                                              s.SetSize({3, 1.5f});
                                            }),
        testsupport::CaseOf<SpriteMask>("Engine.SpriteMask",
                                        [this](SpriteMask& m, const auto&) {
                                          SetRenderer(m, glow_);
                                          m.sprite = gem_;
                                          m.alphaCutoff = 0.75f;
                                        }),
        testsupport::CaseOf<MeshRenderer>(
            "Engine.MeshRenderer", [this](MeshRenderer& m, const auto&) { SetRenderer(m, glow_); }),
        testsupport::CaseOf<ParticleSystemRenderer>(
            "Engine.ParticleSystemRenderer",
            [this](ParticleSystemRenderer& r, const auto&) {
              SetRenderer(r, glow_);
              r.renderMode = engine::ParticleRenderMode::VerticalBillboard;
            }),
        testsupport::CaseOf<ParticleSystem>(
            "Engine.ParticleSystem", [](ParticleSystem& p, const auto&) { SetParticles(p); }),
    };
  }

  testsupport::TempEngine engine_;
  Ref<engine::Sprite> gem_;
  Ref<Material> glow_ = std::make_shared<Material>("Materials/glow");
};

TEST_F(RenderSettingsTest, EveryKindWrittenAndReadBackWritesTheSameText) {
  // The sprite and the material are handed over so that references to them in the written text can
  // be resolved to the same assets on reading.
  const auto assets = testsupport::AssetsNamed({gem_, glow_});
  for (const auto& c : Cases()) testsupport::ExpectFileRoundTrip(*engine_, c, assets);
}

TEST_F(RenderSettingsTest, CopiesKeepEverySetting) {
  for (const auto& c : Cases()) testsupport::ExpectCopyKeepsEverySetting(*engine_, c);
}

// Counts all matches, because GetComponent returns a single component and would hide a duplicate.
// Each comparison adds 0 or 1.
size_t RendererCount(const SceneObject& object) {
  size_t n = 0;
  for (const auto& c : object.Components())
    n += dynamic_cast<const ParticleSystemRenderer*>(c.get()) != nullptr;
  return n;
}

TEST_F(RenderSettingsTest, AParticleSystemsCopyHasItsOwnModulesAndOneRenderer) {
  Cases();  // registers the kinds
  auto original = engine_->CreateObject("Sparks");
  auto system = original->AddComponent<ParticleSystem>();
  SetParticles(*system);
  // The test never adds a renderer: adding the particle system already brought one. A copy that
  // both adds its own and copies this one would end up with two.
  ParticleSystemRenderer::Of(*original)->renderMode = engine::ParticleRenderMode::Stretch;

  auto copy = engine::Instantiate(*original, nullptr);
  auto copied = copy->GetComponent<ParticleSystem>();
  ASSERT_TRUE(copied);
  // Compares addresses, not values: equal settings are expected, a shared module is not.
  EXPECT_NE(copied->simulation.main, system->simulation.main);
  // The gradient is a separate object inside its module, so a copied module could still share it;
  // it needs its own check.
  EXPECT_NE(copied->simulation.colorOverLifetime->color,
            system->simulation.colorOverLifetime->color);
  // Changing the original's gradient leaves the copy's alone.
  system->simulation.colorOverLifetime->color->SetKeys({{Color{0, 1, 0, 1}, 0}}, {{1, 0}});
  // The original now has one colour key, while the copy must still have the two from SetParticles.
  EXPECT_EQ(copied->simulation.colorOverLifetime->color->ColorKeys().size(), 2u);
  EXPECT_EQ(RendererCount(*copy), 1u);
  // Shows that the copy's one renderer carries the original's setting and is not merely a fresh
  // one.
  EXPECT_EQ(copy->GetComponent<ParticleSystemRenderer>()->renderMode,
            engine::ParticleRenderMode::Stretch);

  // The same rule through a file: both the system and its renderer are written, and reading them
  // back must not add a second renderer.
  const std::string written = testsupport::WriteTree(original);
  auto read = engine::BuildSceneObjects(*engine_, engine::ParseSceneFile(written, "sparks"),
                                        nullptr, nullptr);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(RendererCount(*read[0]), 1u);
}

TEST_F(RenderSettingsTest, ValuesFromAFileGoThroughTheKindsChecks) {
  Cases();  // registers the kinds
  struct Case {
    // The inside of a component's JSON object, without its braces; the test wraps it in a whole
    // scene.
    const char* component;
    // The exact reason expected at the end of the error line, so rewording a message in the engine
    // means changing it here too.
    const char* why;
  };
  const Case cases[] = {
      {R"("kind": "Engine.ParticleSystem", "colorOverLifetime": {"color": {"colorKeys": []}})",
       "a colour gradient needs 1 to 8 colour keys, not 0"},
      {R"("kind": "Engine.ParticleSystem", )"
       R"("colorOverLifetime": {"color": {"alphaKeys": [{"alpha": 1, "time": 2}]}})",
       "a colour gradient's alpha key times must lie in 0..1"},
      {R"("kind": "Engine.ParticleSystem", "main": {"duration": 0})",
       "a particle system's duration must be a finite number of at least 0.05"},
      {R"("kind": "Engine.ParticleSystem", "main": {"maxParticles": -1})",
       "a particle system's maxParticles must be a finite number of at least 0"},
      {R"("kind": "Engine.ParticleSystem", "emission": {"rateOverTime": -5})",
       "a particle system's rateOverTime must be a finite number of at least 0"},
      {R"("kind": "Engine.SpriteMask", "alphaCutoff": -0.5)",
       "a sprite mask's alphaCutoff must be 0 or more"},
      {R"("kind": "Engine.SpriteRenderer", "size": [-1, 2])",
       "a sprite renderer's size must be finite and 0 or more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component);
    const std::string text =
        R"({"format": "m3scene 1", "objects": [{"name": "Fx", "components": [{)" +
        std::string(c.component) + "}]}]}";
    // Taken before loading, so the count afterwards shows whether a failed load left a half-built
    // object in the scene.
    const size_t before = engine_->RootObjects().size();
    try {
      engine::BuildSceneObjects(*engine_, engine::ParseSceneFile(text, "fx"), nullptr, nullptr);
      // Records the failure without leaving the test, so the object count is still checked and the
      // remaining cases run.
      ADD_FAILURE() << "loaded";
    } catch (const engine::SceneDataError& e) {
      // Parsing the same text again succeeds, since the bad value is refused only when objects are
      // built. The kind is read from there to save repeating it in each case.
      const std::string kind = engine::ParseSceneFile(text, "fx")
                                   .json["objects"][0]["components"][0]["kind"]
                                   .get<std::string>();
      // The line names the file, the object, the kind and the reason, as in "fx: Fx:
      // Engine.SpriteMask: a sprite mask's alphaCutoff must be 0 or more".
      EXPECT_EQ(e.Line("fx"), "fx: Fx: " + kind + ": " + c.why);
    }
    // Lets a frame pass first, so that any removal put off until its end is done before the count.
    engine_->Step();
    EXPECT_EQ(engine_->RootObjects().size(), before);
  }
}

}  // namespace
