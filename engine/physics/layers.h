#pragma once
// Layers of scene objects (0..31, default 0) and the masks that select them
// in physics queries.

#include <cstdint>

namespace engine {

class SceneObject;

inline constexpr int kLayerCount = 32;
// Objects on this layer are left out of queries with the default mask.
inline constexpr int kIgnoreRaycastLayer = 2;

constexpr uint32_t LayerBit(int layer) {
  return uint32_t{1} << layer;
}
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// The mask of a query that names none.
inline constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~LayerBit(kIgnoreRaycastLayer);

int LayerOf(const SceneObject& object);
// Throws std::out_of_range for a layer outside 0..31.
void SetLayer(SceneObject& object, int layer);

}  // namespace engine
