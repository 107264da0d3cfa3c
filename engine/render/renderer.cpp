/*
 * Gives a renderer its private material on demand and turns its local box into a world box.
 */
#include "engine/render/renderer.h"

#include "engine/render/transformed_bounds.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace engine {

const Ref<Material>& Renderer::OwnMaterial() {
  // The flag limits this to one copy until SetMaterial clears it.
  if (material_ && !own_material_) {
    material_ = material_->Copy();
    own_material_ = true;
  }
  return material_;
}

Bounds Renderer::WorldBounds() const {
  const Matrix4x4 to_world = Owner().GetTransform().LocalToWorldMatrix();
  if (auto local = LocalBounds()) return TransformedBounds(*local, to_world);
  return {to_world.MultiplyPoint({}), {}};
}

}  // namespace engine
