/*
 * Turns scene text into a shared prefab and builds object trees from it. The prefab holds the
 * parsed file together with the asset lookup its names need, and Instantiate passes both to
 * BuildSceneObjects.
 */
#include "engine/scene_data/prefab.h"

#include "engine/scene_data/scene_assets.h"

namespace engine {

Prefab::Prefab(SceneFile file, AssetLookup assets)
    : file_(std::move(file)), assets_(std::move(assets)) {
  SetName(file_.source);
  if (file_.json["objects"].size() != 1)
    throw SceneDataError("", "objects", "a prefab has exactly one root object");
}

Ref<Prefab> Prefab::FromText(std::string_view text, std::string source, AssetLookup assets) {
  return std::make_shared<Prefab>(ParseSceneFile(text, std::move(source)), std::move(assets));
}

Ref<Prefab> PrefabOf(const BundleSceneData& asset, const AssetLookup& fallback) {
  if (auto* kept = std::any_cast<Ref<Prefab>>(&asset.Parsed())) return *kept;
  auto bundle = asset.Bundle();
  std::string source = (bundle ? bundle->Name() + ":" : std::string()) + asset.Name();
  auto prefab = Prefab::FromText(asset.Text(), std::move(source),
                                 bundle ? BundleAssetsThen(bundle, fallback) : fallback);
  // Later calls return this same prefab with the lookup made here, so the fallback given at the
  // first use stays in force.
  asset.Parsed() = prefab;
  return prefab;
}

Ref<SceneObject> Instantiate(Engine& engine, const Prefab& prefab, const Ref<SceneObject>& parent) {
  return BuildSceneObjects(engine, prefab.File(), parent, prefab.Assets()).front();
}

}  // namespace engine
