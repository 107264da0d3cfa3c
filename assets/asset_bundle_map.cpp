/*
 * Stores name and bundle pairs in a vector and searches it from the front, so a lookup costs time
 * in proportion to the number of bundles.
 */
#include "assets/asset_bundle_map.h"

#include <stdexcept>

namespace assets {

// Returns a pointer to tell an absent name from one stored with a null bundle. It points into the
// vector, so a later Add may invalidate it.
const engine::Ref<engine::AssetBundle>* AssetBundleMap::Find(const std::string& name) const {
  for (const auto& [key, bundle] : entries_)
    if (key == name) return &bundle;
  return nullptr;
}

void AssetBundleMap::Add(const std::string& name, engine::Ref<engine::AssetBundle> bundle) {
  if (Find(name))
    throw std::invalid_argument("the bundle name \"" + name + "\" is already in the map");
  entries_.emplace_back(name, std::move(bundle));
}

bool AssetBundleMap::ContainsKey(const std::string& name) const {
  return Find(name) != nullptr;
}

engine::Ref<engine::AssetBundle> AssetBundleMap::Get(const std::string& name) const {
  const auto* bundle = Find(name);
  return bundle ? *bundle : nullptr;
}

std::vector<std::string> AssetBundleMap::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& entry : entries_) keys.push_back(entry.first);
  return keys;
}

}  // namespace assets
