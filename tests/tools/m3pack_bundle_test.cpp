// m3pack bundle and assetpack, and the tool's own arguments and help: the
// sub-commands in process, and the real executable's exit statuses and
// one-line errors.

#include <gtest/gtest.h>

#include "assets/asset_pack_index.h"
#include "engine/component_kinds.h"
#include "engine/scene_data/prefab.h"
#include "engine/ui/image.h"
#include "tests/assets/bundle_fixture.h"
#include "tests/support/png_encode.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_engine.h"
#include "tests/tools/m3pack_run.h"
#include "tools/asset_pack_tool.h"
#include "tools/bundle_tool.h"

namespace tools_test {
namespace {

using assets_test::PngOf;
using assets_test::ReadFile;
using assets_test::Scrambled;
using assets_test::WriteFile;
namespace fs = std::filesystem;

// Packs small source trees made in a temporary folder and checks what comes out: exit codes,
// messages, bundle bytes and pack files. The fixture writes two usable sources and a dot file;
// tests that need other input add folders of their own beside them. Command tests go through Pack,
// which yields the exit code, output and error text separately, while the asset tests call
// CollectBundleAssets and BuildBundle directly to inspect kinds, payloads and loaded prefabs.
// RunTool starts the built program for the closing test.
class M3packTest : public ::testing::Test {
 protected:
  M3packTest() {
    WriteFile(dir_ / "src" / "hello.txt", "hi");
    WriteFile(dir_ / "src" / "ui" / "logo.png", PngOf(3, 5));
    WriteFile(dir_ / "src" / ".hidden", "skipped");
  }
  // UnloadAll is static, so loaded bundles are not tied to one fixture object; clearing them here
  // keeps one test's bundles from reaching the next. The body runs before dir_ is destroyed.
  ~M3packTest() override { engine::AssetBundle::UnloadAll(true); }
  std::string Src() const { return (dir_ / "src").string(); }
  testsupport::TempDir dir_;
};

TEST_F(M3packTest, BadArgumentsExitWith2AndOneLine) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"bundle", Src()}, "expected 2 paths, got 1"},
      {{"bundle", "--key", "256", Src(), "out"}, "--key expects a number from 0 to 255"},
      {{"bundle", "--key", "0x1g", Src(), "out"}, "got '0x1g'"},
      {{"bundle", "--key=-1", Src(), "out"}, "got '-1'"},
      {{"bundle", "--key"}, "--key needs a value"},
      {{"bundle", "--key", "1", "--key", "2", Src(), "out"}, "--key is given twice"},
      {{"bundle", "--colour", "red", Src(), "out"}, "unknown option '--colour'"},
      {{"bundle", "--name=", Src(), "out"}, "needs a name"},
      {{"assetpack", "--max-pack-bytes", "0", Src(), "out"}, "positive number of bytes"},
      {{"assetpack", Src(), "out", "extra"}, "expected 2 paths, got 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const PackOutcome o = Pack(c.args);
    EXPECT_EQ(o.exit_code, 2);
    EXPECT_EQ(Lines(o.err), 1u) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    // rfind with position 0 can match only at the start, so this checks that the line begins with
    // the tool's name.
    EXPECT_EQ(o.err.rfind("m3pack", 0), 0u) << o.err;
    EXPECT_EQ(o.out, "");
  }
  // The refused calls name "out" relative to the working directory; arguments must be checked
  // before anything is written there.
  EXPECT_FALSE(fs::exists("out"));
}

TEST_F(M3packTest, HelpListsTheCommandsAndEachCommandsArguments) {
  PackOutcome o = Pack({"--help"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_NE(o.out.find("bundle"), std::string::npos);
  EXPECT_NE(o.out.find("assetpack"), std::string::npos);
  // Help wins over the path count: one path alone would otherwise be refused with exit code 2.
  o = Pack({"bundle", Src(), "--help"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.out.rfind("usage: m3pack bundle", 0), 0u) << o.out;
  o = Pack({"assetpack", "-h"});
  EXPECT_EQ(o.out.rfind("usage: m3pack assetpack", 0), 0u) << o.out;
}

TEST_F(M3packTest, FailedWorkExitsWith1NamingTheFile) {
  WriteFile(dir_ / "bad" / "broken.png", "no png");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"bundle", (dir_ / "none").string(), (dir_ / "o").string()}, "does not exist"},
      {{"bundle", (dir_ / "bad").string(), (dir_ / "o").string()}, "broken.png: not a PNG image"},
      {{"assetpack", (dir_ / "none").string(), (dir_ / "o").string()}, "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const PackOutcome o = Pack(c.args);
    EXPECT_EQ(o.exit_code, 1);
    EXPECT_EQ(Lines(o.err), 1u) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
}

TEST_F(M3packTest, BundleScramblesTheFoldersBundleWithTheKey) {
  const fs::path out = dir_ / "out" / "ui.bundle";
  const PackOutcome o = Pack({"bundle", "--key", "0x3c", Src(), out.string()});
  ASSERT_EQ(o.exit_code, 0) << o.err;
  // Two assets, not three: the dot file is left out. Without --name the bundle takes the output's
  // file name, ui.bundle.
  EXPECT_EQ(o.out, "bundled 2 assets into " + out.string() + " (bundle \"ui.bundle\")\n");
  EXPECT_EQ(ReadFile(out), Scrambled(tools::BuildBundle(Src(), "ui.bundle"), 0x3c));

  // Scrambling a second time with the same key restores the plain bundle, so the helper serves for
  // both directions.
  auto bundle = engine::AssetBundle::LoadFromMemory(Scrambled(ReadFile(out), 0x3c));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->AssetNames(), (std::vector<std::string>{"hello", "ui/logo"}));
  EXPECT_EQ(bundle->LoadAsset("ui/logo")->Kind(), engine::AssetKind::Texture);

  // This run overwrites the same output. It passes no --key, so the expected bytes use the default
  // key.
  ASSERT_EQ(Pack({"bundle", "--name", "renamed", Src(), out.string()}).exit_code, 0);
  EXPECT_EQ(ReadFile(out),
            Scrambled(tools::BuildBundle(Src(), "renamed"), assets::kDefaultScramblingKey));
}

TEST_F(M3packTest, SourcesBecomeAssetsOfTheirKind) {
  const fs::path src = dir_ / "kinds";
  WriteFile(src / "a.JSON", "{}");
  WriteFile(src / "b.curve", R"([{"time": 1, "value": 2, "inTangent": 3}])");
  WriteFile(src / "c.manifest", R"([{"bundle": "x", "dependencies": ["y"]}, {"bundle": "y"}])");
  WriteFile(src / "d.dat", "raw");
  WriteFile(src / "noext", "raw too");
  // The checks below go by index, so they also rely on the assets coming back in the order of
  // their names. The extension is matched without regard to case: a.JSON becomes a Text asset.
  const auto assets = tools::CollectBundleAssets(src);
  ASSERT_EQ(assets.size(), 5u);
  EXPECT_EQ(assets[0].kind, engine::AssetKind::Text);
  EXPECT_EQ(assets[1].kind, engine::AssetKind::Curve);
  // The source gives no outTangent, and it is read as 0: time 1, value 2, inTangent 3, outTangent
  // 0.
  EXPECT_EQ(engine::bundle_format::DecodeCurve(assets[1].payload), (engine::Curve{{{1, 2, 3, 0}}}));
  EXPECT_EQ(assets[2].kind, engine::AssetKind::Manifest);
  // An entry without a dependencies list, such as y, gets an empty one.
  EXPECT_EQ(engine::bundle_format::DecodeManifest(assets[2].payload),
            (std::vector<engine::ManifestEntry>{{"x", {"y"}}, {"y", {}}}));
  EXPECT_EQ(assets[3].kind, engine::AssetKind::Bytes);
  EXPECT_EQ(assets[4].name, "noext");
}

// A bundle's prefab names the bundle's own textures; made with Instantiate it
// has them as sprites.
TEST_F(M3packTest, APrefabInABundleIsMadeWithTheBundlesSprites) {
  const fs::path src = dir_ / "screens";
  WriteFile(src / "gems" / "red.png", testsupport::EncodePng(6, 4, 220, 20, 40, 255));
  WriteFile(src / "ui" / "Gem.prefab.json", R"({"format": "m3scene 1", "objects": [
      {"name": "Gem", "components": [{"kind": "Engine.UI.Image", "sprite": "gems/red"}]}]})");
  WriteFile(src / "ui" / "Bad.prefab.json", R"({"format": "m3scene 1", "objects": [{}]})");
  const auto assets = tools::CollectBundleAssets(src);
  ASSERT_EQ(assets.size(), 3u);
  // The full ending .prefab.json is dropped from the name, not just .json. The order is gems/red,
  // ui/Bad, ui/Gem, which puts Gem at index 2.
  EXPECT_EQ(assets[2].name, "ui/Gem");
  EXPECT_EQ(assets[2].kind, engine::AssetKind::SceneData);

  // The kind must be registered before the prefab is made, since the scene data refers to the
  // component only by the text "Engine.UI.Image".
  engine::AddComponentKind(
      engine::ComponentKindOf<engine::ui::Image>("Engine.UI.Image", engine::AddingByName::Allowed));
  testsupport::TempEngine engine;
  auto bundle = engine::AssetBundle::LoadFromMemory(tools::BuildBundle(src.string(), "screens"));
  ASSERT_TRUE(bundle);
  auto data = std::dynamic_pointer_cast<engine::BundleSceneData>(bundle->LoadAsset("ui/Gem"));
  ASSERT_TRUE(data);
  auto prefab = engine::PrefabOf(*data, nullptr);
  // The second call must return the same prefab as the first, not an equal copy.
  EXPECT_EQ(engine::PrefabOf(*data, nullptr), prefab) << "parsed once";
  auto gem = engine::Instantiate(*engine, *prefab, nullptr);
  auto sprite = gem->GetComponent<engine::ui::Image>()->GetSprite();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->Name(), "gems/red");
  EXPECT_EQ(sprite->GetTexture()->Width(), 6);

  auto bad = std::dynamic_pointer_cast<engine::BundleSceneData>(bundle->LoadAsset("ui/Bad"));
  ASSERT_TRUE(bad);
  try {
    // Collecting and building the bundle accepted the nameless object; the error appears only when
    // its prefab is used. Both calls stand inside the try, so either may throw it.
    engine::Instantiate(*engine, *engine::PrefabOf(*bad, nullptr), nullptr);
    ADD_FAILURE() << "an object without a name was made";
  } catch (const engine::SceneDataError& e) {
    // Line puts the given source name in front of the message, followed by the path of the faulty
    // field.
    EXPECT_EQ(e.Line("screens:ui/Bad"),
              "screens:ui/Bad: name: every object needs a name (a string)");
  }
}

TEST_F(M3packTest, SourcesThatCannotBeAssetsAreRefusedByName) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    const char* message;
  } cases[] = {
      {"two texts of one name",
       {{"x.txt", "1"}, {"x.md", "2"}},
       "x.txt and x.md are both the Text asset \"x\""},
      {"a curve that is not JSON", {{"c.curve", "[1,"}}, "c.curve: "},
      {"a curve key without a value", {{"c.curve", R"([{"time": 0}])"}}, "no \"value\""},
      {"a manifest listing a bundle twice",
       {{"m.manifest", R"([{"bundle": "a"}, {"bundle": "a"}])"}},
       "lists the bundle \"a\" twice"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own folder, case0, case1 and so on, so the files of one cannot clash with
    // those of another.
    const fs::path src = dir_ / ("case" + std::to_string(n++));
    for (const auto& [name, text] : c.files) WriteFile(src / name, text);
    try {
      tools::CollectBundleAssets(src);
      ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
      // The message is matched in part, which leaves the wording around it free but requires the
      // file, asset or field to be named.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(M3packTest, AssetPackFillsPackFilesUpToTheLimitAndIndexesEveryAsset) {
  const fs::path src = dir_ / "bundles";
  WriteFile(src / "a.bundle", std::string(60, 'a'));
  WriteFile(src / "b.bundle", std::string(50, 'b'));
  WriteFile(src / "c.bundle", std::string(300, 'c'));
  WriteFile(src / "d" / "e.bundle", "");
  const fs::path pack = dir_ / "pack";
  // A pack file the new build does not write itself; it must be gone afterwards, or old data would
  // lie beside the new index.
  WriteFile(pack / "pack-7.bin", "left from an earlier build");
  const PackOutcome o = Pack({"assetpack", "--max-pack-bytes", "100", src.string(), pack.string()});
  ASSERT_EQ(o.exit_code, 0) << o.err;
  const auto index = assets::ParseAssetPackIndex(ReadFile(pack / "index.json"));
  // With a limit of 100, a.bundle fills 60 bytes and b.bundle would bring that to 110, so it opens
  // pack-1. The 300 bytes of c.bundle exceed the limit alone; they are neither split nor refused
  // but get a file of their own. That file is already over the limit, so even the empty asset goes
  // to the next one.
  EXPECT_EQ(index, (std::vector<assets::AssetPackEntry>{{"a.bundle", "pack-0.bin", 0, 60},
                                                        {"b.bundle", "pack-1.bin", 0, 50},
                                                        {"c.bundle", "pack-2.bin", 0, 300},
                                                        {"d/e.bundle", "pack-3.bin", 0, 0}}));
  EXPECT_EQ(ReadFile(pack / "pack-2.bin"), std::string(300, 'c'));
  EXPECT_TRUE(fs::exists(pack / "pack-3.bin")) << "an empty asset still has its file";
  EXPECT_FALSE(fs::exists(pack / "pack-7.bin"));

  // Under the default limit all four assets fit in one file, so b.bundle starts at offset 60,
  // right behind a.bundle. The pack files 1 to 3 of the previous run have become stale.
  ASSERT_EQ(Pack({"assetpack", src.string(), pack.string()}).exit_code, 0);
  const auto one_file = assets::ParseAssetPackIndex(ReadFile(pack / "index.json"));
  ASSERT_EQ(one_file.size(), 4u);
  EXPECT_EQ(one_file[1], (assets::AssetPackEntry{"b.bundle", "pack-0.bin", 60, 50}));
  EXPECT_EQ(ReadFile(pack / "pack-0.bin"),
            std::string(60, 'a') + std::string(50, 'b') + std::string(300, 'c'));
  EXPECT_FALSE(fs::exists(pack / "pack-1.bin"));
}

// The real executable: exit statuses and where the messages go.
PackOutcome RunTool(const std::string& arguments) {
  // The command's output is returned as one text and stored as out, with err left empty; that is
  // why the test below counts the error line in out.
  const auto run = testsupport::RunCommand(M3PACK_PATH, arguments);
  return {run.exit_code, run.output, ""};
}

TEST_F(M3packTest, TheExecutableExitsWith0Or1Or2) {
  EXPECT_EQ(RunTool("--help").exit_code, 0);
  const PackOutcome bad = RunTool("bundle --key 999 a b");
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_EQ(Lines(bad.out), 1u) << bad.out;
  // The paths are in single quotes so that the shell passes each one as a single argument, even
  // with spaces in it.
  EXPECT_EQ(RunTool("bundle '" + (dir_ / "none").string() + "' '" + (dir_ / "o").string() + "'")
                .exit_code,
            1);
  const PackOutcome ok = RunTool("bundle '" + Src() + "' '" + (dir_ / "o.bundle").string() + "'");
  EXPECT_EQ(ok.exit_code, 0) << ok.out;
  EXPECT_TRUE(fs::exists(dir_ / "o.bundle"));
}

}  // namespace
}  // namespace tools_test
