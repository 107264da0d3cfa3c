#pragma once
// Asset bundles: named collections of assets in one file (format in
// engine/assets/bundle_format.h), loaded from a seekable stream or a byte array.
//
// Loading reads only the header and the index. The bundle keeps the stream,
// and each asset's bytes are read by range when the asset is first loaded,
// for as long as the bundle stays loaded; a loaded asset is cached, so loading
// it again gives the same object (until it is destroyed). A bundle stays loaded until it is
// unloaded (or the engine quits), also when nothing refers to it any more, and while it is loaded
// no other bundle of the same name can be.
//
// A stream that holds no valid bundle, a bundle whose name is already loaded
// and an asset whose bytes cannot be read or decoded all give null and one
// error line in the log; nothing is thrown for them. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/bundle_assets.h"
#include "engine/assets/bundle_format.h"
#include "engine/io/seekable_stream.h"
#include "engine/object.h"

namespace engine {

class AssetBundle : public Object {
 public:
  static Ref<AssetBundle> LoadFromStream(std::shared_ptr<SeekableStream> stream);
  // The array becomes the bundle's own; assets are read from it by range.
  static Ref<AssetBundle> LoadFromMemory(std::string bytes);

  // Every bundle loaded now, in loading order.
  static std::vector<Ref<AssetBundle>> AllLoaded();
  static void UnloadAll(bool unload_loaded_assets);

  // The operations below but Unload throw std::logic_error once the bundle
  // is unloaded.

  bool Contains(const std::string& asset_name) const;
  // Every asset's name, in stored order (a name held by assets of two kinds twice).
  std::vector<std::string> AssetNames() const;

  // The first asset of that name (of that kind) in stored order; null, with
  // no message, when there is none.
  Ref<BundleAsset> LoadAsset(const std::string& asset_name);
  Ref<BundleAsset> LoadAsset(const std::string& asset_name, AssetKind kind);
  // Every asset (of that kind) that loads, in stored order.
  std::vector<Ref<BundleAsset>> LoadAllAssets();
  std::vector<Ref<BundleAsset>> LoadAllAssets(AssetKind kind);

  // Lets go of the stream and frees the name. With unload_loaded_assets the
  // assets loaded from it are released too; without, they stay usable.
  // Unloading again does nothing. Destroying the bundle unloads it without
  // its assets.
  void Unload(bool unload_loaded_assets);
  bool IsLoaded() const { return !IsDestroyed(); }

  // Use LoadFromStream / LoadFromMemory.
  AssetBundle(std::shared_ptr<SeekableStream> stream, bundle_format::Index index);

 private:
  void ReleaseContents() override;
  // Unload's work, once the bundle is marked destroyed.
  void LetGo(bool unload_loaded_assets);
  void RequireLoaded() const;
  Ref<BundleAsset> LoadEntry(size_t i);
  Ref<BundleAsset> Decode(const bundle_format::IndexEntry& entry);

  std::shared_ptr<SeekableStream> stream_;
  bundle_format::Index index_;
  std::vector<Ref<BundleAsset>> loaded_;  // by index entry; null until loaded
};

}  // namespace engine
