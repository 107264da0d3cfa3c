// m3pack build's work: ciphered resources and the build's code manifest.

#include "tools/code_build.h"

#include <gtest/gtest.h>

#include "cdn/lua_table_text.h"
#include "tests/tools/pipeline_fixture.h"

namespace tools_test {
namespace {

// Builds small source folders into ciphered resources and checks them from the client's side. The
// build tests write sources through the fixture, hand the list from ReadLuaSources to
// WriteBuildResources, then decipher what landed in resources_ and compare it with the input. The
// manifest holds digests of the ciphered modules, so changing one module changes two files.
// CipherFile is tested apart from that path, on single files.
class CodeBuildTest : public PipelineTest {
 protected:
  // Can be initialised from build_ here because the base fixture is constructed before this
  // member.
  fs::path resources_ = build_ / "resources";
};

TEST_F(CodeBuildTest, CiphersEveryModuleAndListsItsCipheredMd5) {
  Source("Main.lua", "return 1");
  Source("game/ui/Panel.lua", "return 'panel'");
  Source("empty.lua", "");
  const auto result = tools::WriteBuildResources(tools::ReadLuaSources(source_), resources_);
  EXPECT_EQ(result.modules, 3u);
  // The three modules and the manifest, which the modules count leaves out.
  EXPECT_EQ(result.files_written, 4u);

  const std::string panel = ReadFile(resources_ / "game" / "ui" / "Panel.lua");
  EXPECT_EQ(Decipher(panel), "return 'panel'");  // with the build's own key
  // Ciphering adds no header or padding to an empty source, so its digest below is the well-known
  // MD5 of zero bytes.
  EXPECT_EQ(fs::file_size(resources_ / "empty.lua"), 0u);

  // The manifest is ciphered too, and its digests cover the ciphered files, not the sources. Keys
  // drop the .lua ending and come in byte order, which puts "Main" before "empty".
  const auto manifest = ClientReads(Decipher(ReadFile(resources_ / "PackageResourceMd5.lua")));
  EXPECT_EQ(manifest, (cdn::LuaTableEntries{
                          {"Main", host::Crypt::CryptMD5Bytes(ReadFile(resources_ / "Main.lua"))},
                          {"empty", "d41d8cd98f00b204e9800998ecf8427e"},
                          {"game/ui/Panel", host::Crypt::CryptMD5Bytes(panel)},
                      }));
}

// Scene files ride with the code: ciphered beside the modules under their own
// names, listed in the manifest by their path with its ending; one that is
// not a scene file stops the build naming it.
TEST_F(CodeBuildTest, SceneFilesShipWithTheCode) {
  const std::string prefab = R"({"format": "m3scene 1", "objects": [{"name": "Row"}]})";
  Source("game/row.lua", "return {}");
  Source("ui/Row.prefab.json", prefab);
  Source("Level.scene.json", R"({"format": "m3scene 1", "objects": []})");
  Source("notes.json", "not shipped");
  auto sources = tools::ReadLuaSources(source_);
  tools::CheckLuaSourcesCompile(sources);
  const auto result = tools::WriteBuildResources(sources, resources_);
  // One Lua module and two scene files; notes.json has neither scene ending and is not counted.
  EXPECT_EQ(result.modules, 3u);
  EXPECT_EQ(Decipher(ReadFile(resources_ / "ui" / "Row.prefab.json")), prefab);
  EXPECT_FALSE(fs::exists(resources_ / "notes.json"));
  const auto manifest = ClientReads(Decipher(ReadFile(resources_ / "PackageResourceMd5.lua")));
  ASSERT_EQ(manifest.size(), 3u);
  EXPECT_EQ(manifest[0].first, "Level.scene.json");
  EXPECT_EQ(manifest[2].first, "ui/Row.prefab.json");

  // Here objects is a JSON object where the check wants an array.
  Source("ui/Broken.prefab.json", R"({"format": "m3scene 1", "objects": {}})");
  try {
    tools::CheckLuaSourcesCompile(tools::ReadLuaSources(source_));
    ADD_FAILURE() << "a broken scene file passed";
  } catch (const tools::LuaSourceError& e) {
    EXPECT_NE(
        std::string(e.what()).find("Broken.prefab.json: objects: an array of objects expected"),
        std::string::npos)
        << e.what();
  }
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
  // The new text of b.lua changes its digest, and with it the manifest, while a.lua is left alone.
  EXPECT_EQ(tools::WriteBuildResources(tools::ReadLuaSources(source_), resources_).files_written,
            2u);  // b and the manifest
  EXPECT_EQ(Snapshot(resources_)["a.lua"], before.at("a.lua"));
}

TEST_F(CodeBuildTest, SingleFileCipherRoundTripsAndFailsClearly) {
  Source("a.lua", "print('x')");
  tools::CipherFile(source_ / "a.lua", folder_.Path() / "out" / "a.lua");
  EXPECT_EQ(Decipher(ReadFile(folder_.Path() / "out" / "a.lua")), "print('x')");
  // The cipher is its own inverse: a second pass over the ciphered file gives back the source.
  tools::CipherFile(folder_.Path() / "out" / "a.lua", folder_.Path() / "back.lua");
  EXPECT_EQ(ReadFile(folder_.Path() / "back.lua"), "print('x')");
  EXPECT_THROW(tools::CipherFile(folder_.Path() / "missing.lua", folder_.Path() / "x.lua"),
               std::runtime_error);
  // A source that cannot be read must not leave an output file behind.
  EXPECT_FALSE(fs::exists(folder_.Path() / "x.lua"));
}

}  // namespace
}  // namespace tools_test
