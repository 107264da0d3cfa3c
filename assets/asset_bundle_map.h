#pragma once
// A map from bundle name to loaded asset bundle, as the asset-pack loader
// returns it. A name may map to null (a bundle that did not load); adding a
// name that is already there throws. Keys keep their insertion order.

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_bundle.h"

namespace assets {

class AssetBundleMap {
 public:
  // Throws std::invalid_argument when the name is already a key.
  void Add(const std::string& name, engine::Ref<engine::AssetBundle> bundle);

  size_t Count() const { return entries_.size(); }
  bool ContainsKey(const std::string& name) const;
  // Null for a name that is not a key, and for one that maps to null.
  engine::Ref<engine::AssetBundle> Get(const std::string& name) const;
  std::vector<std::string> Keys() const;

 private:
  const engine::Ref<engine::AssetBundle>* Find(const std::string& name) const;
  std::vector<std::pair<std::string, engine::Ref<engine::AssetBundle>>> entries_;
};

}  // namespace assets
