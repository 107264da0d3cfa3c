/*
 * Builds ready-made tweens for transforms and UI components. Plain properties go through
 * TweenPropertyOf, which wraps a getter and a setter in a LerpTrack; rotations, paths and typed
 * text need their own tracks and are handed to Tweens::Track directly. Either way the object is
 * held weakly and also becomes the tween's target.
 */
#include "tween/shortcuts.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "tween/shortcut_track.h"
#include "tween/tweens.h"

namespace tweening {
namespace {

using engine::Transform;
using engine::Vector3;

// Has to run before ShortcutTarget, which dereferences the transform.
void Require(const TransformRef& transform) {
  if (!transform) throw std::invalid_argument("there is no transform to tween");
}

// A transform's position along a path from where it starts through the
// waypoints. Coming from the waypoints walks the path backwards.
class PathTrack : public ValueTrack {
 public:
  PathTrack(std::weak_ptr<Transform> transform, bool local, std::vector<Vector3> waypoints,
            PathKind kind)
      : transform_(std::move(transform)),
        local_(local),
        waypoints_(std::move(waypoints)),
        kind_(kind) {
    // Checked now, so a bad path fails the call that makes it.
    std::vector<Vector3> points{Vector3{}};
    // The real start is known only at Capture, so the origin stands in for it. This temporary Path
    // is built just for the exceptions its constructor throws, on an empty waypoint list or a
    // point that is not finite.
    points.insert(points.end(), waypoints_.begin(), waypoints_.end());
    Path(std::move(points), kind_);
  }
  void Capture(bool relative, bool come_from) override {
    auto transform = transform_.lock();
    if (!transform) throw std::runtime_error("the tween's transform is gone");
    const Vector3 start = local_ ? transform->LocalPosition() : transform->Position();
    std::vector<Vector3> points{start};
    // Relative waypoints are each offset from the start, not from the one before: start 1 with
    // offsets 2 and 3 goes through 3 and 4.
    for (const Vector3& p : waypoints_) points.push_back(relative ? start + p : p);
    // After the reversal the path begins at the last waypoint and ends at the current position.
    if (come_from) std::reverse(points.begin(), points.end());
    path_.emplace(std::move(points), kind_);
  }
  void Apply(float eased, int increments) override {
    auto transform = transform_.lock();
    if (!transform || !path_) return;
    // At clamps its share, so an ease that overshoots stops at the path's ends instead of going
    // past them.
    Vector3 p = path_->At(eased);
    if (increments != 0) {
      const auto& points = path_->Points();
      // Each whole loop adds the step from first to last point: a path from 2 to 5 is moved by 6
      // after two loops.
      p += (points.back() - points.front()) * static_cast<float>(increments);
    }
    if (local_) {
      transform->SetLocalPosition(p);
    } else {
      transform->SetPosition(p);
    }
  }

 private:
  std::weak_ptr<Transform> transform_;
  bool local_;
  std::vector<Vector3> waypoints_;
  PathKind kind_;
  std::optional<Path> path_;
};

// Byte lengths of each UTF-8 prefix of a text, one per code point, from 0.
std::vector<size_t> CodePointEnds(const std::string& text) {
  std::vector<size_t> ends{0};
  for (size_t i = 1; i <= text.size(); ++i)
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ends.push_back(i);
  return ends;
}

// Types a text into a label one code point at a time, cutting only at the ends_ so that no
// character is split into invalid UTF-8.
class TypingTrack : public ValueTrack {
 public:
  // ends_ is computed from the member text_, as the parameter has been moved from by then; this
  // relies on text_ being declared before ends_.
  TypingTrack(std::weak_ptr<engine::ui::Text> label, std::string text)
      : label_(std::move(label)), text_(std::move(text)), ends_(CodePointEnds(text_)) {}
  // Relative keeps the label's present text as a prefix; otherwise typing starts from nothing.
  // Coming from the text is ignored.
  void Capture(bool relative, bool) override {
    auto label = label_.lock();
    if (!label) throw std::runtime_error("the tween's text is gone");
    before_ = relative ? label->GetText() : std::string();
  }
  void Apply(float eased, int) override {
    auto label = label_.lock();
    if (!label) return;
    const float share = engine::Clamp01(eased);
    // Rounds to the nearest count: with 4 code points, a share of 0.4 gives 1.6 + 0.5 = 2.1, so 2
    // are shown.
    const auto typed = static_cast<size_t>(share * static_cast<float>(ends_.size() - 1) + 0.5f);
    // The min keeps the index in range should the float arithmetic round a very long text's count
    // upwards.
    label->SetText(before_ + text_.substr(0, ends_[std::min(typed, ends_.size() - 1)]));
  }

 private:
  std::weak_ptr<engine::ui::Text> label_;
  std::string text_;
  std::vector<size_t> ends_;
  std::string before_;
};

}  // namespace

TransformRef TransformOf(const std::shared_ptr<engine::SceneObject>& object) {
  if (!object) return nullptr;
  // The reference shares ownership with the scene object while pointing at its transform, so weak
  // references made from it expire together with the object.
  return TransformRef(object, &object->GetTransform());
}

TweenRef TweenPosition(const TransformRef& transform, Vector3 end, double duration) {
  Require(transform);
  return TweenPropertyOf<Vector3>(transform, &Transform::Position, &Transform::SetPosition, end,
                                  duration);
}

TweenRef TweenLocalPosition(const TransformRef& transform, Vector3 end, double duration) {
  Require(transform);
  return TweenPropertyOf<Vector3>(transform, &Transform::LocalPosition,
                                  &Transform::SetLocalPosition, end, duration);
}

// Changes the local scale; the parent's scale still applies on top.
TweenRef TweenScale(const TransformRef& transform, Vector3 end, double duration) {
  Require(transform);
  return TweenPropertyOf<Vector3>(transform, &Transform::LocalScale, &Transform::SetLocalScale, end,
                                  duration);
}

TweenRef TweenRotation(const TransformRef& transform, Vector3 angles, double duration,
                       RotationMode mode) {
  // The angles are checked in the RotationTrack constructor, so bad ones throw here and not when
  // the tween starts.
  Require(transform);
  return Tweens::Track(std::make_shared<RotationTrack>(transform, false, angles, mode), duration,
                       ShortcutTarget(transform));
}

TweenRef TweenLocalRotation(const TransformRef& transform, Vector3 angles, double duration,
                            RotationMode mode) {
  Require(transform);
  return Tweens::Track(std::make_shared<RotationTrack>(transform, true, angles, mode), duration,
                       ShortcutTarget(transform));
}

TweenRef TweenPath(const TransformRef& transform, std::vector<Vector3> waypoints, double duration,
                   PathKind kind) {
  Require(transform);
  return Tweens::Track(std::make_shared<PathTrack>(transform, false, std::move(waypoints), kind),
                       duration, ShortcutTarget(transform));
}

TweenRef TweenLocalPath(const TransformRef& transform, std::vector<Vector3> waypoints,
                        double duration, PathKind kind) {
  // Waypoints are read in the parent's space here, because the track gets and sets the local
  // position.
  Require(transform);
  return Tweens::Track(std::make_shared<PathTrack>(transform, true, std::move(waypoints), kind),
                       duration, ShortcutTarget(transform));
}

TweenRef TweenAnchoredPosition(const std::shared_ptr<engine::ui::UIRectangle>& rectangle,
                               engine::Vector2 end, double duration) {
  using engine::ui::UIRectangle;
  // No check is needed first: TweenPropertyOf itself throws on a null object.
  return TweenPropertyOf<engine::Vector2>(rectangle, &UIRectangle::AnchoredPosition,
                                          &UIRectangle::SetAnchoredPosition, end, duration);
}

TweenRef TweenSizeDelta(const std::shared_ptr<engine::ui::UIRectangle>& rectangle,
                        engine::Vector2 end, double duration) {
  using engine::ui::UIRectangle;
  return TweenPropertyOf<engine::Vector2>(rectangle, &UIRectangle::SizeDelta,
                                          &UIRectangle::SetSizeDelta, end, duration);
}

TweenRef TweenAlpha(const std::shared_ptr<engine::ui::CanvasGroup>& group, float end,
                    double duration) {
  using engine::ui::CanvasGroup;
  return TweenPropertyOf<float>(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, end, duration);
}

TweenRef TweenColor(const std::shared_ptr<engine::ui::Graphic>& graphic, engine::Color end,
                    double duration) {
  using engine::ui::Graphic;
  return TweenColorOf(graphic, &Graphic::GetColor, &Graphic::SetColor, end, duration);
}

TweenRef TweenAlpha(const std::shared_ptr<engine::ui::Graphic>& graphic, float end,
                    double duration) {
  using engine::ui::Graphic;
  // Each write reads the colour afresh and replaces only its alpha, so changes made to the other
  // channels meanwhile are kept.
  return TweenAlphaOf(graphic, &Graphic::GetColor, &Graphic::SetColor, end, duration);
}

TweenRef TweenFillAmount(const std::shared_ptr<engine::ui::Image>& image, float end,
                         double duration) {
  using engine::ui::Image;
  return TweenPropertyOf<float>(image, &Image::FillAmount, &Image::SetFillAmount, end, duration);
}

TweenRef TweenText(const std::shared_ptr<engine::ui::Text>& label, std::string text,
                   double duration) {
  // Checked here because this tween does not pass through TweenPropertyOf.
  if (!label) throw std::invalid_argument("there is no text to tween");
  return Tweens::Track(std::make_shared<TypingTrack>(label, std::move(text)), duration,
                       ShortcutTarget(label));
}

}  // namespace tweening
