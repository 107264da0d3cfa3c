/*
 * Finds or adds an object's renderer and checks the mesh and alpha it is given.
 */
#include "engine/ui/canvas_renderer.h"

#include <cmath>
#include <stdexcept>

#include "engine/scene_object.h"

namespace engine::ui {

Ref<CanvasRenderer> CanvasRenderer::Of(SceneObject& object) {
  if (auto renderer = object.GetComponent<CanvasRenderer>()) return renderer;
  return object.AddComponent<CanvasRenderer>();
}

void CanvasRenderer::SetMesh(Ref<Mesh> mesh) {
  // The check comes before the assignment, so a refused mesh leaves the one shown until now in
  // place.
  if (mesh)
    if (auto problem = mesh->Problem(); !problem.empty()) throw std::invalid_argument(problem);
  mesh_ = std::move(mesh);
}

void CanvasRenderer::SetAlpha(float alpha) {
  if (std::isnan(alpha)) throw std::invalid_argument("a renderer's alpha must be a number");
  alpha_ = Clamp01(alpha);
}

}  // namespace engine::ui
