#pragma once
// Renderers of scene objects outside the UI: a material and an enabled flag.
// The engine has no world-space drawing; a mesh renderer tells the components
// on its object which material their meshes are meant for.

#include <utility>

#include "engine/component.h"
#include "engine/material.h"

namespace engine {

class Renderer : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Null when none was given.
  const Ref<Material>& GetMaterial() const { return material_; }
  void SetMaterial(Ref<Material> material) { material_ = std::move(material); }

 private:
  bool enabled_ = true;
  Ref<Material> material_;
};

class MeshRenderer : public Renderer {};

}  // namespace engine
