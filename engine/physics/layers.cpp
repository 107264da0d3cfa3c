#include "engine/physics/layers.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/scene_object.h"

namespace engine {
namespace {

// Scene objects do not carry a layer of their own, so the layers other than
// 0 live here, keyed by the object's process-unique id. An entry outlives its
// object until the next sweep, which runs whenever the table has doubled.
struct LayerEntry {
  std::weak_ptr<const Object> object;
  int layer;
};

struct LayerTable {
  std::unordered_map<uint64_t, LayerEntry> entries;
  size_t sweep_at = 64;

  void SweepWhenGrown() {
    if (entries.size() < sweep_at) return;
    std::erase_if(entries, [](const auto& item) {
      auto object = item.second.object.lock();
      return !object || object->IsDestroyed();
    });
    sweep_at = std::max<size_t>(64, entries.size() * 2);
  }
};

LayerTable& Layers() {
  static LayerTable table;
  return table;
}

}  // namespace

int LayerOf(const SceneObject& object) {
  auto& entries = Layers().entries;
  auto it = entries.find(object.InstanceId());
  return it == entries.end() ? 0 : it->second.layer;
}

void SetLayer(SceneObject& object, int layer) {
  if (layer < 0 || layer >= kLayerCount)
    throw std::out_of_range("a layer is a number from 0 to 31, not " + std::to_string(layer));
  LayerTable& table = Layers();
  if (layer == 0) {
    table.entries.erase(object.InstanceId());
    return;
  }
  table.SweepWhenGrown();
  table.entries[object.InstanceId()] = LayerEntry{object.weak_from_this(), layer};
}

}  // namespace engine
