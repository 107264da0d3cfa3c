/*
 * Implements the asset classes, which take over their data when constructed and give it up in
 * ReleaseContents, and the lookup of kind names. The manifest also answers dependency queries,
 * through a map from each bundle name to its position in the entry list.
 */
#include "engine/assets/bundle_assets.h"

#include <functional>
#include <set>
#include <stdexcept>

namespace engine {

std::string_view AssetKindName(AssetKind kind) {
  switch (kind) {
#define M3_ASSET_KIND_NAME(name, value) \
  case AssetKind::name:                 \
    return #name;
    M3_ASSET_KINDS(M3_ASSET_KIND_NAME)
#undef M3_ASSET_KIND_NAME
  }
  // Reached for a byte that matches no listed kind; IsAssetKind relies on this empty result.
  return {};
}

bool IsAssetKind(uint8_t value) {
  return !AssetKindName(static_cast<AssetKind>(value)).empty();
}

BundleAsset::BundleAsset(std::string name, AssetKind kind) : kind_(kind) {
  SetName(std::move(name));
}

BundleSceneData::BundleSceneData(std::string name, std::string text,
                                 std::weak_ptr<AssetBundle> bundle)
    : BundleAsset(std::move(name), AssetKind::SceneData),
      text_(std::move(text)),
      bundle_(std::move(bundle)) {}

void BundleSceneData::ReleaseContents() {
  text_.clear();
  text_.shrink_to_fit();
  parsed_.reset();
}

BundleText::BundleText(std::string name, std::string text)
    : BundleAsset(std::move(name), AssetKind::Text), text_(std::move(text)) {}

void BundleText::ReleaseContents() {
  // Swapping with a temporary frees the buffer, where clear() alone could keep its capacity.
  std::string().swap(text_);
}

BundleBytes::BundleBytes(std::string name, std::string bytes)
    : BundleAsset(std::move(name), AssetKind::Bytes), bytes_(std::move(bytes)) {}

void BundleBytes::ReleaseContents() {
  std::string().swap(bytes_);
}

BundleTexture::BundleTexture(std::string name, std::string png, int width, int height)
    : BundleAsset(std::move(name), AssetKind::Texture),
      png_(std::move(png)),
      width_(width),
      height_(height) {}

void BundleTexture::ReleaseContents() {
  std::string().swap(png_);
  width_ = height_ = 0;
}

BundleCurve::BundleCurve(std::string name, Curve curve)
    : BundleAsset(std::move(name), AssetKind::Curve), curve_(std::move(curve)) {}

void BundleCurve::ReleaseContents() {
  curve_ = {};
}

BundleManifest::BundleManifest(std::string name, std::vector<ManifestEntry> entries)
    : BundleAsset(std::move(name), AssetKind::Manifest), entries_(std::move(entries)) {
  // emplace reports false for a name already present, which is how a repeated bundle is found.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!by_name_.emplace(entries_[i].bundle, i).second)
      throw std::invalid_argument("the manifest lists the bundle \"" + entries_[i].bundle +
                                  "\" twice");
}

std::vector<std::string> BundleManifest::BundleNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& e : entries_) names.push_back(e.bundle);
  return names;
}

std::vector<std::string> BundleManifest::DirectDependencies(const std::string& bundle) const {
  auto it = by_name_.find(bundle);
  return it == by_name_.end() ? std::vector<std::string>{} : entries_[it->second].dependencies;
}

// Walks the dependencies depth first. If A needs B and C, B needs D, and D needs A, then A gives
// B, D, C.
std::vector<std::string> BundleManifest::AllDependencies(const std::string& bundle) const {
  std::vector<std::string> out;
  // Starting with the bundle itself keeps it out of the result when a cycle leads back to it.
  std::set<std::string, std::less<>> seen{bundle};
  // An explicit stack: a long dependency chain must not exhaust the call stack.
  std::vector<std::pair<const std::vector<std::string>*, size_t>> stack;
  auto push = [&](const std::string& name) {
    // A dependency the manifest does not list is still in the result, but adds nothing further.
    if (auto it = by_name_.find(name); it != by_name_.end())
      stack.emplace_back(&entries_[it->second].dependencies, 0);
  };
  push(bundle);
  while (!stack.empty()) {
    auto& [deps, next] = stack.back();
    if (next == deps->size()) {
      stack.pop_back();
      continue;
    }
    // The position advances before push(dep), which may reallocate the stack and leave deps and
    // next dangling. dep stays valid because it refers to a string in entries_.
    const std::string& dep = (*deps)[next++];
    if (!seen.insert(dep).second) continue;
    out.push_back(dep);
    push(dep);
  }
  return out;
}

void BundleManifest::ReleaseContents() {
  // Both go together, since by_name_ holds positions in entries_.
  entries_.clear();
  by_name_.clear();
}

}  // namespace engine
