#pragma once
// Prefabs: scene files of one root object, parsed once and made into a new
// tree as often as asked (Instantiate), from build resources and the code
// stores (host/), or from an asset bundle.

#include <memory>
#include <string>

#include "engine/assets/bundle_assets.h"
#include "engine/object.h"
#include "engine/scene_data/scene_file.h"

namespace engine {

class Prefab : public Object {
 public:
  // Throws SceneDataError for a file that does not hold exactly one root.
  Prefab(SceneFile file, AssetLookup assets);
  // Parses the text too (SceneDataError for one that is not a scene file).
  static Ref<Prefab> FromText(std::string_view text, std::string source, AssetLookup assets);

  const SceneFile& File() const { return file_; }
  const AssetLookup& Assets() const { return assets_; }

 private:
  SceneFile file_;
  AssetLookup assets_;
};

// The prefab of a bundle's scene data, parsed at its first use and kept with
// the asset; names in it are looked up in its bundle first, then as `fallback` does.
Ref<Prefab> PrefabOf(const BundleSceneData& asset, const AssetLookup& fallback);

// A new copy of the prefab's tree under parent (null: at the scene root), as
// its last child. Throws SceneDataError; nothing of the tree stays then.
Ref<SceneObject> Instantiate(Engine& engine, const Prefab& prefab, const Ref<SceneObject>& parent);

}  // namespace engine
