// m3pack build's work: ciphered resources and the build's code manifest.

#include "tools/code_build.h"

#include <gtest/gtest.h>

#include "cdn/lua_table_text.h"
#include "tests/tools/pipeline_fixture.h"

namespace tools_test {
namespace {

class CodeBuildTest : public PipelineTest {
 protected:
  fs::path resources_ = build_ / "resources";
};

TEST_F(CodeBuildTest, CiphersEveryModuleAndListsItsCipheredMd5) {
  Source("Main.lua", "return 1");
  Source("game/ui/Panel.lua", "return 'panel'");
  Source("empty.lua", "");
  const auto result = tools::WriteBuildResources(tools::ReadLuaSources(source_), resources_);
  EXPECT_EQ(result.modules, 3u);
  EXPECT_EQ(result.files_written, 4u);

  const std::string panel = ReadFile(resources_ / "game" / "ui" / "Panel.lua");
  EXPECT_EQ(Decipher(panel), "return 'panel'");  // with the build's own key
  EXPECT_EQ(fs::file_size(resources_ / "empty.lua"), 0u);

  const auto manifest = ClientReads(Decipher(ReadFile(resources_ / "PackageResourceMd5.lua")));
  EXPECT_EQ(manifest, (cdn::LuaTableEntries{
                          {"Main", host::Crypt::CryptMD5Bytes(ReadFile(resources_ / "Main.lua"))},
                          {"empty", "d41d8cd98f00b204e9800998ecf8427e"},
                          {"game/ui/Panel", host::Crypt::CryptMD5Bytes(panel)},
                      }));
}

TEST_F(CodeBuildTest, AnUnchangedBuildRewritesNothing) {
  Source("a.lua", "return 'a'");
  Source("b.lua", "return 'b'");
  tools::WriteBuildResources(tools::ReadLuaSources(source_), resources_);
  const auto before = Snapshot(resources_);
  EXPECT_EQ(tools::WriteBuildResources(tools::ReadLuaSources(source_), resources_).files_written,
            0u);
  EXPECT_EQ(Snapshot(resources_), before);

  Source("b.lua", "return 'B'");
  EXPECT_EQ(tools::WriteBuildResources(tools::ReadLuaSources(source_), resources_).files_written,
            2u);  // b and the manifest
  EXPECT_EQ(Snapshot(resources_)["a.lua"], before.at("a.lua"));
}

TEST_F(CodeBuildTest, SingleFileCipherRoundTripsAndFailsClearly) {
  Source("a.lua", "print('x')");
  tools::CipherFile(source_ / "a.lua", folder_.Path() / "out" / "a.lua");
  EXPECT_EQ(Decipher(ReadFile(folder_.Path() / "out" / "a.lua")), "print('x')");
  tools::CipherFile(folder_.Path() / "out" / "a.lua", folder_.Path() / "back.lua");
  EXPECT_EQ(ReadFile(folder_.Path() / "back.lua"), "print('x')");
  EXPECT_THROW(tools::CipherFile(folder_.Path() / "missing.lua", folder_.Path() / "x.lua"),
               std::runtime_error);
  EXPECT_FALSE(fs::exists(folder_.Path() / "x.lua"));
}

}  // namespace
}  // namespace tools_test
