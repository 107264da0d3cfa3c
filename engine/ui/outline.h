#pragma once
// An outline around a graphic: four copies of its mesh, moved by
// effectDistance towards the four diagonal corners and drawn under it in
// effectColor (its alpha multiplied by the graphic's vertex alpha when
// useGraphicAlpha is on). Texts build no mesh on the headless engine, so
// their outline has nothing to copy.

#include "engine/math.h"
#include "engine/settings_fields.h"
#include "engine/ui/mesh_modifier.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Outline : public UIBehaviour, public MeshModifier {
 public:
  M3_SCENE_SETTINGS(Outline)

 public:
  template <class V>
  static void Settings(V& v) {
    v("effectColor", &Outline::color_);
    v("effectDistance", &Outline::EffectDistance, &Outline::SetEffectDistance);
    v("useGraphicAlpha", &Outline::use_graphic_alpha_);
  }

  Color EffectColor() const { return color_; }
  void SetEffectColor(Color color) { color_ = color; }
  // Each component is kept within -600..600.
  Vector2 EffectDistance() const { return distance_; }
  void SetEffectDistance(Vector2 distance);
  bool UseGraphicAlpha() const { return use_graphic_alpha_; }
  void SetUseGraphicAlpha(bool on) { use_graphic_alpha_ = on; }

  void ModifyMesh(Mesh& mesh) const override;

 private:
  Color color_{0, 0, 0, 0.5f};
  Vector2 distance_{1, -1};
  bool use_graphic_alpha_ = true;
};

}  // namespace engine::ui
