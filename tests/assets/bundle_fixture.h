#pragma once
// Bundles for the tests, made with the real format writer, and a fixture
// with a virtual-clock engine whose streaming, persistent and asset-pack
// folders live in a temporary folder. Every bundle still loaded at the end
// of a test is unloaded, so tests do not see each other's bundles.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "assets/asset_bundle_file_stream.h"
#include "assets/asset_delivery.h"
#include "assets/folder_asset_delivery.h"
#include "assets/scrambling_key.h"
#include "assets/streaming_files.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_format.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "tests/support/temp_dir.h"

namespace assets_test {

namespace fs = std::filesystem;
using engine::AssetKind;
using engine::bundle_format::SourceAsset;

// The smallest PNG header the engine accepts: signature and IHDR of w x h.
inline std::string PngOf(uint32_t w, uint32_t h) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  s += std::string("\0\0\0\x0dIHDR", 8);
  for (uint32_t v : {w, h})
    for (int shift : {24, 16, 8, 0}) s += static_cast<char>((v >> shift) & 0xff);
  return s + std::string(5, '\0');
}

// A bundle with one asset of every kind.
inline std::string SampleBundle(const std::string& bundle_name = "sample.bundle") {
  engine::Curve curve{{{0, 0, 0, 2}, {0.5f, 1, -1, 0}}};
  std::vector<engine::ManifestEntry> manifest{{"sample.bundle", {"common"}}, {"common", {}}};
  return engine::bundle_format::WriteBundle(
      bundle_name,
      {{AssetKind::Text, "hello", "hello, bundle\n"},
       {AssetKind::Bytes, "blob", std::string("\0\xff\x01zz", 5)},
       {AssetKind::Texture, "badge", PngOf(64, 32)},
       {AssetKind::Curve, "fade", engine::bundle_format::EncodeCurve(curve)},
       {AssetKind::Manifest, "deps", engine::bundle_format::EncodeManifest(manifest)}});
}

inline std::string Scrambled(std::string bytes, uint8_t key) {
  assets::XorBytes(bytes, key);
  return bytes;
}

inline void WriteFile(const fs::path& file, const std::string& bytes) {
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class BundleTest : public ::testing::Test {
 protected:
  BundleTest() {
    engine::EngineOptions options;
    options.persistent_data_folder = dir_ / "persistent";
    options.streaming_root = dir_ / "streaming";
    fs::create_directories(options.streaming_root);
    engine_ = std::make_unique<engine::Engine>(options);
    assets::SetScramblingKey(assets::kDefaultScramblingKey);
    assets::InitStreamingReader();
    assets::SetAssetDeliveryClient(
        std::make_shared<assets::FolderAssetDelivery>(dir_ / "assetpacks"));
  }
  ~BundleTest() override {
    engine::AssetBundle::UnloadAll(true);
    engine_.reset();
    assets::SetStreamingReader(nullptr);
    assets::SetAssetDeliveryClient(nullptr);
    assets::SetScramblingKey(assets::kDefaultScramblingKey);
  }

  fs::path Streaming() const { return dir_ / "streaming"; }
  fs::path Persistent() const { return dir_ / "persistent"; }
  fs::path PackFolder() const { return dir_ / "assetpacks" / "EncryptedAssetBundles"; }
  uint8_t Key() const { return assets::kDefaultScramblingKey; }

  testsupport::TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  engine::LogCapture log_;
};

}  // namespace assets_test
