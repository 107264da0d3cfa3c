#pragma once
// The enabled components of one kind, in the order they were enabled, so the
// event system reaches them without scanning the scene. A component adds itself
// in OnEnable and removes itself in OnDisable, which also runs before it is
// destroyed, so the list never holds a dead component.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/scene_object.h"

namespace engine {

class Engine;

template <class T>
class EnabledRegistry {
 public:
  static void Add(T* item) {
    auto& items = Items();
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  static void Remove(T* item) { std::erase(Items(), item); }

  // Those that live in the engine.
  static std::vector<Ref<T>> Of(const Engine& engine) {
    std::vector<Ref<T>> out;
    for (T* item : Items())
      if (&item->Owner().OwningEngine() == &engine)
        out.push_back(std::static_pointer_cast<T>(item->shared_from_this()));
    return out;
  }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace engine
