#pragma once
// The base of everything that draws a scene object outside the UI: an enabled
// flag, a material, a place in the drawing order (sorting layer, then order
// within it) and the world box it covers. The headless engine draws nothing
// itself; the values are kept for Lua and for the components that build meshes.

#include <optional>
#include <string>
#include <utility>

#include "engine/bounds.h"
#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/settings_fields.h"

namespace engine {

// The material is an asset a scene file names; files find materials only
// through a loader added for them (engine/scene_data/scene_assets.h).
class Renderer : public Component {
 public:
  // The material is listed as the member: a copy shares the original's
  // material and makes its own on first use, like any renderer given one.
  template <class V>
  static void Settings(V& v) {
    v("enabled", &Renderer::enabled_);
    v("sharedMaterial", &Renderer::material_);
    v("sortingLayerName", &Renderer::sorting_layer_);
    v("sortingOrder", &Renderer::sorting_order_);
  }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // The material shared with whoever else was given it; null when none was.
  const Ref<Material>& GetMaterial() const { return material_; }
  void SetMaterial(Ref<Material> material) {
    material_ = std::move(material);
    own_material_ = false;
  }
  // This renderer's own copy of the material, made on first use, so changes
  // to it leave the other users of the shared one alone. Null when none was given.
  const Ref<Material>& OwnMaterial();

  int SortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }
  const std::string& SortingLayerName() const { return sorting_layer_; }
  void SetSortingLayerName(std::string name) { sorting_layer_ = std::move(name); }

  // The world box around what the renderer draws; a box of size 0 at the
  // object's position when it draws nothing of known extent.
  Bounds WorldBounds() const;

 protected:
  // What the renderer draws, in its object's local space; nullopt: nothing known.
  virtual std::optional<Bounds> LocalBounds() const { return std::nullopt; }

 private:
  bool enabled_ = true;
  Ref<Material> material_;
  bool own_material_ = false;
  int sorting_order_ = 0;
  std::string sorting_layer_ = "Default";
};

}  // namespace engine
