#pragma once
// The runtime's own graphic for skeletons inside a UI canvas: a graphic with
// a skeleton of its own, made from a skeleton data asset, and a material.
// Its mesh is that skeleton in its current pose (the setup pose unless posed
// through GetSkeleton), one unit of the skeleton being one unit of its UI
// rectangle's local space. It does not animate by itself; components that
// animate a skeleton hand their own meshes to the object's canvas renderer.

#include <memory>

#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "skeleton/mesh_generator.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_data_asset.h"

namespace skeleton {

class UISkeletonGraphic : public engine::ui::Graphic {
 public:
  UISkeletonGraphic(std::shared_ptr<SkeletonDataAsset> asset,
                    std::shared_ptr<engine::Material> material)
      : skeleton_data_asset_(std::move(asset)), material_(std::move(material)) {}

  const std::shared_ptr<SkeletonDataAsset>& GetSkeletonDataAsset() const {
    return skeleton_data_asset_;
  }
  const std::shared_ptr<engine::Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<engine::Material> material) { material_ = std::move(material); }
  // Null without an asset or when its data was refused.
  const std::shared_ptr<Skeleton>& GetSkeleton() const { return skeleton_; }
  MeshGenerator& GetMeshGenerator() const { return generator_; }

  void PopulateMesh(engine::Mesh& mesh) const override;

 protected:
  // A refused asset is an error in the log; the graphic then draws nothing.
  void OnCreate() override;

 private:
  std::shared_ptr<SkeletonDataAsset> skeleton_data_asset_;
  std::shared_ptr<engine::Material> material_;
  std::shared_ptr<Skeleton> skeleton_;
  // PopulateMesh is const; the build buffers are not part of the graphic's state.
  mutable MeshGenerator generator_;
  mutable SkeletonRendererInstruction instruction_;
};

}  // namespace skeleton
