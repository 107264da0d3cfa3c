// Random bytes, every truncation and random corruptions of a valid bundle:
// the loader gives null or a bundle, and loading every asset of a bundle that
// opened never crashes (the sanitizer build checks memory while it runs).

#include <gtest/gtest.h>

#include <random>

#include "engine/assets/asset_bundle.h"
#include "engine/log.h"
#include "tests/engine/assets/sample_bundle.h"

namespace enginetest {
namespace {

using engine::AssetBundle;

class BundleFuzzTest : public ::testing::Test {
 protected:
  BundleFuzzTest() { engine::Log::SetConsole(false); }
  ~BundleFuzzTest() override {
    AssetBundle::UnloadAll(true);
    engine::Log::SetConsole(true);
  }

  // Loads, loads every asset and unloads; true when the bundle opened.
  bool Exercise(const std::string& bytes) {
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    if (!bundle) return false;
    for (const auto& name : bundle->AssetNames()) bundle->LoadAsset(name);
    bundle->LoadAllAssets();
    bundle->Unload(true);
    return true;
  }
};

TEST_F(BundleFuzzTest, RandomBytesNeverOpen) {
  std::mt19937 random(20240601);
  for (int i = 0; i < 3000; ++i) {
    std::string bytes(random() % 300, '\0');
    for (auto& b : bytes) b = static_cast<char>(random());
    // Half of them start like a bundle, to get past the magic and version.
    if (i % 2 == 0 && bytes.size() >= 8) bytes.replace(0, 8, std::string("M3AB\1\0\0\0", 8));
    EXPECT_FALSE(Exercise(bytes)) << "case " << i;
  }
}

TEST_F(BundleFuzzTest, EveryTruncationIsRefused) {
  const std::string good = SampleBundle();
  for (size_t n = 0; n < good.size(); ++n) {
    // Cut inside the header or index: refused. Cut in the payloads: refused
    // too, as the index names bytes beyond the end.
    EXPECT_FALSE(Exercise(good.substr(0, n))) << "cut at " << n;
  }
  EXPECT_TRUE(Exercise(good));
}

TEST_F(BundleFuzzTest, CorruptedBundlesNeverCrash) {
  const std::string good = SampleBundle();
  std::mt19937 random(7);
  int opened = 0;
  for (int i = 0; i < 5000; ++i) {
    std::string bytes = good;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] = static_cast<char>(random());
    opened += Exercise(bytes);
  }
  // Flips in payloads leave the bundle openable: the run covered both paths.
  EXPECT_GT(opened, 0);
  EXPECT_LT(opened, 5000);
}

}  // namespace
}  // namespace enginetest
