#pragma once
// The UI rectangle: where a UI object sits inside its parent's rectangle.
//
// Anchors (min, max) are fractions of the parent's rectangle. The corners of the
// rectangle are the anchor points moved by the offsets; equivalently its size is
// the anchored span plus size_delta, and its pivot sits anchored_position away
// from the pivot-weighted anchor point. The rectangle is expressed in the
// object's local space, relative to its pivot. A parent without a UI rectangle
// counts as an empty rectangle at its origin.
//
// Everything is computed on demand from the parent, so a child follows a change
// of its parent at once. The object's local x and y follow the layout; setting
// them through the transform moves anchored_position. An object carries at most
// one UI rectangle.

#include <array>

#include "engine/component.h"
#include "engine/hierarchy_version.h"
#include "engine/math.h"
#include "engine/scene_object.h"
#include "engine/settings_fields.h"
#include "engine/transform.h"

namespace engine::ui {

class Canvas;

enum class Axis { Horizontal = 0, Vertical = 1 };

class UIRectangle : public Component, public TransformLayout {
 public:
  // The object's UI rectangle; one is added when it has none.
  static Ref<UIRectangle> Of(SceneObject& object);
  // Copied onto the target's rectangle (added when it has none); the
  // target's x and y then follow the layout, its depth stays its own.
  M3_SCENE_SETTINGS(UIRectangle)

 public:
  template <class V>
  static void Settings(V& v) {
    v("anchorMin", &UIRectangle::AnchorMin, &UIRectangle::SetAnchorMin);
    v("anchorMax", &UIRectangle::AnchorMax, &UIRectangle::SetAnchorMax);
    v("pivot", &UIRectangle::Pivot, &UIRectangle::SetPivot);
    v("anchoredPosition", &UIRectangle::AnchoredPosition, &UIRectangle::SetAnchoredPosition);
    v("sizeDelta", &UIRectangle::SizeDelta, &UIRectangle::SetSizeDelta);
  }

  Vector2 AnchorMin() const { return Effective().anchor_min; }
  void SetAnchorMin(Vector2 v);
  Vector2 AnchorMax() const { return Effective().anchor_max; }
  void SetAnchorMax(Vector2 v);
  // Normalized within the rectangle: (0, 0) bottom-left, (1, 1) top-right.
  Vector2 Pivot() const { return Effective().pivot; }
  void SetPivot(Vector2 v);  // keeps anchored_position, so the rectangle moves
  Vector2 AnchoredPosition() const { return Effective().anchored_position; }
  void SetAnchoredPosition(Vector2 v);
  Vector2 SizeDelta() const { return Effective().size_delta; }
  void SetSizeDelta(Vector2 v);
  // The bottom-left and top-right corners relative to their anchor points.
  Vector2 OffsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 OffsetMax() const;
  void SetOffsetMax(Vector2 v);
  // Makes the rectangle size long on the axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local space, relative to the pivot.
  Rect LocalRect() const;
  // Corners in order bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> LocalCorners() const;
  std::array<Vector3, 4> WorldCorners() const;

  Transform& GetTransform() const { return Owner().GetTransform(); }
  // The parent's UI rectangle; null when the parent has none or at the root.
  UIRectangle* ParentRectangle() const;

  // The point of a screen-space canvas's screen (pixels from the bottom-left)
  // in this rectangle's local plane, seen straight along the z axis; false when
  // the plane is edge-on.
  bool ScreenPointToLocalPoint(Vector2 screen_point, Vector2& local_point) const;
  // Whether the screen point falls inside the rectangle (edges included).
  bool ContainsScreenPoint(Vector2 screen_point) const;

  // TransformLayout
  Vector2 LaidOutPosition() const override;
  void PlaceAt(Vector2 local_position) override;
  std::optional<Vector3> LaidOutScale() const override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  friend class Canvas;
  struct Layout {
    Vector2 anchor_min{0.5f, 0.5f};
    Vector2 anchor_max{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchored_position;
    Vector2 size_delta{100, 100};
  };
  // The stored layout, or the screen's while a root canvas drives this rectangle.
  Layout Effective() const;
  Rect ParentRect() const;
  Vector2 Size() const;

  Layout layout_;
  CachedComponent<UIRectangle> parent_rectangle_;
  Canvas* canvas_ = nullptr;  // set by a canvas on the same object
  bool attached_ = false;     // this is the object's one rectangle
};

}  // namespace engine::ui
