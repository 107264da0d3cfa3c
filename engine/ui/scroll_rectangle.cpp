/*
 * Moves a content rectangle inside a view by dragging, scroll input, bar values and a late-frame
 * step that springs back or coasts. ComputeBounds measures both rectangles in view space, and
 * OffsetToBounds turns that into the correction that drags, clamped scrolls and the late step
 * apply. A drag writes positions only; the late step derives the velocity from them, which carries
 * the content on after release. The late step then reports a move to the listeners and last
 * updates the bars without notifying, so they don't scroll the content in turn.
 */
#include "engine/ui/scroll_rectangle.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/engine.h"

namespace engine::ui {
namespace {

// How far content pulled past an edge by overshoot actually goes: at most the
// view's size, with growing resistance.
float RubberDelta(float overshoot, float view_size) {
  // A view without size would divide by zero below; 0 leaves the content at the edge.
  if (view_size <= 0) return 0;
  // An overshoot of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
  float pulled = (1 - 1 / (std::abs(overshoot) * 0.55f / view_size + 1)) * view_size;
  return std::copysign(pulled, overshoot);
}

}  // namespace

void ScrollRectangle::OnCreate() {
  own_rectangle_ = UIRectangle::Of(Owner());
}

void ScrollRectangle::OnEnable() {
  ListenToBar(Axis::Horizontal);
  ListenToBar(Axis::Vertical);
}

void ScrollRectangle::OnDisable() {
  dragging_ = false;
  velocity_ = {};
  StopListeningToBar(Axis::Horizontal);
  StopListeningToBar(Axis::Vertical);
}

UIRectangle& ScrollRectangle::ViewRect() const {
  // Tested on each call, so a viewport destroyed later gives way to the own rectangle, which
  // OnCreate must have set.
  return viewport_ && !viewport_->IsDestroyed() ? *viewport_ : *own_rectangle_;
}

void ScrollRectangle::SetElasticity(float seconds) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(seconds >= 0)) throw std::invalid_argument("elasticity must be zero or more seconds");
  elasticity_ = seconds;
}

void ScrollRectangle::SetDecelerationRate(float rate) {
  if (std::isnan(rate)) throw std::invalid_argument("a deceleration rate must be a number");
  deceleration_rate_ = Clamp01(rate);
}

// ---------------------------------------------------------------- bounds

void ScrollRectangle::ComputeBounds(Bounds& view, Bounds& content) const {
  UIRectangle& view_rect = ViewRect();
  Rect r = view_rect.LocalRect();
  view = {r.Min(), r.Max()};
  Matrix4x4 to_view =
      view_rect.GetTransform().WorldToLocalMatrix() * content_->GetTransform().LocalToWorldMatrix();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Starts inside out, so the first corner sets both ends.
  content = {{kInf, kInf}, {-kInf, -kInf}};
  for (const Vector3& corner : content_->LocalCorners()) {
    Vector3 p = to_view.MultiplyPoint(corner);
    for (int a = 0; a < 2; ++a) {
      content.min[a] = std::min(content.min[a], p[a]);
      content.max[a] = std::max(content.max[a], p[a]);
    }
  }
  Vector2 pivot = content_->Pivot();
  for (int a = 0; a < 2; ++a) {
    // With a view 100 high, content 60 high and pivot 1, all 40 are added below the content, which
    // holds it at the view's top.
    float excess = view.Size()[a] - content.Size()[a];
    if (excess > 0) {
      content.min[a] -= excess * pivot[a];
      content.max[a] += excess * (1 - pivot[a]);
    }
  }
}

Vector2 ScrollRectangle::OffsetToBounds(Vector2 delta) const {
  Vector2 offset;
  if (movement_ == MovementType::Unrestricted) return offset;
  Bounds view, content;
  ComputeBounds(view, content);
  const bool enabled[2] = {horizontal_, vertical_};
  for (int a = 0; a < 2; ++a) {
    if (!enabled[a]) continue;
    // The content is at least as large as the view here, so only one edge at a time can lie inside
    // the view. A view of 0..100 and content of -150..50 give an offset of 50.
    float lo = content.min[a] + delta[a], hi = content.max[a] + delta[a];
    if (lo > view.min[a])
      offset[a] = view.min[a] - lo;
    else if (hi < view.max[a])
      offset[a] = view.max[a] - hi;
  }
  return offset;
}

// ---------------------------------------------------------------- normalized positions

float ScrollRectangle::NormalizedOn(int axis) const {
  if (!content_ || content_->IsDestroyed()) return 0;
  Bounds view, content;
  ComputeBounds(view, content);
  float hidden = content.Size()[axis] - view.Size()[axis];
  if (hidden <= 0) return view.min[axis] > content.min[axis] ? 1 : 0;
  return (view.min[axis] - content.min[axis]) / hidden;
}

float ScrollRectangle::HorizontalNormalizedPosition() const {
  return NormalizedOn(0);
}

float ScrollRectangle::VerticalNormalizedPosition() const {
  return NormalizedOn(1);
}

Vector2 ScrollRectangle::NormalizedPosition() const {
  return {NormalizedOn(0), NormalizedOn(1)};
}

void ScrollRectangle::SetNormalizedPositions(Vector2 v) {
  SetNormalizedPosition(v.x, Axis::Horizontal);
  SetNormalizedPosition(v.y, Axis::Vertical);
}

void ScrollRectangle::SetNormalizedPosition(float value, Axis axis) {
  if (!content_ || content_->IsDestroyed()) return;
  int a = static_cast<int>(axis);
  Bounds view, content;
  ComputeBounds(view, content);
  float hidden = content.Size()[a] - view.Size()[a];
  // Inverts NormalizedOn: with a view of 0..100 and content of -150..150 (now at 0.75), a value of
  // 0.25 shifts the content by 100, to -50..250.
  float shift = view.min[a] - value * hidden - content.min[a];
  // Shifts up to 0.01 are ignored and leave the velocity alone; the negated test also drops a NaN.
  if (!(std::abs(shift) > 0.01f)) return;
  Vector2 position = content_->AnchoredPosition();
  position[a] += shift;
  content_->SetAnchoredPosition(position);
  velocity_[a] = 0;
}

// ---------------------------------------------------------------- content moves

void ScrollRectangle::SetContentAnchoredPosition(Vector2 position) {
  if (!content_ || content_->IsDestroyed()) return;
  Vector2 current = content_->AnchoredPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (position != current) content_->SetAnchoredPosition(position);
}

void ScrollRectangle::BeginDrag(Vector2 pointer) {
  if (!Usable()) return;
  pointer_start_ = pointer;
  content_start_ = content_->AnchoredPosition();
  dragging_ = true;
}

void ScrollRectangle::Drag(Vector2 pointer) {
  if (!dragging_ || !Usable()) return;
  // Measured from the drag's start, not the last event, so corrections made for earlier events
  // don't add up.
  Vector2 position = content_start_ + (pointer - pointer_start_);
  Vector2 offset = OffsetToBounds(position - content_->AnchoredPosition());
  // The full correction puts the content at the edge; elastic movement then gives part of it back,
  // so 100 past the edge of a 200 view shows as about 43.
  position += offset;
  if (movement_ == MovementType::Elastic) {
    Vector2 view_size = ViewRect().LocalRect().Size();
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) position[a] -= RubberDelta(offset[a], view_size[a]);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRectangle::EndDrag() {
  dragging_ = false;
}

void ScrollRectangle::Scroll(Vector2 delta) {
  if (!Usable() || dragging_) return;
  Vector2 d{delta.x, -delta.y};
  // A single-axis view takes the stronger input on its own axis.
  if (vertical_ && !horizontal_) {
    if (std::abs(d.x) > std::abs(d.y)) d.y = d.x;
    d.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::abs(d.y) > std::abs(d.x)) d.x = d.y;
    d.y = 0;
  }
  Vector2 current = content_->AnchoredPosition();
  Vector2 position = current + d * scroll_sensitivity_;
  // Elastic content may pass the edge here; OnLateFrame brings it back.
  if (movement_ == MovementType::Clamped) position += OffsetToBounds(position - current);
  SetContentAnchoredPosition(position);
}

// ---------------------------------------------------------------- events

void ScrollRectangle::OnInitializePotentialDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left) StopMovement();
}

void ScrollRectangle::OnBeginDrag(PointerEventData& data) {
  // If the point can't be taken into the view's space no drag starts, and later OnDrag calls move
  // nothing.
  Vector2 local;
  if (data.button == PointerButton::Left &&
      ViewRect().ScreenPointToLocalPoint(data.position, local))
    BeginDrag(local);
}

void ScrollRectangle::OnDrag(PointerEventData& data) {
  Vector2 local;
  if (data.button == PointerButton::Left &&
      ViewRect().ScreenPointToLocalPoint(data.position, local))
    Drag(local);
}

void ScrollRectangle::OnEndDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left) EndDrag();
}

void ScrollRectangle::OnScroll(PointerEventData& data) {
  Scroll(data.scrollDelta);
}

// ---------------------------------------------------------------- moments

void ScrollRectangle::OnLateFrame() {
  if (!content_ || content_->IsDestroyed()) return;
  float dt = static_cast<float>(Owner().OwningEngine().Clock().delta);
  // A clock standing still skips the motion, and with it the division by dt below; listeners and
  // bars are still served.
  if (dt > 0) {
    Vector2 offset = OffsetToBounds({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
      Vector2 position = content_->AnchoredPosition();
      for (int a = 0; a < 2; ++a) {
        if (movement_ == MovementType::Elastic && offset[a] != 0) {
          // Spring back towards the edge, carrying the current speed into it.
          float speed = velocity_[a];
          position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity_, dt);
          velocity_[a] = std::abs(speed) < 1 ? 0 : speed;
        } else if (inertia_) {
          // Raising the rate to dt makes the decay independent of frame length: at 0.135, 1000
          // units per second fall to 135 after one second, in one frame or many.
          velocity_[a] *= std::pow(deceleration_rate_, dt);
          if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
          position[a] += velocity_[a] * dt;
        } else {
          velocity_[a] = 0;
        }
      }
      if (movement_ == MovementType::Clamped)
        position += OffsetToBounds(position - content_->AnchoredPosition());
      SetContentAnchoredPosition(position);
    }
    // previous_position_ still holds the last late frame's place, so this must run before it is
    // overwritten below.
    if (dragging_ && inertia_ && has_previous_) {
      // The drag's velocity, smoothed over about a tenth of a second.
      Vector2 drag_velocity = (content_->AnchoredPosition() - previous_position_) / dt;
      // A frame of 0.02 seconds moves the velocity a fifth of the way; from 0.1 seconds on it is
      // replaced.
      velocity_ = Lerp(velocity_, drag_velocity, std::min(1.0f, dt * 10));
    }
  }
  Vector2 now = content_->AnchoredPosition();
  if (has_previous_ && now != previous_position_) on_value_changed_.Invoke(NormalizedPosition());
  // The position was read before the listeners ran, so a move made by one of them is reported in
  // the next late frame.
  previous_position_ = now;
  has_previous_ = true;
  UpdateBars();
}

// ---------------------------------------------------------------- scroll bars

void ScrollRectangle::SetScrollBar(Axis axis, Ref<ScrollBar> bar) {
  StopListeningToBar(axis);
  BarOn(axis) = std::move(bar);
  if (IsActiveAndEnabled()) ListenToBar(axis);
}

void ScrollRectangle::ListenToBar(Axis axis) {
  StopListeningToBar(axis);
  const Ref<ScrollBar>& bar = BarOn(axis);
  if (!bar || bar->IsDestroyed()) return;
  // The weak pointer keeps the bar's listener from holding the scroll rectangle alive.
  std::weak_ptr<ScrollRectangle> self =
      std::static_pointer_cast<ScrollRectangle>(shared_from_this());
  BarListening& listening = listening_[static_cast<int>(axis)];
  listening.bar = bar;
  listening.token = bar->OnValueChanged().AddListener([self, axis](float value) {
    if (auto scroll = self.lock(); scroll && scroll->Usable())
      scroll->SetNormalizedPosition(value, axis);
  });
}

void ScrollRectangle::StopListeningToBar(Axis axis) {
  BarListening& listening = listening_[static_cast<int>(axis)];
  // Uses the bar stored when listening began, since settings can replace the bar member directly.
  if (listening.bar) listening.bar->OnValueChanged().RemoveListener(listening.token);
  listening = {};
}

void ScrollRectangle::UpdateBars() {
  if (!horizontal_bar_ && !vertical_bar_) return;
  Bounds view, content;
  ComputeBounds(view, content);
  for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
    const Ref<ScrollBar>& bar = BarOn(axis);
    if (!bar || bar->IsDestroyed()) continue;
    const int a = static_cast<int>(axis);
    const float extent = content.Size()[a];
    bar->SetSize(extent > 0 ? Clamp01(view.Size()[a] / extent) : 1);
    // Notifying would lead through the listener into SetNormalizedPosition, which could stop the
    // content's velocity.
    bar->SetValueWithoutNotify(NormalizedOn(a));
  }
}

}  // namespace engine::ui
