// The demo build's bundles and asset pack are what m3pack makes of
// demo/bundles, and the demo's Lua loads them from two sources.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "engine/assets/texture.h"
#include "tests/assets/bundle_fixture.h"
#include "tests/support/run_command.h"
#include "tools/asset_pack_tool.h"
#include "tools/bundle_tool.h"
#include "tools/gem_sprites.h"

namespace assets_test {
namespace {

const fs::path kDemo = M3_DEMO_DIR;
// Shown by checks that compare the demo folder with a fresh build. Rebuilds go to temporary
// folders, so a stale demo stays as it is until the target is built.
constexpr const char* kStale = "demo's bundles are stale: build the demo_bundles target";

TEST(DemoBundlesTest, TheStreamedBundleIsItsSourceBuiltWithTheDefaultKey) {
  testsupport::TempDir out;
  tools::WriteScrambledBundle(kDemo / "bundles" / "greeting", out / "greeting.bundle",
                              "greeting.bundle", assets::kDefaultScramblingKey);
  // ReadFile gives an empty string for a missing file, so existence is asserted first to make the
  // cause clear.
  ASSERT_TRUE(fs::exists(kDemo / "streaming" / "a" / "greeting.bundle")) << kStale;
  EXPECT_EQ(ReadFile(kDemo / "streaming" / "a" / "greeting.bundle"),
            ReadFile(out / "greeting.bundle"))
      << kStale;
}

TEST(DemoBundlesTest, TheGemSpritesAreWhatTheirGeneratorDraws) {
  const fs::path folder = kDemo / "bundles" / "gems";
  size_t files = 0;
  // Each regular file adds 1. An equal count, together with the check below that each style has
  // its file, means that no sprite of a removed style is left over.
  for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file();
  EXPECT_EQ(files, tools::DemoGemStyles().size()) << kStale;
  for (const tools::GemStyle& gem : tools::DemoGemStyles()) {
    SCOPED_TRACE(gem.name);
    const fs::path file = folder / (gem.name + ".png");
    ASSERT_TRUE(fs::exists(file)) << kStale;
    // Pixels, not bytes: another zlib may pack the same picture otherwise.
    const auto kept = engine::Texture::FromPng(ReadFile(file));
    const auto drawn = engine::Texture::FromPng(tools::DrawGemPng(gem, tools::kDefaultGemSide));
    // The sizes are asserted, not just expected, because the loop below reads both pictures at the
    // first one's coordinates.
    ASSERT_EQ(kept->Width(), drawn->Width()) << kStale;
    ASSERT_EQ(kept->Height(), drawn->Height()) << kStale;
    // Counting first gives one failure per sprite instead of one per pixel.
    int differing = 0;
    for (int y = 0; y < kept->Height(); ++y)
      for (int x = 0; x < kept->Width(); ++x)
        differing += !(kept->PixelAt(x, y) == drawn->PixelAt(x, y));
    EXPECT_EQ(differing, 0) << kStale;
  }
}

TEST(DemoBundlesTest, TheGemsBundleIsTheGemSpritesBuilt) {
  testsupport::TempDir out;
  // Builds from the kept PNG files, not from newly drawn ones, so the bytes can be compared
  // exactly even where another zlib would pack the pictures differently.
  tools::WriteScrambledBundle(kDemo / "bundles" / "gems", out / "gems.bundle", "gems.bundle",
                              assets::kDefaultScramblingKey);
  ASSERT_TRUE(fs::exists(kDemo / "streaming" / "a" / "gems.bundle")) << kStale;
  EXPECT_EQ(ReadFile(kDemo / "streaming" / "a" / "gems.bundle"), ReadFile(out / "gems.bundle"))
      << kStale;
}

TEST(DemoBundlesTest, TheAssetPackIsItsSourceBundleBuiltAndPacked) {
  testsupport::TempDir out;
  tools::WriteScrambledBundle(kDemo / "bundles" / "packed", out / "bundles" / "packed.bundle",
                              "packed.bundle", assets::kDefaultScramblingKey);
  tools::WriteAssetPack(out / "bundles", out / "pack", tools::kDefaultMaxPackFileBytes);
  const fs::path pack = kDemo / "assetpacks" / "EncryptedAssetBundles";
  size_t files = 0;
  // Walks the fresh pack, so a file missing from the demo's pack compares as empty and fails.
  for (const auto& entry : fs::directory_iterator(out / "pack")) {
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    EXPECT_EQ(ReadFile(pack / entry.path().filename()), ReadFile(entry.path())) << kStale;
  }
  EXPECT_EQ(files, 2u);
  // The loop above cannot see extra files in the demo's pack; this count does.
  size_t demo_files = 0;
  for (const auto& entry : fs::directory_iterator(pack)) demo_files += entry.is_regular_file();
  EXPECT_EQ(demo_files, files) << kStale;
}

TEST(DemoBundlesTest, TheDemosLuaPrintsFromBothSources) {
  testsupport::TempDir data;
  // A fresh data folder keeps earlier runs from affecting this one, and the frame limit ends the
  // program. The single quotes hold paths with spaces together.
  const auto run =
      testsupport::RunCommand(M3SHELL_PATH, "--build '" + kDemo.string() + "' --data '" +
                                                data.Path().string() + "' --fast --frames 200");
  const std::string& out = run.output;
  EXPECT_EQ(run.exit_code, 0) << out;
  EXPECT_NE(out.find("demo: streamed bundle says 'hello from the streamed demo bundle' and has a "
                     "4x2 badge"),
            std::string::npos)
      << out;
  // The line break in the searched text requires the pack's message to come directly after a line
  // ending in "Available".
  EXPECT_NE(out.find("Available\ndemo: asset pack says 'hello from the demo asset pack'"),
            std::string::npos)
      << out;
  // Leaving out the first letter matches both "error" and "Error".
  EXPECT_EQ(out.find("rror"), std::string::npos) << out;
}

}  // namespace
}  // namespace assets_test
