/*
 * Looks up a text resource in the current engine and moves the found record into a new shared
 * wrapper.
 */
#include "packages/text_asset.h"

#include "engine/assets/resources.h"
#include "engine/engine.h"

namespace packages {

std::shared_ptr<TextAsset> TextAsset::Load(const std::string& name) {
  auto asset = engine::Engine::Current().BuildResources().LoadText(name);
  return asset ? std::make_shared<TextAsset>(std::move(*asset)) : nullptr;
}

}  // namespace packages
