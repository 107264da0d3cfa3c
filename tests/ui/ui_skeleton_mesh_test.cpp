// UISkeletonMesh on a canvas: what its creation adds, the failures without
// its siblings, the two meshes taking turns, and triangles rebuilt only when
// the geometry changes.

#include "ui/ui_skeleton_mesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "skeleton/skeleton_animation.h"
#include "skeleton/ui_skeleton_graphic.h"
#include "tests/skeleton/arm_skeleton.h"
#include "tests/support/temp_engine.h"

namespace {

using engine::Mesh;
using engine::Ref;
using engine::SceneObject;
using engine::ui::CanvasRenderer;
using skeleton::SkeletonAnimation;
using skeleton::SkeletonDataAsset;
using ::testing::Contains;
using ::testing::HasSubstr;
using ui::UISkeletonMesh;

class UISkeletonMeshTest : public ::testing::Test {
 protected:
  UISkeletonMeshTest() {
    canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
  }

  // "hero" under the canvas, with the siblings asked for, then UISkeletonMesh.
  Ref<UISkeletonMesh> Hero(bool with_renderer = true, bool with_mesh_renderer = true,
                           const char* animation = "wave") {
    hero = engine->CreateObject("hero", canvas);
    // Without a renderer, animator keeps its earlier value, so Arm must not be used after such a
    // call.
    if (with_renderer) animator = hero->AddComponent<SkeletonAnimation>(asset, animation, true);
    if (with_mesh_renderer) hero->AddComponent<engine::MeshRenderer>()->SetMaterial(material);
    return hero->AddComponent<UISkeletonMesh>();
  }
  // Needs a CanvasRenderer on hero. UISkeletonMesh brings one even when its creation fails for
  // lack of a sibling, so the failure tests can call this too.
  Ref<Mesh> Shown() const { return hero->GetComponent<CanvasRenderer>()->GetMesh(); }
  skeleton::Skeleton& Arm() const { return *animator->GetSkeleton(); }

  testsupport::TempEngine engine;
  Ref<SceneObject> canvas;
  Ref<SceneObject> hero;
  Ref<SkeletonAnimation> animator;
  Ref<SkeletonDataAsset> asset =
      std::make_shared<SkeletonDataAsset>("arm.json", skeletontest::kArmSkeleton);
  Ref<engine::Material> material = std::make_shared<engine::Material>("skin");
};

TEST_F(UISkeletonMeshTest, CreationAddsTheRendererAndTheGraphicWithTheMeshRenderersMaterial) {
  engine::LogCapture log;
  Hero();
  // The streamed front() is evaluated only when the check fails, so it does not read an empty
  // list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  EXPECT_EQ(hero->GetComponents<CanvasRenderer>().size(), 1u);  // shared with the graphic
  auto graphic = hero->GetComponent<skeleton::UISkeletonGraphic>();
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(graphic->GetSkeletonDataAsset(), asset);
  EXPECT_EQ(graphic->GetMaterial(), material);
  EXPECT_EQ(&graphic->Renderer(), hero->GetComponent<CanvasRenderer>().get());
  EXPECT_EQ(Shown(), nullptr);  // nothing until the first late frame
}

// The rows follow the order of creation: the skeleton renderer is looked up first, then the
// graphic is added, then the mesh renderer is looked up. A missing mesh renderer therefore leaves
// the graphic behind, and with neither sibling the skeleton renderer is the one reported.
struct MissingSibling {
  const char* what;
  bool renderer, mesh_renderer;
  const char* error;
  bool graphic_added;
};

TEST_F(UISkeletonMeshTest, FailsAtCreationAndEveryFrameWithoutASibling) {
  const MissingSibling cases[] = {
      {"no skeleton renderer", false, true, "\"hero\" has no skeleton renderer", false},
      {"no mesh renderer", true, false, "\"hero\" has no mesh renderer", true},
      {"neither", false, false, "\"hero\" has no skeleton renderer", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    Hero(c.renderer, c.mesh_renderer);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("UISkeletonMesh.OnCreate"));
    EXPECT_THAT(log.Errors()[0], HasSubstr(c.error));
    EXPECT_EQ(hero->GetComponent<skeleton::UISkeletonGraphic>() != nullptr, c.graphic_added);
    // Drops the creation error so that three frames leave exactly three late-frame errors.
    log.Clear();
    for (int frame = 0; frame < 3; ++frame) engine->Step();
    ASSERT_EQ(log.Errors().size(), 3u);
    for (const auto& e : log.Errors()) {
      EXPECT_THAT(e, HasSubstr("UISkeletonMesh.OnLateFrame"));
      EXPECT_THAT(e, HasSubstr(c.error));
    }
    EXPECT_EQ(Shown(), nullptr);
    // Otherwise this hero would go on logging in the frames of the next case.
    engine->Destroy(*hero);
  }
}

TEST_F(UISkeletonMeshTest, FailsEveryFrameOnceTheSkeletonRendererIsGone) {
  Hero();
  engine->Step();
  // Destroys the component but not the object, after one good frame. The error then says that the
  // renderer is gone, unlike the message for one that was never there.
  engine->Destroy(*animator);
  engine::LogCapture log;
  engine->Step();
  engine->Step();
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_THAT(log.Errors()[1], HasSubstr("the skeleton renderer of \"hero\" is gone"));
}

TEST_F(UISkeletonMeshTest, TheTwoMeshesTakeTurns) {
  Hero();
  std::vector<Mesh*> shown;
  for (int frame = 0; frame < 5; ++frame) {
    engine->Step();
    // Plain pointers are enough here, since what matters is which mesh is shown and not what it
    // holds.
    shown.push_back(Shown().get());
  }
  ASSERT_NE(shown[0], nullptr);
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_EQ(shown[2], shown[0]);
  EXPECT_EQ(shown[3], shown[1]);
  EXPECT_EQ(shown[4], shown[0]);
}

TEST_F(UISkeletonMeshTest, TheShownMeshIsThePosedSkeleton) {
  auto mesh = Hero();
  engine->Step();
  skeleton::MeshGenerator reference;
  skeleton::SkeletonRendererInstruction instruction;
  // The reference is generated from the live skeleton after the step, so no frame may run between
  // that step and the comparisons or the pose would differ.
  skeleton::SkeletonRenderer::GenerateSingleSubmeshInstruction(instruction, Arm(), nullptr);
  reference.Begin();
  reference.AddSubmesh(instruction.submeshInstructions[0]);
  EXPECT_EQ(Shown()->Vertices(), reference.Vertices());
  EXPECT_EQ(Shown()->Triangles(0), reference.Triangles());
  EXPECT_EQ(Shown()->Colors(), reference.Colors());
  EXPECT_EQ(Shown()->Problem(), "");
}

TEST_F(UISkeletonMeshTest, TrianglesAreRebuiltOnlyWhenTheGeometryChanges) {
  auto component = Hero();
  const auto& generator = component->MeshGenerator();
  engine->Step();
  engine->Step();
  EXPECT_EQ(generator.TriangleFillCount(), 2u);  // each mesh once
  // This must be a copy. Frame 8 shows the same mesh as frame 2, so a reference would compare the
  // vertices with themselves.
  const auto before = Shown()->Vertices();
  for (int frame = 0; frame < 6; ++frame) engine->Step();
  EXPECT_EQ(generator.TriangleFillCount(), 2u);  // the arm moves, its geometry does not
  EXPECT_NE(Shown()->Vertices(), before);        // but the vertices follow it

  Arm().SetAttachment("hand", "fist");
  engine->Step();
  // Each mesh remembers the geometry it last held, so one change costs two fills, one in each of
  // the next two frames: 2, then 3, then 4.
  EXPECT_EQ(generator.TriangleFillCount(), 3u);
  // The first attachment uses vertices 0 to 3 as two triangles, and the fist adds a single
  // triangle on vertices 4 to 6.
  EXPECT_EQ(Shown()->Triangles(0), (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6}));
  engine->Step();  // the other mesh still held the open hand
  EXPECT_EQ(generator.TriangleFillCount(), 4u);
  EXPECT_EQ(Shown()->Triangles(0), (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6}));
  engine->Step();
  engine->Step();
  EXPECT_EQ(generator.TriangleFillCount(), 4u);
}

TEST_F(UISkeletonMeshTest, AChangeUndoneByTheNextFrameRebuildsOnlyTheMeshThatSawIt) {
  auto component = Hero();
  // An even number of frames, so the next one fills mesh A again.
  for (int frame = 0; frame < 4; ++frame) engine->Step();
  const auto& generator = component->MeshGenerator();
  ASSERT_EQ(generator.TriangleFillCount(), 2u);
  Arm().SetAttachment("hand", "fist");
  engine->Step();  // mesh A: fist
  Arm().SetAttachment("hand", "open");
  engine->Step();  // mesh B last held the open hand: nothing to rebuild
  EXPECT_EQ(generator.TriangleFillCount(), 3u);
  engine->Step();  // mesh A held the fist
  EXPECT_EQ(generator.TriangleFillCount(), 4u);
  // Back to the open hand: two four-cornered attachments of 6 indices each. With the fist it would
  // be 9.
  EXPECT_EQ(Shown()->Triangles(0).size(), 12u);
}

TEST_F(UISkeletonMeshTest, ActiveClippingRebuildsEveryFrame) {
  auto component = Hero();
  Arm().SetAttachment("clip", "window");
  for (int frame = 0; frame < 4; ++frame) engine->Step();
  // Four frames give four fills, where an unclipped skeleton would stop at two. Clipping can
  // change the triangles with the pose even if the attachments stay the same.
  EXPECT_EQ(component->MeshGenerator().TriangleFillCount(), 4u);
  EXPECT_EQ(Shown()->Problem(), "");
}

TEST_F(UISkeletonMeshTest, SettingsFromTheSceneDataShapeTheMesh) {
  hero = engine->CreateObject("hero", canvas);
  animator = hero->AddComponent<SkeletonAnimation>(asset);
  hero->AddComponent<engine::MeshRenderer>();
  // The settings are passed at creation, so they already apply to the first mesh. Fields not named
  // here keep their defaults.
  auto component = hero->AddComponent<UISkeletonMesh>(
      skeleton::MeshGeneratorSettings{.zSpacing = 2, .pmaVertexColors = false});
  engine->Step();
  // Depth is the slot index times the spacing: 2 * 2 = 4. Vertex 4 is the first one after the four
  // of the earlier attachment.
  EXPECT_EQ(Shown()->Vertices()[4].z, 4);  // the hand, slot 2
  // With pmaVertexColors off, the colour is not multiplied by its alpha of 0.5. Premultiplied, it
  // would be 0.5, 0.25, 0, 0.5.
  EXPECT_EQ(Shown()->Colors()[4], (engine::Color{1, 0.5f, 0, 0.5f}));
  EXPECT_EQ(component->MeshGenerator().settings.zSpacing, 2);
}

}  // namespace
