// Colliders and the camera as settings: written, read back and copied with
// every setting; a collider's own enabled flag is one of its settings, and
// a camera refuses a view of no size from a file as from Lua.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/camera.h"
#include "engine/physics/collider.h"
#include "engine/render/render_texture.h"
#include "tests/support/kind_settings.h"
#include "tests/support/temp_engine.h"

namespace {

using engine::BoxCollider;
using engine::Camera;
using engine::Ref;
using engine::SphereCollider;

// Holds the engine and the texture that the camera case refers to; the tests run over the same
// list of kinds, so a kind added to Cases is covered by both the file and the copy test.
class PhysicsSettingsTest : public ::testing::Test {
 protected:
  // The texture needs its name before the first test body runs, since the asset list is built by
  // name.
  void SetUp() override { minimap_->SetName("Targets/minimap"); }

  // Pairs each kind's name with a function that changes its settings. The values move away from
  // the defaults, for example a field of view of 45 instead of 60, so that a setting lost on the
  // way shows up. The camera's function captures this, so the list must not outlive the fixture.
  std::vector<testsupport::KindCase> Cases() {
    return {
        testsupport::CaseOf<BoxCollider>("Engine.BoxCollider",
                                         [](BoxCollider& b, const auto&) {
                                           b.enabled = false;
                                           b.isTrigger = true;
                                           b.center = {1, 2, 3};
                                           // Three different edges reveal swapped axes, and all
                                           // three are exact in binary, so writing them as text
                                           // loses nothing.
                                           b.size = {0.5f, 4, 8};
                                         }),
        testsupport::CaseOf<SphereCollider>("Engine.SphereCollider",
                                            [](SphereCollider& s, const auto&) {
                                              s.enabled = false;
                                              s.isTrigger = true;
                                              s.center = {-1, 0, 2};
                                              s.radius = 3;
                                            }),
        testsupport::CaseOf<Camera>("Engine.Camera",
                                    [this](Camera& c, const auto&) {
                                      c.SetEnabled(false);
                                      c.forward = {0, 0, -1};
                                      // At right angles to forward, so the two still define a
                                      // view.
                                      c.up = {1, 0, 0};
                                      c.SetFieldOfView(45);
                                      c.orthographic = true;
                                      c.SetOrthographicSize(2.5f);
                                      c.nearClipPlane = 0.5f;
                                      c.farClipPlane = 64;
                                      c.depth = -1;
                                      c.cullingMask = 0x30;
                                      c.clearFlags = engine::CameraClearFlags::SolidColor;
                                      c.backgroundColor = {1, 0.5f, 0, 1};
                                      c.targetTexture = minimap_;
                                    }),
    };
  }

  testsupport::TempEngine engine_;
  Ref<engine::RenderTexture> minimap_ = std::make_shared<engine::RenderTexture>(8, 8);
};

TEST_F(PhysicsSettingsTest, EveryKindWrittenAndReadBackWritesTheSameText) {
  // Lets the reader turn the name stored for targetTexture back into minimap_.
  const auto assets = testsupport::AssetsNamed({minimap_});
  for (const auto& c : Cases()) testsupport::ExpectFileRoundTrip(*engine_, c, assets);
}

TEST_F(PhysicsSettingsTest, CopiesKeepEverySetting) {
  // A copy is made in memory, so no asset list is needed to find the texture again.
  for (const auto& c : Cases()) testsupport::ExpectCopyKeepsEverySetting(*engine_, c);
}

TEST_F(PhysicsSettingsTest, ACameraFromAFileRefusesAViewOfNoSize) {
  Cases();  // registers the kinds
  const std::pair<const char*, const char*> cases[] = {
      {R"("fieldOfView": 0)", "a camera's fieldOfView must be a finite number above 0"},
      {R"("orthographicSize": -2)", "a camera's orthographicSize must be a finite number above 0"},
  };
  for (const auto& [setting, why] : cases) {
    SCOPED_TRACE(setting);
    // Places the setting inside the one component. The closing "}]}]}" ends, in order, the
    // component, the component list, the object, the object list and the file.
    const std::string text = R"({"format": "m3scene 1", "objects": [{"name": "View", )"
                             R"("components": [{"kind": "Engine.Camera", )" +
                             std::string(setting) + "}]}]}";
    const size_t before = engine_->RootObjects().size();
    try {
      engine::BuildSceneObjects(*engine_, engine::ParseSceneFile(text, "view.scene"), nullptr,
                                nullptr);
      // Reached only if the bad value was accepted; it does not throw, so the catch is not
      // involved.
      ADD_FAILURE() << "loaded";
    } catch (const engine::SceneDataError& e) {
      // The message leads from the outside in: file, object, kind, then the reason.
      EXPECT_EQ(e.Line("view.scene"), std::string("view.scene: View: Engine.Camera: ") + why);
    }
    // Completes a frame before counting, so that removals left for the end of a frame are done. An
    // equal count means the refused scene left no half-built "View" behind.
    engine_->Step();
    EXPECT_EQ(engine_->RootObjects().size(), before);
  }
}

}  // namespace
