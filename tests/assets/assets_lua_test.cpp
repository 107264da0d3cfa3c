// Asset bundles as the Lua game code sees them, on bundles and an asset pack
// built by m3pack's own functions.

#include "assets/assets_lua.h"

#include <gtest/gtest.h>

#include "luabridge/engine_lua.h"
#include "scripting/scripting.h"
#include "tests/assets/bundle_fixture.h"
#include "tools/asset_pack_tool.h"
#include "tools/bundle_tool.h"

namespace assets_test {
namespace {

// Gives each test the same five assets as a persistent, a streaming and an asset-pack bundle, plus
// one Lua environment. Code passed to Run, Eval and ErrorOf shares that environment's globals, so
// a test can set values in one call and check them in the next.
class AssetsLuaTest : public BundleTest {
 protected:
  AssetsLuaTest() {
    assets::RegisterLuaTypes();
    luabridge::RegisterEngineValueLuaTypes();   // the curve of a curve asset
    luabridge::RegisterEngineAssetsLuaTypes();  // the asset kinds
    env_ = std::make_unique<scripting::LuaEnvironment>();
    // One source folder with an asset of every kind, built into all three places.
    const fs::path source = engine_ / "source";
    // Lua asks for these assets by their path under the source folder without the extension:
    // art/badge.png is loaded as 'art/badge'.
    WriteFile(source / "hello.txt", "hello from Lua's bundle");
    WriteFile(source / "art" / "badge.png", PngOf(8, 4));
    WriteFile(source / "fade.curve", R"([{"time": 0, "value": 1, "outTangent": -2}])");
    WriteFile(source / "deps.manifest", R"([{"bundle": "b", "dependencies": ["c"]}])");
    // The length is given because the data starts with a NUL, at which a plain literal would end
    // and leave the string empty.
    WriteFile(source / "raw.bin", std::string("\0\1\2", 3));
    // The three bundles have equal contents but different file names, so a path in a test tells
    // which source it reads. The pack takes two steps: its bundle is built in a folder of its own,
    // and that folder is then packed.
    tools::WriteScrambledBundle(source, Persistent() / "a" / "p.bundle", "p.bundle", Key());
    tools::WriteScrambledBundle(source, Streaming() / "a" / "s.bundle", "s.bundle", Key());
    tools::WriteScrambledBundle(source, engine_ / "pack-source" / "k.bundle", "k.bundle", Key());
    tools::WriteAssetPack(engine_ / "pack-source", PackFolder(), tools::kDefaultMaxPackFileBytes);
    // Ends in a slash so that Lua code can append a file name directly.
    env_->SetGlobal("persistent", (Persistent() / "a").string() + "/");
  }
  ~AssetsLuaTest() override {
    // Bundles go first, while Lua still runs, and then the environment. The base destructor, which
    // resets the engine and the delivery client, runs after both.
    engine::AssetBundle::UnloadAll(true);
    env_.reset();
  }

  void Run(const std::string& code) { env_->DoString(code, "test"); }
  // Everything is compared as text: nil gives "nil", and a float keeps its point, as in "1.0". Of
  // several results tostring uses the first.
  std::string Eval(const std::string& expression) {
    Run("__result = tostring(" + expression + ")");
    return env_->GetGlobal<std::string>("__result");
  }
  // The message of the Lua error the code raises; empty when it raises none.
  std::string ErrorOf(const std::string& code) {
    // The code becomes a function body, so it must be a statement; a bare call is one, a bare
    // value is not. The quoted line break ends the pcall line before the result is stored.
    Run("local ok, err = pcall(function() " + code +
        " end)\n__result = ok and '' or tostring(err)");
    return env_->GetGlobal<std::string>("__result");
  }

  std::unique_ptr<scripting::LuaEnvironment> env_;
};

TEST_F(AssetsLuaTest, AllThreeSourcesLoadBundlesBuiltByTheTool) {
  // Names without local become globals, which the checks below read in separate chunks.
  Run(R"(
    local H = CS.AssetBundleHelper
    fromPersistent = H.LoadFromPersistentData(persistent .. "p.bundle")
    fromStreaming = H.LoadFromStreamingAssets("a/s.bundle")
    packMap = H.LoadFromAssetPack({"k.bundle"})
    fromPack = packMap:Get("k.bundle")
  )");
  for (const char* bundle : {"fromPersistent", "fromStreaming", "fromPack"}) {
    SCOPED_TRACE(bundle);
    const std::string b(bundle);
    EXPECT_EQ(Eval(b + ":LoadAsset('hello').text"), "hello from Lua's bundle");
    EXPECT_EQ(Eval(b + ":LoadAsset('hello', CS.Engine.AssetKind.Text).kind == "
                       "CS.Engine.AssetKind.Text"),
              "true");
  }
  EXPECT_EQ(Eval("fromPack.name"), "k.bundle");
  EXPECT_EQ(Eval("packMap.Count"), "1");
  // TryGetValue returns the flag first and the bundle second, so select(2, ...) skips the flag.
  EXPECT_EQ(Eval("select(2, packMap:TryGetValue('k.bundle')) == fromPack"), "true");
  EXPECT_EQ(Eval("packMap:TryGetValue('other')"), "false");
  // One loaded bundle per source.
  EXPECT_EQ(Eval("#CS.Engine.AssetBundle.AllLoaded()"), "3");
}

TEST_F(AssetsLuaTest, EveryKindOfAssetReadsFromLua) {
  Run("b = CS.AssetBundleHelper.LoadFromStreamingAssets('a/s.bundle')");
  EXPECT_EQ(Eval("b:Contains('art/badge')"), "true");
  EXPECT_EQ(Eval("b:AssetNames().Count"), "5");
  // Checks both sides in one number: 8 * 100 + 4 = 804.
  EXPECT_EQ(Eval("b:LoadAsset('art/badge').width * 100 + b:LoadAsset('art/badge').height"), "804");
  EXPECT_EQ(Eval("#b:LoadAsset('art/badge').png"), "29");
  // Indexing starts at 0 here, unlike in Lua tables. The source's integer 1 comes back as a float,
  // hence "1.0".
  EXPECT_EQ(Eval("b:LoadAsset('fade').curve.keys[0].value"), "1.0");
  EXPECT_EQ(Eval("b:LoadAsset('fade').curve.keys[0].outTangent"), "-2.0");
  EXPECT_EQ(Eval("b:LoadAsset('deps'):DirectDependencies('b')[0]"), "c");
  // The doubled backslashes leave the escapes for Lua to read, so the comparison covers all three
  // bytes, the leading NUL included.
  EXPECT_EQ(Eval("b:LoadAsset('raw').bytes == '\\0\\1\\2'"), "true");
  EXPECT_EQ(Eval("b:LoadAllAssets(CS.Engine.AssetKind.Texture).Count"), "1");
  // The Lua variable outlives the bundle: it can still be asked for isLoaded, while loading from
  // it raises an error.
  Run("b:Unload(true)");
  EXPECT_EQ(Eval("b.isLoaded"), "false");
  EXPECT_NE(ErrorOf("b:LoadAsset('hello')").find("is unloaded"), std::string::npos);
}

TEST_F(AssetsLuaTest, KeyFromLuaChangesFileStreamsAndThePackButNotStreamingFiles) {
  EXPECT_EQ(Eval("CS.AssetBundleFileStream.KEY"), std::to_string(Key()));
  // The bundles on disk were scrambled with the default key, so with 17 the persistent and pack
  // reads yield bytes the engine refuses, giving nil and one logged error each. The streaming load
  // further down still works, as it does not use this key. The base fixture restores the default
  // for the next test.
  Run("CS.AssetBundleFileStream.KEY = 17");
  EXPECT_EQ(assets::AssetBundleFileStream::KEY, 17);
  log_.Clear();
  EXPECT_EQ(Eval("CS.AssetBundleHelper.LoadFromPersistentData(persistent .. 'p.bundle')"), "nil");
  EXPECT_EQ(Eval("CS.AssetBundleHelper.LoadFromAssetPack({'k.bundle'}):Get('k.bundle')"), "nil");
  EXPECT_EQ(log_.Errors().size(), 2u) << "both refused by the engine";
  EXPECT_EQ(
      Eval("CS.AssetBundleHelper.LoadFromStreamingAssets('a/s.bundle'):LoadAsset('hello').text"),
      "hello from Lua's bundle");
  // 256 is one past what a one-byte key can hold. The assignment raises an error and leaves 17 in
  // place.
  EXPECT_NE(ErrorOf("CS.AssetBundleFileStream.KEY = 256"), "");
  EXPECT_EQ(assets::AssetBundleFileStream::KEY, 17);
}

TEST_F(AssetsLuaTest, FileStreamsReadAndWriteFromLua) {
  // Lua strings cannot change in place, so Write and Read return the altered buffer. Write takes 6
  // bytes from offset 2, "secret", and hands them back scrambled between the underscores. Read has
  // room for 7 bytes from offset 3 but the file holds 6, so the count is 6 and the last dot
  // survives: "...secret.". After the seek to 2, four bytes remain: "cret".
  Run(R"(
    local FileStream = CS.AssetBundleFileStream
    local Mode, Access = CS.Library.FileMode, CS.Library.FileAccess
    local out = FileStream(persistent .. "written.bin", Mode.Create)
    writtenBuffer = out:Write("__secret__", 2, 6)
    out:Close()
    local input = FileStream(persistent .. "written.bin", Mode.Open, Access.Read)
    readCount, readBuffer = input:Read("..........", 3, 7)
    length = input.Length
    input:Seek(2, CS.Library.SeekOrigin.Begin)
    tailCount, tail = input:Read("xxxx", 0, 4)
    input:Dispose()
  )");
  const std::string scrambled = Scrambled("secret", Key());
  EXPECT_EQ(ReadFile(Persistent() / "a" / "written.bin"), scrambled);
  EXPECT_EQ(env_->GetGlobal<std::string>("writtenBuffer"), "__" + scrambled + "__");
  EXPECT_EQ(Eval("readCount"), "6");
  EXPECT_EQ(env_->GetGlobal<std::string>("readBuffer"), "...secret.");
  EXPECT_EQ(Eval("length"), "6");
  EXPECT_EQ(env_->GetGlobal<std::string>("tail"), "cret");
  EXPECT_NE(ErrorOf("CS.AssetBundleFileStream(persistent .. 'none.bin', CS.Library.FileMode.Open)")
                .find("none.bin"),
            std::string::npos);
  // Offset 1 plus count 2 needs 3 bytes, and the buffer 'ab' has 2. A negative offset, tried next,
  // has its own message.
  EXPECT_NE(ErrorOf("CS.AssetBundleFileStream(persistent .. 'written.bin', "
                    "CS.Library.FileMode.Open):Read('ab', 1, 2)")
                .find("does not fit"),
            std::string::npos);
  EXPECT_NE(ErrorOf("CS.AssetBundleFileStream(persistent .. 'written.bin', "
                    "CS.Library.FileMode.Open):Read('ab', -1, 1)")
                .find("negative"),
            std::string::npos);
}

// The file system would read the path up to the NUL and open p.bundle.
TEST_F(AssetsLuaTest, APathHoldingANulIsALuaError) {
  for (const char* call :
       {"CS.AssetBundleHelper.LoadFromPersistentData(persistent .. 'p.bundle\\0x')",
        "CS.AssetBundleFileStream(persistent .. 'p.bundle\\0x', CS.Library.FileMode.Open)"}) {
    EXPECT_NE(ErrorOf(call).find("a file path must not hold a NUL byte"), std::string::npos)
        << call;
  }
  // Shows that p.bundle was not opened behind the error.
  EXPECT_EQ(Eval("#CS.Engine.AssetBundle.AllLoaded()"), "0");
}

TEST_F(AssetsLuaTest, TheHelpersFailuresReachLua) {
  EXPECT_NE(ErrorOf("CS.AssetBundleHelper.LoadFromPersistentData(persistent .. 'missing')")
                .find("missing"),
            std::string::npos);
  // The first 'k.bundle' loads before the repeated name raises the error, which is why one bundle
  // is still loaded afterwards.
  EXPECT_NE(ErrorOf("CS.AssetBundleHelper.LoadFromAssetPack({'k.bundle', 'k.bundle'})")
                .find("\"k.bundle\""),
            std::string::npos);
  EXPECT_EQ(Eval("#CS.Engine.AssetBundle.AllLoaded()"), "1") << "the first copy stays loaded";
  log_.Clear();
  // Unlike a missing persistent file, a missing streaming file is no Lua error: the call gives nil
  // and logs. Comparing the whole list also proves that nothing else was logged.
  EXPECT_EQ(Eval("CS.AssetBundleHelper.LoadFromStreamingAssets('a/none')"), "nil");
  EXPECT_EQ(log_.Errors(), std::vector<std::string>{"File not founda/none"});
}

TEST_F(AssetsLuaTest, CopyThenLoadFromPersistentData) {
  // The helper takes the bare name, finds the file under streaming's "a" folder and puts it in the
  // same folder of the persistent data. The fixture wrote only p.bundle there, so the load proves
  // the copy.
  Run(R"(
    CS.AssetBundleHelper.CopyStreamingAssetToPersistentPath("s.bundle")
    copied = CS.AssetBundleHelper.LoadFromPersistentData(persistent .. "s.bundle")
  )");
  EXPECT_EQ(Eval("copied:LoadAsset('hello').text"), "hello from Lua's bundle");
}

TEST_F(AssetsLuaTest, TheQueriesGiveEmptyListsAndNilWhateverTheyAreGiven) {
  EXPECT_EQ(Eval("CS.AssetBundleHelper.GetAllAssetBundleNames().Count"), "0");
  EXPECT_EQ(Eval("CS.AssetBundleHelper.GetAssetNamesFromAssetBundle('s.bundle').Count"), "0");
  // A nil name, and below it a plain table in place of an asset kind, must be accepted too.
  EXPECT_EQ(Eval("CS.AssetBundleHelper.GetAssetNamesFromAssetBundle(nil).Count"), "0");
  EXPECT_EQ(
      Eval("CS.AssetBundleHelper.GetAssetPathsFromAssetBundleAndAssetName('s', 'hello').Count"),
      "0");
  EXPECT_EQ(Eval("CS.AssetBundleHelper.LoadAssetAtPath('hello', CS.Engine.AssetKind.Text)"), "nil");
  EXPECT_EQ(Eval("CS.AssetBundleHelper.LoadAssetAtPath('hello', {})"), "nil");
}

TEST_F(AssetsLuaTest, MemoryStreamsAndBundlesFromLuaBytes) {
  // The stream unscrambles as it reads, so the head is the plain "M3AB". Reading it moved the
  // position by 4, and the seek back to 0 lets the bundle load from its start.
  Run(R"(
    local f = io.open(persistent .. "p.bundle", "rb")
    scrambled = f:read("a")
    f:close()
    local stream = CS.AssetBundleMemoryStream(scrambled)
    local count, head = stream:Read("    ", 0, 4)
    magic = head
    stream:Seek(0, CS.Library.SeekOrigin.Begin)
    viaStream = CS.Engine.AssetBundle.LoadFromStream(stream)
  )");
  EXPECT_EQ(env_->GetGlobal<std::string>("magic"), "M3AB");
  EXPECT_EQ(Eval("viaStream:LoadAsset('hello').text"), "hello from Lua's bundle");
  Run("viaStream:Unload(false)");
  // The same bytes without the stream are still scrambled, so the engine finds no bundle in them.
  EXPECT_EQ(Eval("CS.Engine.AssetBundle.LoadFromMemory(scrambled)"), "nil");
}

}  // namespace
}  // namespace assets_test
