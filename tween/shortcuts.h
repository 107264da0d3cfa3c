#pragma once
// Shortcut tweens of the engine's own kinds, each from the current value to
// the given one over `duration` seconds, playing from the next frame, with
// the object as target (a transform's scene object for transforms).

#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rectangle.h"
#include "tween/path.h"
#include "tween/property_tween.h"
#include "tween/rotation.h"

namespace tweening {

using TransformRef = std::shared_ptr<engine::Transform>;
using TweenRef = std::shared_ptr<PropertyTween>;

// A scene object's transform, sharing the object's life.
TransformRef TransformOf(const std::shared_ptr<engine::SceneObject>& object);

TweenRef TweenPosition(const TransformRef& transform, engine::Vector3 end, double duration);
TweenRef TweenLocalPosition(const TransformRef& transform, engine::Vector3 end, double duration);
TweenRef TweenScale(const TransformRef& transform, engine::Vector3 end, double duration);
TweenRef TweenRotation(const TransformRef& transform, engine::Vector3 angles, double duration,
                       RotationMode mode = RotationMode::Shortest);
TweenRef TweenLocalRotation(const TransformRef& transform, engine::Vector3 angles, double duration,
                            RotationMode mode = RotationMode::Shortest);
// From the current position through the waypoints (world or local ones).
TweenRef TweenPath(const TransformRef& transform, std::vector<engine::Vector3> waypoints,
                   double duration, PathKind kind = PathKind::Linear);
TweenRef TweenLocalPath(const TransformRef& transform, std::vector<engine::Vector3> waypoints,
                        double duration, PathKind kind = PathKind::Linear);

TweenRef TweenAnchoredPosition(const std::shared_ptr<engine::ui::UIRectangle>& rectangle,
                               engine::Vector2 end, double duration);
TweenRef TweenSizeDelta(const std::shared_ptr<engine::ui::UIRectangle>& rectangle,
                        engine::Vector2 end, double duration);
TweenRef TweenAlpha(const std::shared_ptr<engine::ui::CanvasGroup>& group, float end,
                    double duration);
// Images and texts: their graphic colour.
TweenRef TweenColor(const std::shared_ptr<engine::ui::Graphic>& graphic, engine::Color end,
                    double duration);
TweenRef TweenAlpha(const std::shared_ptr<engine::ui::Graphic>& graphic, float end,
                    double duration);
TweenRef TweenFillAmount(const std::shared_ptr<engine::ui::Image>& image, float end,
                         double duration);
// Types `text` in, one character (UTF-8 code point) after another; relative
// types it after the text already there, otherwise over an emptied text.
TweenRef TweenText(const std::shared_ptr<engine::ui::Text>& label, std::string text,
                   double duration);

}  // namespace tweening
