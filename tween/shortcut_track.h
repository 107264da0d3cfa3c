#pragma once
// The one way a shortcut tweens a property of an object: getter and setter
// reach the object through a weak reference, and the tween's target is the
// object, so Kill(object) ends it and the object's destruction kills it
// before the getter or setter could run again.
//
// Any component with a colour gets its colour shortcuts from TweenColorOf and
// TweenAlphaOf, e.g. for a kind with GetColor and SetColor:
//
//   t.Method("TweenColor", [](const std::shared_ptr<Kind>& k, engine::Color end, double s) {
//     return tweening::TweenColorOf(k, &Kind::GetColor, &Kind::SetColor, end, s);
//   });

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/math.h"
#include "engine/transform.h"
#include "tween/property_tween.h"
#include "tween/target.h"
#include "tween/tweens.h"

namespace tweening {

inline TweenTarget ShortcutTarget(const std::shared_ptr<engine::Transform>& transform) {
  return TargetOf(*transform);
}
template <class C>
requires std::is_base_of_v<engine::Object, C> TweenTarget
ShortcutTarget(const std::shared_ptr<C>& object) {
  return TargetOf(std::static_pointer_cast<engine::Object>(object));
}

// get(const C&) -> T and set(C&, T): member function pointers or callables.
template <class T, class C, class Get, class Set>
std::shared_ptr<PropertyTween> TweenPropertyOf(const std::shared_ptr<C>& object, Get get, Set set,
                                               T end, double duration) {
  if (!object) throw std::invalid_argument("there is no object to tween");
  std::weak_ptr<C> weak = object;
  auto getter = [weak, get]() -> T {
    auto alive = weak.lock();
    if (!alive) throw std::runtime_error("the tween's object is gone");
    return std::invoke(get, *alive);
  };
  auto setter = [weak, set](T value) {
    if (auto alive = weak.lock()) std::invoke(set, *alive, value);
  };
  return Tweens::Track(std::make_shared<LerpTrack<T>>(getter, setter, end), duration,
                       ShortcutTarget(object));
}

template <class C, class Get, class Set>
std::shared_ptr<PropertyTween> TweenColorOf(const std::shared_ptr<C>& object, Get get, Set set,
                                            engine::Color end, double duration) {
  return TweenPropertyOf<engine::Color>(object, get, set, end, duration);
}

// Only the alpha changes; the colour's other channels stay as they are.
template <class C, class Get, class Set>
std::shared_ptr<PropertyTween> TweenAlphaOf(const std::shared_ptr<C>& object, Get get, Set set,
                                            float end, double duration) {
  auto alpha = [get](const C& c) { return std::invoke(get, c).a; };
  auto set_alpha = [get, set](C& c, float a) {
    engine::Color color = std::invoke(get, c);
    color.a = a;
    std::invoke(set, c, color);
  };
  return TweenPropertyOf<float>(object, alpha, set_alpha, end, duration);
}

}  // namespace tweening
