#pragma once
// Shows the skeleton that a sibling skeleton renderer animates inside a UI
// canvas. Every late frame it fills one of two meshes in turn from the
// skeleton and hands it to the object's canvas renderer; the triangles of a
// mesh are rebuilt only when the skeleton's geometry differs from what that
// mesh was last built from.
//
// It needs a skeleton renderer and a mesh renderer on its object. Without
// either its creation fails with an error in the log, and so does every late
// frame after it.

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/settings_fields.h"
#include "engine/ui/canvas_renderer.h"
#include "skeleton/mesh_generator.h"
#include "skeleton/mesh_pair.h"
#include "skeleton/render_instruction.h"
#include "skeleton/skeleton_renderer.h"

namespace ui {

class UISkeletonMesh : public engine::Behaviour {
  M3_SCENE_SETTINGS(UISkeletonMesh)

 public:
  // The generator's settings, under the name Lua reaches the generator by.
  template <class V>
  static void Settings(V& v) {
    v("MeshGenerator", &UISkeletonMesh::GeneratorSettings, &UISkeletonMesh::SetGeneratorSettings);
  }
  skeleton::MeshGeneratorSettings GeneratorSettings() const { return meshGenerator.settings; }
  void SetGeneratorSettings(skeleton::MeshGeneratorSettings settings) {
    meshGenerator.settings = settings;
  }

  // The generator settings come from the scene data.
  explicit UISkeletonMesh(skeleton::MeshGeneratorSettings settings = {})
      : meshGenerator(settings) {}

  skeleton::MeshGenerator& MeshGenerator() { return meshGenerator; }

 protected:
  void OnCreate() override;
  void OnLateFrame() override;

 private:
  skeleton::MeshGenerator meshGenerator;
  std::unique_ptr<skeleton::MeshPair> meshBuffers;
  skeleton::SkeletonRendererInstruction currentInstructions;
  engine::Ref<engine::ui::CanvasRenderer> canvasRenderer;
  engine::Ref<skeleton::SkeletonRenderer> skeletonRenderer;
  std::string setup_failure_;  // why creation failed; empty once it succeeded
};

}  // namespace ui
