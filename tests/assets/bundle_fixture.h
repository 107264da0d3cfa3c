#pragma once
// Bundles for the tests (tests/engine/assets/sample_bundle.h), and a fixture
// with a virtual-clock engine whose streaming, persistent and asset-pack
// folders live in its temporary folder. Every bundle still loaded at the end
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
#include "tests/engine/assets/sample_bundle.h"
#include "tests/support/temp_engine.h"

namespace assets_test {

namespace fs = std::filesystem;
using engine::AssetKind;
using engine::bundle_format::SourceAsset;

using enginetest::PngOf;
using enginetest::SampleBundle;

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
    fs::create_directories(Streaming());
    engine_.Restart();
    assets::SetScramblingKey(assets::kDefaultScramblingKey);
    assets::InitStreamingReader();
    assets::SetAssetDeliveryClient(
        std::make_shared<assets::FolderAssetDelivery>(engine_ / "assetpacks"));
  }
  ~BundleTest() override {
    engine::AssetBundle::UnloadAll(true);
    engine_.Reset();
    assets::SetStreamingReader(nullptr);
    assets::SetAssetDeliveryClient(nullptr);
    assets::SetScramblingKey(assets::kDefaultScramblingKey);
  }

  fs::path Streaming() const { return engine_ / "streaming"; }
  fs::path Persistent() const { return engine_ / "data"; }
  fs::path PackFolder() const { return engine_ / "assetpacks" / "EncryptedAssetBundles"; }
  uint8_t Key() const { return assets::kDefaultScramblingKey; }

  testsupport::TempEngine engine_{std::nullopt};
  engine::LogCapture log_;
};

}  // namespace assets_test
