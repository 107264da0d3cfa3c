/*
 * Keeps one table of layer names, built on first use, and turns names into layer numbers and
 * masks. Access by number passes a range check before it indexes the table. Lookup by name scans
 * upwards from layer 0, so a name given to two layers finds the lower one.
 */
#include "engine/physics/layer_names.h"

#include <array>
#include <stdexcept>

#include "engine/physics/layers.h"

namespace engine {
namespace {

std::array<std::string, kLayerCount>& Names() {
  static std::array<std::string, kLayerCount> names = [] {
    std::array<std::string, kLayerCount> n;
    n[0] = "Default";
    n[kIgnoreRaycastLayer] = "Ignore Raycast";
    return n;
  }();
  return names;
}

size_t Checked(int layer) {
  if (layer < 0 || layer >= kLayerCount)
    throw std::out_of_range("layer " + std::to_string(layer) + " is not one of 0 to 31");
  return static_cast<size_t>(layer);
}

}  // namespace

std::string LayerName(int layer) {
  return Names()[Checked(layer)];
}

void SetLayerName(int layer, std::string name) {
  Names()[Checked(layer)] = std::move(name);
}

int LayerFromName(const std::string& name) {
  // Unnamed layers hold an empty string, so without this test an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int layer = 0; layer < kLayerCount; ++layer)
    if (names[static_cast<size_t>(layer)] == name) return layer;
  return -1;
}

uint32_t MaskOfLayers(const std::vector<std::string>& names) {
  uint32_t mask = 0;
  for (const auto& name : names)
    if (const int layer = LayerFromName(name); layer >= 0) mask |= LayerBit(layer);
  return mask;
}

}  // namespace engine
