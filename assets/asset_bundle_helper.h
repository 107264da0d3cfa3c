#pragma once
// The loaders of scrambled asset bundles, from the three sources Lua picks
// from: the install-time asset pack "EncryptedAssetBundles", a file in
// persistent storage, and the build's streaming files. All are static and
// run on the main thread, when Lua calls them.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_bundle_map.h"
#include "engine/assets/asset_bundle.h"

namespace assets {

class AssetBundleHelper {
 public:
  AssetBundleHelper() = delete;

  static constexpr std::string_view kAssetPackName = "EncryptedAssetBundles";
  // How long the copy pauses once its read has ended.
  static constexpr int kCopyPauseMs = 50;

  // Logs the pack request's status name; with any error code but NoError the
  // map is empty. Otherwise each name in order: its location in the pack read
  // whole, unscrambled with AssetBundleFileStream::KEY and loaded from memory;
  // names not in the pack are left out, a bundle that does not load maps to
  // null. A name given twice throws std::invalid_argument when its second copy
  // is added; the bundles loaded before it stay loaded.
  static std::shared_ptr<AssetBundleMap> LoadFromAssetPack(
      const std::vector<std::string>& bundleNames);

  // The file at `path` (used unchanged) opened as an AssetBundleFileStream for
  // reading, which stays with the loaded bundle. Throws when it cannot be
  // opened; null when it holds no bundle.
  static engine::Ref<engine::AssetBundle> LoadFromPersistentData(const std::filesystem::path& path);

  // The streaming file at `path`: "File not found" + path logged and null when
  // there is none; null without a message when it is empty; otherwise read
  // whole and loaded through an AssetBundleMemoryStream.
  static engine::Ref<engine::AssetBundle> LoadFromStreamingAssets(const std::string& path);

  // Copies "a/" + fileName from the streaming files to the same place in the
  // persistent data folder, still scrambled, through the engine's web read;
  // blocks until the read ends, then pauses kCopyPauseMs. A source that is
  // missing, unreadable or empty, or a name that leaves either root, writes
  // nothing and logs nothing. The destination is replaced whole.
  static void CopyStreamingAssetToPersistentPath(const std::string& fileName);

  // Part of what Lua sees; on the device they never find anything.
  static std::vector<std::string> GetAllAssetBundleNames();
  static std::vector<std::string> GetAssetNamesFromAssetBundle(const std::string& bundle);
  static std::vector<std::string> GetAssetPathsFromAssetBundleAndAssetName(
      const std::string& bundleName, const std::string& assetName);
  static engine::Ref<engine::BundleAsset> LoadAssetAtPath(const std::string& path,
                                                          engine::AssetKind type);
};

}  // namespace assets
