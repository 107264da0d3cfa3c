#pragma once
// A graphic: something a canvas draws in a UI rectangle. It has a colour,
// answers pointer hits unless raycastTarget is off, and builds its mesh on
// request into the object's canvas renderer. Adding a graphic adds the UI
// rectangle and canvas renderer it needs when the object has none.
//
// Enabling and disabling a graphic changes what its canvas draws, so it notes
// a hierarchy change; derived graphics that override OnEnable or OnDisable
// call these.
//
// Graphics that copy themselves (images, texts) take part in Instantiate
// with their visible settings; the copy builds its own mesh.

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/mesh.h"
#include "engine/settings_fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_rectangle.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Graphic : public UIBehaviour {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool RaycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool on) { raycast_target_ = on; }

  UIRectangle& Rectangle() const { return *rectangle_; }
  CanvasRenderer& Renderer() const { return *renderer_; }
  // The nearest canvas at or above the graphic; null when none.
  Canvas* OwningCanvas() const { return CanvasAbove(Owner()); }

  // Whether a pointer at the screen point hits the graphic: it is a raycast
  // target, active and enabled, the point lies in its rectangle, the canvas
  // groups above it block raycasts, every mask clipping it lets the point
  // through (clipping.h), and every raycast filter on its object and its
  // ancestors lets the point through.
  virtual bool IsRaycastHit(Vector2 screen_point, Camera* event_camera) const;

  // Whether the masks above the graphic clip it; only maskable graphics
  // (MaskableGraphic) answer yes.
  virtual bool IsClippedByMasks() const { return false; }

  // The alpha it is drawn with: its colour's alpha times the renderer's alpha
  // times the canvas groups above it.
  float EffectiveAlpha() const;

  // Builds the current mesh (BuildMesh) and gives it to the renderer.
  void RebuildMesh();
  // PopulateMesh, then the active and enabled mesh modifiers on the object.
  void BuildMesh(Mesh& mesh) const;
  // The mesh of this graphic in its rectangle's local space; by default the
  // rectangle as one quad in the colour.
  virtual void PopulateMesh(Mesh& mesh) const;

 protected:
  // The settings every graphic has, listed first by derived graphics.
  template <class V>
  static void Settings(V& v) {
    v("color", &Graphic::color_);
    v("raycastTarget", &Graphic::raycast_target_);
  }
  // The mesh is redone for settings set at once.
  void OnSettingsApplied() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color color_{1, 1, 1, 1};
  bool raycast_target_ = true;
  Ref<UIRectangle> rectangle_;
  Ref<CanvasRenderer> renderer_;
  Ref<Mesh> mesh_;
};

}  // namespace engine::ui
