#pragma once
// The lookup behind the class-wide Instance of the components that the engine
// creates once: the component on a fixed scene object, cached until it is
// destroyed.

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace engine {

// The cached component while it is alive; otherwise the first live T on the
// active scene object named object_name, which is cached in its place. Null,
// with the cache emptied, when there is no current engine, no such active
// object or no live T on it; a later call looks again.
template <class T>
Ref<T> CachedInstance(std::weak_ptr<T>& cache, const std::string& object_name) {
  if (auto cached = cache.lock(); cached && !cached->IsDestroyed()) return cached;
  Ref<T> found;
  if (Engine* engine = Engine::CurrentOrNull())
    if (auto object = engine->Find(object_name)) found = object->template GetComponent<T>();
  cache = found;
  return found;
}

}  // namespace engine
