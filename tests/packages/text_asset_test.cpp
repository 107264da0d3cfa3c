// Text assets come from the build resources by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "packages/text_asset.h"
#include "tests/packages/packages_fixture.h"

namespace packagestest {
namespace {

TEST_F(PackagesTest, ATextAssetLoadsFromTheBuildResources) {
  std::filesystem::create_directories(engine_ / "resources" / "texts");
  // The temporary stream closes at the end of the statement, so the text is on disk before Lua
  // loads it.
  std::ofstream(engine_ / "resources" / "texts" / "style.txt") << "h1 {size: 2}\n";
  // This file does exist, so the nil for '../outside.txt' below comes from leaving the resources
  // folder, not from a missing file.
  std::ofstream(engine_ / "outside.txt") << "not a resource";
  EXPECT_EQ(Text("CS.TextRendering.TextAsset.Load('texts/style.txt').text"), "h1 {size: 2}\n");
  EXPECT_EQ(Text("CS.TextRendering.TextAsset.Load('texts/style.txt').name"), "texts/style.txt");
  EXPECT_EQ(Text("CS.TextRendering.TextAsset.Load('texts/none.txt')"), "nil");
  EXPECT_EQ(Text("CS.TextRendering.TextAsset.Load('../outside.txt')"), "nil");
}

}  // namespace
}  // namespace packagestest
