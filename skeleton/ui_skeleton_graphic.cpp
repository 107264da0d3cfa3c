/*
 * Turns the graphic's own skeleton into a UI mesh through one sub-mesh instruction.
 */
#include "skeleton/ui_skeleton_graphic.h"

#include "skeleton/skeleton_renderer.h"

namespace skeleton {

void UISkeletonGraphic::OnCreate() {
  Graphic::OnCreate();
  if (skeleton_data_asset_)
    skeleton_ = std::make_shared<Skeleton>(skeleton_data_asset_->GetSkeletonData());
}

void UISkeletonGraphic::PopulateMesh(engine::Mesh& mesh) const {
  // Comes before the null check, so no skeleton means an empty mesh.
  mesh.Clear();
  if (!skeleton_) return;
  SkeletonRenderer::GenerateSingleSubmeshInstruction(instruction_, *skeleton_, material_.get());
  generator_.Begin();
  // Entry 0 exists even when the skeleton has no slots.
  generator_.AddSubmesh(instruction_.submeshInstructions[0], true);
  generator_.FillVertexData(mesh);
  generator_.FillTriangles(mesh);
  generator_.FillLateVertexData(mesh);
}

}  // namespace skeleton
