#pragma once
// How scene files find the assets they name: sprites by their build
// resource name, fonts by family, the assets of a bundle, and any asset type
// a subsystem teaches them (skeleton data, curves) with AddSceneAssetLoader.

#include <functional>
#include <string>
#include <typeinfo>

#include "engine/assets/asset_bundle.h"
#include "engine/scene_data/scene_file.h"

namespace engine {

class Engine;

using SceneAssetLoader = std::function<Ref<Object>(Engine& engine, const std::string& name)>;
// One loader per type; a second for the same type replaces the first.
void AddSceneAssetLoader(const std::type_info& type, SceneAssetLoader loader);

// Build resources and the loaders added.
AssetLookup ResourceAssets(Engine& engine);
// The bundle's assets (a texture asset serves sprite and texture fields),
// then `fallback`.
AssetLookup BundleAssetsThen(const Ref<AssetBundle>& bundle, AssetLookup fallback);

}  // namespace engine
