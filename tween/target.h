#pragma once
// What a tween works on, for Kill(target) and for ending the tween when that
// object is destroyed. A transform's tweens have its scene object as target,
// so killing by the transform or by its scene object is the same.

#include <memory>
#include <string>
#include <variant>

#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace tweening {

struct TweenTarget {
  const engine::Object* identity = nullptr;  // null: no target
  std::weak_ptr<engine::Object> object;

  // The object lives on when it is destroyed but still referenced; a
  // destroyed one is gone as far as its tweens are concerned.
  bool Gone() const {
    if (identity == nullptr) return false;
    auto alive = object.lock();
    return !alive || alive->IsDestroyed();
  }
  bool Is(const engine::Object* other) const { return identity != nullptr && identity == other; }
};

inline TweenTarget TargetOf(const std::shared_ptr<engine::Object>& object) {
  if (!object) return {};
  return {object.get(), object};
}
inline TweenTarget TargetOf(engine::Object& object) {
  return TargetOf(object.shared_from_this());
}
inline TweenTarget TargetOf(engine::Transform& transform) {
  return TargetOf(transform.Owner());
}

// A name or number Lua gives a tween to kill it by later.
using TweenId = std::variant<std::monostate, std::string, double>;

}  // namespace tweening
