/*
 * Creation gathers the sibling components and gives the added graphic the mesh renderer's
 * material. Each late frame then turns the current skeleton into a render instruction, generates
 * geometry from it into the next buffered mesh and passes that mesh to the canvas renderer. A
 * setup failure text links the two: while it is non-empty, late frames throw before touching any
 * buffer.
 */
#include "ui/ui_skeleton_mesh.h"

#include <stdexcept>

#include "engine/render/mesh_renderer.h"
#include "engine/scene_object.h"
#include "skeleton/ui_skeleton_graphic.h"

namespace ui {

void UISkeletonMesh::OnCreate() {
  // Set before anything can throw, so an exception from any call below still leaves a reason for
  // OnLateFrame to report.
  setup_failure_ = "its creation did not finish";
  engine::SceneObject& object = Owner();
  meshBuffers = std::make_unique<skeleton::MeshPair>();

  // An object carries one canvas renderer; the graphic added below shares it.
  canvasRenderer = object.GetComponent<engine::ui::CanvasRenderer>();
  if (!canvasRenderer) canvasRenderer = object.AddComponent<engine::ui::CanvasRenderer>();

  skeletonRenderer = object.GetComponent<skeleton::SkeletonRenderer>();
  if (!skeletonRenderer) {
    setup_failure_ = "\"" + object.Name() + "\" has no skeleton renderer";
    throw std::runtime_error(setup_failure_);
  }

  auto graphic = object.AddComponent<skeleton::UISkeletonGraphic>(
      skeletonRenderer->GetSkeletonDataAsset(), nullptr);
  auto mesh_renderer = object.GetComponent<engine::MeshRenderer>();
  if (!mesh_renderer) {
    setup_failure_ = "\"" + object.Name() + "\" has no mesh renderer";
    throw std::runtime_error(setup_failure_);
  }
  graphic->SetMaterial(mesh_renderer->GetMaterial());
  setup_failure_.clear();
}

void UISkeletonMesh::OnLateFrame() {
  if (!setup_failure_.empty())
    throw std::logic_error("the skeleton mesh is not set up: " + setup_failure_);
  if (engine::IsNullOrDestroyed(skeletonRenderer.get()))
    throw std::logic_error("the skeleton renderer of \"" + Owner().Name() + "\" is gone");
  const auto& skeleton = skeletonRenderer->GetSkeleton();
  if (!skeleton)
    throw std::logic_error("the skeleton renderer of \"" + Owner().Name() + "\" has no skeleton");

  skeleton::BuiltMesh& next = meshBuffers->GetNext();
  skeleton::SkeletonRenderer::GenerateSingleSubmeshInstruction(currentInstructions, *skeleton,
                                                               nullptr);
  // Compared with this mesh's own record, not the previous frame's: if geometry changes at frame
  // 10, frames 10 and 11 both rebuild triangles, one per mesh, and frame 12 can reuse them.
  const bool updateTriangles = skeleton::SkeletonRendererInstruction::GeometryNotEqual(
      currentInstructions, next.instructionUsed);

  meshGenerator.Begin();
  if (currentInstructions.hasActiveClipping) {
    meshGenerator.AddSubmesh(currentInstructions.submeshInstructions[0], updateTriangles);
  } else {
    meshGenerator.BuildMeshWithArrays(currentInstructions, updateTriangles);
  }

  engine::Mesh& mesh = *next.mesh;
  meshGenerator.FillVertexData(mesh);
  if (updateTriangles) meshGenerator.FillTriangles(mesh);
  meshGenerator.FillLateVertexData(mesh);

  canvasRenderer->SetMesh(next.mesh);
  // Recorded only after filling, so if a fill throws, the mesh keeps its old record and the
  // difference is found again.
  next.instructionUsed.Set(currentInstructions);
}

}  // namespace ui
