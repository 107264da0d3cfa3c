#pragma once
// What a UI object draws: the mesh it was last given (shared, not copied, so a
// caller may keep filling another mesh while this one shows), tinted by a
// colour and an alpha. The canvas groups above the object multiply the alpha
// further when drawn.
//
// An object has at most one: graphics add it (Of) when the object has none.
// Its colour and alpha are settings; the mesh is the graphic's to rebuild.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/mesh.h"
#include "engine/settings_fields.h"

namespace engine::ui {

class CanvasRenderer : public Component {
 public:
  M3_SCENE_SETTINGS(CanvasRenderer)

 public:
  template <class V>
  static void Settings(V& v) {
    v("color", &CanvasRenderer::color_);
    v("alpha", &CanvasRenderer::GetAlpha, &CanvasRenderer::SetAlpha);
  }

  // The object's renderer, added when it has none.
  static Ref<CanvasRenderer> Of(SceneObject& object);

  // Shows mesh from now on; null shows nothing. Throws std::invalid_argument
  // with the mesh's problem when it is not usable.
  void SetMesh(Ref<Mesh> mesh);
  const Ref<Mesh>& GetMesh() const { return mesh_; }
  // Shows nothing any more.
  void Clear() { mesh_.reset(); }

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // Clamped to 0..1.
  float GetAlpha() const { return alpha_; }
  void SetAlpha(float alpha);

 private:
  Ref<Mesh> mesh_;
  Color color_{1, 1, 1, 1};
  float alpha_ = 1;
};

}  // namespace engine::ui
