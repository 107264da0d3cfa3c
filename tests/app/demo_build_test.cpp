// The demo build in the repository is consistent: its configuration loads and
// its ciphered resources and code manifest are exactly what m3pack build makes
// of its Lua sources with its key.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/build_config.h"
#include "tests/support/temp_dir.h"
#include "tools/code_build.h"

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
  host::BuildConfig::LoadFromBuildFolder(demo);
  testsupport::TempDir out;
  tools::WriteBuildResources(tools::ReadLuaSources(demo / "source"), out.Path());
  std::vector<std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(out.Path()))
    if (entry.is_regular_file()) written.push_back(fs::relative(entry.path(), out.Path()).string());
  ASSERT_GE(written.size(), 2u);
  for (const auto& name : written) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(demo / "resources" / name)) << "run the demo_resources target";
    EXPECT_EQ(Read(demo / "resources" / name), Read(out.Path() / name))
        << "demo/resources is stale: run the demo_resources target";
  }
  host::BuildConfig::ResetToDefaults();
}

}  // namespace
