/*
 * Finds assets by name and type for the scene file reader. ResourceAssets asks fixed sources for
 * sprites, textures and fonts, then a shared table of loaders keyed by type; BundleAssetsThen puts
 * a bundle in front of another lookup. Both return closures that run later, so the engine given to
 * ResourceAssets must outlive its lookup.
 */
#include "engine/scene_data/scene_assets.h"

#include <map>
#include <typeindex>

#include "engine/assets/bundle_assets.h"
#include "engine/assets/resources.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/engine.h"
#include "engine/ui/font.h"

namespace engine {
namespace {

// A function-local static, so the table exists at the first AddSceneAssetLoader, even one run by a
// static initializer.
std::map<std::type_index, SceneAssetLoader>& Loaders() {
  static std::map<std::type_index, SceneAssetLoader> loaders;
  return loaders;
}

}  // namespace

void AddSceneAssetLoader(const std::type_info& type, SceneAssetLoader loader) {
  Loaders()[std::type_index(type)] = std::move(loader);
}

AssetLookup ResourceAssets(Engine& engine) {
  return [&engine](const std::string& name, const std::type_info& type) -> Ref<Object> {
    if (type == typeid(Sprite)) return engine.BuildResources().LoadSprite(name);
    if (type == typeid(Texture)) {
      auto sprite = engine.BuildResources().LoadSprite(name);
      return sprite ? sprite->GetTexture() : nullptr;
    }
    if (type == typeid(ui::Font)) return ui::Font::Find(name);
    auto& loaders = Loaders();
    auto it = loaders.find(std::type_index(type));
    return it == loaders.end() ? nullptr : it->second(engine, name);
  };
}

AssetLookup BundleAssetsThen(const Ref<AssetBundle>& bundle, AssetLookup fallback) {
  // Sprites made of the bundle's textures are kept, so every field that
  // names one texture shares one sprite.
  auto sprites = std::make_shared<std::map<std::string, Ref<Sprite>>>();
  // Held weakly, so the lookup does not keep the bundle alive; once the bundle is gone or
  // unloaded, names go straight to the fallback.
  std::weak_ptr<AssetBundle> weak = bundle;
  return [weak, sprites, fallback = std::move(fallback)](
             const std::string& name, const std::type_info& type) -> Ref<Object> {
    if (auto bundle = weak.lock(); bundle && bundle->IsLoaded()) {
      if (type == typeid(Sprite) || type == typeid(Texture)) {
        // A miss leaves a null entry, which the test below treats as not yet found, so the next
        // request asks the bundle again.
        auto& sprite = (*sprites)[name];
        if (!sprite)
          if (auto png = std::dynamic_pointer_cast<BundleTexture>(
                  bundle->LoadAsset(name, AssetKind::Texture)))
            sprite = Sprite::WholeTexture(name, Texture::FromPng(png->Png()));
        if (sprite) {
          if (type == typeid(Sprite)) return sprite;
          return sprite->GetTexture();
        }
      }
    }
    return fallback ? fallback(name, type) : nullptr;
  };
}

}  // namespace engine
