// The demo build in the repository is consistent: its configuration loads and
// its ciphered resources are exactly its Lua sources ciphered with its key.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cipher_tool.h"
#include "host/build_config.h"
#include "host/crypt.h"
#include "tests/host/test_key.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(DemoBuildTest, ResourcesAreTheSourcesCipheredWithTheBuildKey) {
  const fs::path demo = M3_DEMO_DIR;
  app::UseKeyOfBuild(demo);
  testsupport::TempDir out;
  const auto written = app::CipherTree(demo / "source", out.Path());
  ASSERT_FALSE(written.empty());
  for (const auto& name : written) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(demo / "resources" / name)) << "run the demo_resources target";
    EXPECT_EQ(Read(demo / "resources" / name), Read(out.Path() / name))
        << "demo/resources is stale: run the demo_resources target";
  }
  host::BuildConfig::ResetToDefaults();
}

}  // namespace
