#pragma once
// Names of the 32 layers, as the game's settings give them. Layer 0 is
// "Default" and the layer queries leave out by default is "Ignore Raycast";
// the others have no name until the app names them. Process-wide, main thread.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

// A mask as a record: bit n selects layer n.
struct LayerMask {
  int64_t value = 0;
  LayerMask() = default;
  explicit LayerMask(int64_t v) : value(v) {}
  friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

// "" for a layer without a name; throws std::out_of_range outside 0..31.
std::string LayerName(int layer);
// Throws std::out_of_range outside 0..31; "" removes the name.
void SetLayerName(int layer, std::string name);
// The first layer of that name; -1 when none has it.
int LayerFromName(const std::string& name);
// The mask of the named layers; names no layer has add nothing.
uint32_t MaskOfLayers(const std::vector<std::string>& names);

}  // namespace engine
