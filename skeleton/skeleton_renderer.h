#pragma once
// The component that owns a skeleton made from a skeleton data asset and
// describes it as render instructions for whatever builds its meshes. The
// engine draws no world-space meshes, so the renderer builds none itself.

#include <memory>

#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/settings_fields.h"
#include "skeleton/render_instruction.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_data_asset.h"

namespace skeleton {

class SkeletonRenderer : public engine::Behaviour {
  M3_SCENE_SETTINGS(SkeletonRenderer)

 public:
  // The data asset, named by its build resource in files; the skeleton is
  // made from it once it is set.
  template <class V>
  static void Settings(V& v) {
    v("skeletonDataAsset", &SkeletonRenderer::skeleton_data_asset_);
  }
  void OnSettingsApplied() override;

  explicit SkeletonRenderer(std::shared_ptr<SkeletonDataAsset> asset = nullptr)
      : skeleton_data_asset_(std::move(asset)) {}

  const std::shared_ptr<SkeletonDataAsset>& GetSkeletonDataAsset() const {
    return skeleton_data_asset_;
  }
  // Takes effect at the next Initialize.
  void SetSkeletonDataAsset(std::shared_ptr<SkeletonDataAsset> asset) {
    skeleton_data_asset_ = std::move(asset);
  }

  // Null until initialised, or when the asset's data was refused.
  const std::shared_ptr<Skeleton>& GetSkeleton() const { return skeleton_; }
  bool IsValid() const { return skeleton_ != nullptr; }

  // Makes the skeleton from the asset, in its setup pose. Keeps an existing
  // one unless overwrite. Throws std::logic_error without an asset and
  // SkeletonDataError when the asset's text is refused.
  virtual void Initialize(bool overwrite);
  // Lets go of the skeleton.
  virtual void ClearState();

  // The skeleton's slots, all of them, as one sub-mesh with the material
  // (null: none). Refills instruction in place.
  static void GenerateSingleSubmeshInstruction(SkeletonRendererInstruction& instruction,
                                               const Skeleton& skeleton,
                                               const engine::Material* material);

 protected:
  // With an asset, initialises at once; a refused asset is an error in the log.
  void OnCreate() override;

 private:
  std::shared_ptr<SkeletonDataAsset> skeleton_data_asset_;
  std::shared_ptr<Skeleton> skeleton_;
};

}  // namespace skeleton
