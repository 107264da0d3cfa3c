/*
 * Makes a skeleton from the data asset and flattens a skeleton's slots into one render
 * instruction. Both engine hooks call Initialize(false), so the later one keeps a skeleton already
 * made. The instruction builder is static and uses only its arguments.
 */
#include "skeleton/skeleton_renderer.h"

#include <stdexcept>

namespace skeleton {

void SkeletonRenderer::Initialize(bool overwrite) {
  if (skeleton_ && !overwrite) return;
  if (!skeleton_data_asset_)
    throw std::logic_error("the skeleton renderer has no skeleton data asset");
  // Should making the new skeleton throw, the old one is already gone and IsValid returns false.
  ClearState();
  skeleton_ = std::make_shared<Skeleton>(skeleton_data_asset_->GetSkeletonData());
}

void SkeletonRenderer::ClearState() {
  skeleton_.reset();
}

void SkeletonRenderer::OnCreate() {
  if (skeleton_data_asset_) Initialize(false);
}

void SkeletonRenderer::OnSettingsApplied() {
  if (skeleton_data_asset_) Initialize(false);
}

void SkeletonRenderer::GenerateSingleSubmeshInstruction(SkeletonRendererInstruction& instruction,
                                                        const Skeleton& skeleton,
                                                        const engine::Material* material) {
  instruction.Clear();
  const auto& slots = skeleton.Slots();
  SubmeshInstruction submesh;
  submesh.skeleton = &skeleton;
  submesh.material = material;
  submesh.startSlot = 0;
  submesh.endSlot = static_cast<int>(slots.size());
  for (const auto& slot : slots) {
    const Attachment* attachment = slot.GetAttachment();
    // Null goes in too, so an index here is also the slot's index. Slots holding 4 vertices,
    // nothing and a clipping shape give three entries, endSlot 3 and rawVertexCount 4.
    instruction.attachments.push_back(attachment);
    if (!attachment) continue;
    if (attachment->kind == AttachmentKind::Clipping) {
      submesh.hasClipping = true;
    } else {
      submesh.rawVertexCount += static_cast<int>(attachment->vertices.size());
      submesh.rawTriangleCount += static_cast<int>(attachment->triangles.size());
    }
  }
  instruction.rawVertexCount = submesh.rawVertexCount;
  instruction.hasActiveClipping = submesh.hasClipping;
  instruction.submeshInstructions.push_back(submesh);
}

}  // namespace skeleton
