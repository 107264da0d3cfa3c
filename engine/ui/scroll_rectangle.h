#pragma once
// A scroll rectangle: a content rectangle moved inside a view (the viewport,
// or the scroll rectangle's own rectangle without one) by dragging and scroll
// input, on the horizontal axis, the vertical axis or both.
//
// Movement types: unrestricted lets the content go anywhere; elastic lets a
// drag pull it past the edges with growing resistance and springs it back
// (in about `elasticity` seconds) once released; clamped never lets it leave
// the view's bounds (content smaller than the view stays inside it).
// With inertia, released content keeps the drag's velocity, which decays by
// decelerationRate per second until it drops below one unit per second.
// Springing back and inertia run in the late frame moment on the engine
// clock's delta.
//
// Every move of the content goes through SetContentAnchoredPosition and every
// normalized position set through SetNormalizedPosition, so a derived view can
// follow both.
//
// A scroll bar on an axis follows the content: after each late frame its size
// is the view's share of the content and its value the normalized position;
// moving the bar (its value changed) scrolls the content there. The scroll
// rectangle listens to its bars while it is active and enabled.
//
// The view usually carries a RectangleMask (rectangle_mask.h): the scroll
// rectangle itself clips nothing, the mask keeps the content's pictures and
// pointer hits inside the view.
//
// As an event receiver it is driven by the left pointer: a press stops the
// content, a drag past the threshold moves it (pointer positions taken into
// the view rectangle's local space), and scroll input scrolls it.

#include "engine/events/receivers.h"
#include "engine/listener_list.h"
#include "engine/math.h"
#include "engine/settings_fields.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_rectangle.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

constexpr auto EnumNamesOf(MovementType) {
  return std::to_array<EnumName<MovementType>>({{"Unrestricted", MovementType::Unrestricted},
                                                {"Elastic", MovementType::Elastic},
                                                {"Clamped", MovementType::Clamped}});
}

class ScrollRectangle : public UIBehaviour,
                        public InitializePotentialDragReceiver,
                        public BeginDragReceiver,
                        public DragReceiver,
                        public EndDragReceiver,
                        public ScrollReceiver {
 public:
  M3_SCENE_SETTINGS(ScrollRectangle)

 public:
  // The velocity and the scroll position are where the content is now, not
  // settings; the content's rectangle carries its place.
  template <class V>
  static void Settings(V& v) {
    using S = ScrollRectangle;
    v("content", &S::content_);
    v("viewport", &S::viewport_);
    v("horizontal", &S::horizontal_);
    v("vertical", &S::vertical_);
    v("movementType", &S::movement_);
    v("elasticity", &S::Elasticity, &S::SetElasticity);
    v("inertia", &S::inertia_);
    v("decelerationRate", &S::DecelerationRate, &S::SetDecelerationRate);
    v("scrollSensitivity", &S::scroll_sensitivity_);
    v("horizontalScrollBar", &S::horizontal_bar_);
    v("verticalScrollBar", &S::vertical_bar_);
  }

  const Ref<UIRectangle>& Content() const { return content_; }
  void SetContent(Ref<UIRectangle> content) { content_ = std::move(content); }
  const Ref<UIRectangle>& Viewport() const { return viewport_; }
  void SetViewport(Ref<UIRectangle> viewport) { viewport_ = std::move(viewport); }
  // The viewport, or this object's own rectangle when there is none.
  UIRectangle& ViewRect() const;
  const Ref<ScrollBar>& HorizontalScrollBar() const { return horizontal_bar_; }
  void SetHorizontalScrollBar(Ref<ScrollBar> bar) {
    SetScrollBar(Axis::Horizontal, std::move(bar));
  }
  const Ref<ScrollBar>& VerticalScrollBar() const { return vertical_bar_; }
  void SetVerticalScrollBar(Ref<ScrollBar> bar) { SetScrollBar(Axis::Vertical, std::move(bar)); }

  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType Movement() const { return movement_; }
  void SetMovement(MovementType type) { movement_ = type; }
  // Seconds the spring-back takes, about; throws std::invalid_argument below 0.
  float Elasticity() const { return elasticity_; }
  void SetElasticity(float seconds);
  bool Inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  // The fraction of the velocity left after one second, 0..1 (clamped).
  float DecelerationRate() const { return deceleration_rate_; }
  void SetDecelerationRate(float rate);
  // Content units per unit of scroll input.
  float ScrollSensitivity() const { return scroll_sensitivity_; }
  void SetScrollSensitivity(float s) { scroll_sensitivity_ = s; }
  // Content units per second.
  Vector2 Velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  // Stops inertia (a new press does this).
  void StopMovement() { velocity_ = {}; }
  bool Dragging() const { return dragging_; }

  // How far the view has scrolled along the content: 0 at the left or bottom
  // end, 1 at the right or top end; content no larger than the view answers
  // 0 or 1 by which side it overhangs.
  float HorizontalNormalizedPosition() const;
  float VerticalNormalizedPosition() const;
  Vector2 NormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, Axis::Horizontal); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, Axis::Vertical); }
  void SetNormalizedPositions(Vector2 v);

  // Runs with the content's new normalized position when it has moved since
  // the last late frame moment.
  ListenerList<Vector2>& OnValueChanged() { return on_value_changed_; }

  // The drag lifecycle, pointer positions in the view rectangle's local space.
  // Nothing happens while the scroll rectangle is not active and enabled.
  void BeginDrag(Vector2 pointer);
  void Drag(Vector2 pointer);
  void EndDrag();
  // Scroll input (a wheel's delta): positive y shows content further up,
  // positive x content further left. Ignored while dragging.
  void Scroll(Vector2 delta);

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

 protected:
  // Moves the content (only along enabled axes).
  virtual void SetContentAnchoredPosition(Vector2 position);
  // Scrolls one axis to a normalized position and stops its velocity.
  virtual void SetNormalizedPosition(float value, Axis axis);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateFrame() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 Size() const { return max - min; }
  };
  // The view's rectangle and the content's extent, both in view space; content
  // smaller than the view is widened to the view's size about its pivot.
  void ComputeBounds(Bounds& view, Bounds& content) const;
  // How far the content must move, after moving by delta, to be back in bounds.
  Vector2 OffsetToBounds(Vector2 delta) const;
  float NormalizedOn(int axis) const;
  bool Usable() const { return content_ && !content_->IsDestroyed() && IsActiveAndEnabled(); }
  Ref<ScrollBar>& BarOn(Axis axis) {
    return axis == Axis::Horizontal ? horizontal_bar_ : vertical_bar_;
  }
  void SetScrollBar(Axis axis, Ref<ScrollBar> bar);
  // Listens to the bar on the axis, or stops listening.
  void ListenToBar(Axis axis);
  void StopListeningToBar(Axis axis);
  // Sizes the bars and sets their values to where the content is.
  void UpdateBars();

  Ref<UIRectangle> content_;
  Ref<UIRectangle> viewport_;
  Ref<UIRectangle> own_rectangle_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movement_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float deceleration_rate_ = 0.135f;
  float scroll_sensitivity_ = 1;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointer_start_;
  Vector2 content_start_;
  Vector2 previous_position_;
  bool has_previous_ = false;
  Ref<ScrollBar> horizontal_bar_;
  Ref<ScrollBar> vertical_bar_;
  struct BarListening {
    Ref<ScrollBar> bar;
    ListenerList<float>::Token token = 0;
  };
  BarListening listening_[2];  // by axis
  ListenerList<Vector2> on_value_changed_;
};

}  // namespace engine::ui
