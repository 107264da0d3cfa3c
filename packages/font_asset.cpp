/*
 * Keeps fonts in one name-to-font map shared by Create and Find. The default font lives outside
 * that map, so both check for its name first.
 */
#include "packages/font_asset.h"

#include <map>
#include <stdexcept>

namespace packages {
namespace {

std::map<std::string, std::shared_ptr<FontAsset>, std::less<>>& Registry() {
  static std::map<std::string, std::shared_ptr<FontAsset>, std::less<>> fonts;
  return fonts;
}

}  // namespace

FontAsset::FontAsset(std::string name) : name_(std::move(name)) {}

std::shared_ptr<FontAsset> FontAsset::Create(const std::string& name) {
  if (name.empty()) throw std::invalid_argument("a font asset needs a name");
  if (name == kDefaultName) return Default();
  // Indexing adds an empty slot for a new name, and filling it through the reference registers the
  // font.
  auto& slot = Registry()[name];
  if (!slot) slot = std::make_shared<FontAsset>(name);
  return slot;
}

std::shared_ptr<FontAsset> FontAsset::Find(const std::string& name) {
  if (name == kDefaultName) return Default();
  auto& fonts = Registry();
  auto it = fonts.find(name);
  return it == fonts.end() ? nullptr : it->second;
}

std::shared_ptr<FontAsset> FontAsset::Default() {
  static const auto font = std::make_shared<FontAsset>(kDefaultName);
  return font;
}

void FontAsset::ResetRegistry() {
  Registry().clear();
  // The default font outlives the clearing of the map, so its fallbacks have to be emptied
  // separately.
  Default()->fallbacks->clear();
}

}  // namespace packages
