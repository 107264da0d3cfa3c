// The three loaders and the copy, on real folders: streaming files, the
// persistent data folder and an install-time asset pack.

#include "assets/asset_bundle_helper.h"

#include <gtest/gtest.h>

#include "tests/assets/bundle_fixture.h"
#include "tools/asset_pack_tool.h"

namespace assets_test {
namespace {

using assets::AssetBundleFileStream;
using assets::AssetBundleHelper;
using engine::AssetBundle;

// Runs AssetBundleHelper's loaders and its copy on real files. A test writes scrambled bundles
// into the streaming, persistent or pack folder, makes the call, then judges the result through
// TextOf, the captured log or the exception. Failures differ by source: a persistent file that
// cannot be opened throws, a missing streaming file gives null and an error line, and a failed
// pack request gives an empty map after its status line. The log gathers everything since the test
// began, so tests that loop over failing loads clear it before each call.
std::string TextOf(const engine::Ref<AssetBundle>& bundle, const std::string& name) {
  auto text = std::dynamic_pointer_cast<engine::BundleText>(bundle->LoadAsset(name));
  return text ? text->Text() : "<none>";
}

class HelperTest : public BundleTest {
 protected:
  // Scrambled bundles as files of a folder, then packed as m3pack does.
  void MakePack(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, bytes] : files) WriteFile(engine_ / "pack-source" / name, bytes);
    tools::WriteAssetPack(engine_ / "pack-source", PackFolder(), 120);  // small: several pack files
  }
};

// ---------------------------------------------------------------- persistent data

TEST_F(HelperTest, PersistentDataStreamsTheFileForAsLongAsTheBundleIsLoaded) {
  const fs::path file = Persistent() / "a" / "sample.bundle";
  WriteFile(file, Scrambled(SampleBundle(), Key()));
  auto bundle = AssetBundleHelper::LoadFromPersistentData(file.string());
  ASSERT_TRUE(bundle);
  EXPECT_EQ(TextOf(bundle, "hello"), "hello, bundle\n");
  // The stream stayed with the bundle: cutting the file now cuts what it can read.
  fs::resize_file(file, fs::file_size(file) - 1);
  // SampleBundle lists deps last, so losing the final byte of the file damages its payload. It has
  // not been loaded before, so this call has to go back to the shortened file.
  EXPECT_EQ(bundle->LoadAsset("deps"), nullptr);
  EXPECT_TRUE(log_.Contains("is cut short"));
  EXPECT_EQ(TextOf(bundle, "hello"), "hello, bundle\n") << "loaded before: cached";
}

TEST_F(HelperTest, PersistentDataRaisesWhenTheFileCannotBeOpened) {
  // The second path is the persistent folder itself: a folder must fail in the same way as a
  // missing file, with the path in the message.
  for (const fs::path& path : {Persistent() / "missing.bundle", Persistent()}) {
    SCOPED_TRACE(path.string());
    try {
      AssetBundleHelper::LoadFromPersistentData(path.string());
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
  }
}

TEST_F(HelperTest, PersistentDataThatIsNoBundleGivesNilAndTheEnginesLine) {
  const fs::path file = Persistent() / "plain.bundle";
  WriteFile(file, SampleBundle());  // not scrambled
  // The loader XORs the plain bytes with the key, which spoils their magic. The file did open, so
  // the outcome is null and one logged error instead of an exception.
  EXPECT_EQ(AssetBundleHelper::LoadFromPersistentData(file.string()), nullptr);
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("no M3AB magic"), std::string::npos);
}

// ---------------------------------------------------------------- streaming files

TEST_F(HelperTest, StreamingFilesLoadWithTheBuildKey) {
  WriteFile(Streaming() / "a" / "sample.bundle", Scrambled(SampleBundle(), Key()));
  // XOR with a non-zero constant gives a value that differs from Key() whatever the build key is.
  AssetBundleFileStream::KEY = Key() ^ 0x5a;  // as Lua may set it: not this loader's key
  auto bundle = AssetBundleHelper::LoadFromStreamingAssets("a/sample.bundle");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(TextOf(bundle, "hello"), "hello, bundle\n");
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(HelperTest, AMissingStreamingFileLogsFileNotFoundGluedToThePath) {
  WriteFile(engine_ / "outside.bundle", Scrambled(SampleBundle(), Key()));
  fs::create_directories(Streaming() / "a" / "folder.bundle");
  for (const std::string& path :
       std::vector<std::string>{"a/missing.bundle", "a/folder.bundle", "../outside.bundle",
                                (engine_ / "outside.bundle").string()}) {
    SCOPED_TRACE(path);
    log_.Clear();
    EXPECT_EQ(AssetBundleHelper::LoadFromStreamingAssets(path), nullptr);
    EXPECT_EQ(log_.Errors(), std::vector<std::string>{"File not found" + path});
    EXPECT_TRUE(log_.Lines().empty());
  }
}

TEST_F(HelperTest, AnEmptyStreamingFileGivesNilWithoutAMessage) {
  WriteFile(Streaming() / "a" / "empty.bundle", "");
  // An empty file is told apart from a missing one: both give null, but only the missing one logs
  // an error.
  EXPECT_EQ(AssetBundleHelper::LoadFromStreamingAssets("a/empty.bundle"), nullptr);
  EXPECT_TRUE(log_.Entries().empty());
}

// ---------------------------------------------------------------- asset pack

TEST_F(HelperTest, TheAssetPackLoadsTheNamedBundlesInOrder) {
  // The names stored inside the bundles differ from the names in the pack, so Name() shows which
  // bundle was really loaded under a key.
  MakePack({{"one.bundle", Scrambled(SampleBundle("one"), Key())},
            {"sub/two.bundle", Scrambled(SampleBundle("two"), Key())}});
  // The request reverses the order in which the files were given to the pack, so the keys prove
  // that the map follows the request. A name the pack lacks gets no key and logs no error.
  const auto map = AssetBundleHelper::LoadFromAssetPack({"sub/two.bundle", "absent", "one.bundle"});
  EXPECT_EQ(map->Keys(), (std::vector<std::string>{"sub/two.bundle", "one.bundle"}));
  EXPECT_EQ(map->Get("one.bundle")->Name(), "one");
  EXPECT_EQ(TextOf(map->Get("sub/two.bundle"), "hello"), "hello, bundle\n");
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{"Available"});
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(HelperTest, AnEmptyNameListGivesAnEmptyMapAfterTheStatusLine) {
  MakePack({{"one.bundle", Scrambled(SampleBundle("one"), Key())}});
  const auto map = AssetBundleHelper::LoadFromAssetPack({});
  EXPECT_EQ(map->Count(), 0u);
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{"Available"});
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(HelperTest, APackRequestWithAnErrorGivesAnEmptyMapAndOnlyTheStatusLine) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"no pack folder", [] {}},
      {"no index", [this] { fs::create_directories(PackFolder()); }},
      {"a broken index", [this] { WriteFile(PackFolder() / "index.json", "{\"assets\": 3}"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(engine_ / "assetpacks");
    c.make();
    log_.Clear();
    EXPECT_EQ(AssetBundleHelper::LoadFromAssetPack({"one.bundle"})->Count(), 0u);
    EXPECT_EQ(log_.Lines(), std::vector<std::string>{"Failed"});
    EXPECT_TRUE(log_.Errors().empty());
  }
}

TEST_F(HelperTest, APackBundleThatDoesNotLoadMapsToNil) {
  MakePack({{"bad.bundle", "not a bundle at all"}});
  const auto map = AssetBundleHelper::LoadFromAssetPack({"bad.bundle"});
  // The key is present with a null value, which lets a caller tell a bundle that failed to load
  // from a name the pack does not have, where the key is absent.
  EXPECT_TRUE(map->ContainsKey("bad.bundle"));
  EXPECT_EQ(map->Get("bad.bundle"), nullptr);
  EXPECT_EQ(log_.Errors().size(), 1u);
}

TEST_F(HelperTest, ANameGivenTwiceRaisesAndTheBundlesBeforeStayLoaded) {
  MakePack({{"one.bundle", Scrambled(SampleBundle("one"), Key())},
            {"two.bundle", Scrambled(SampleBundle("two"), Key())}});
  try {
    // The repeat stands last, so both bundles are loaded by the time the exception leaves the
    // call. The caller gets no map, yet AllLoaded still lists them in load order, and the
    // fixture's UnloadAll is what removes them.
    AssetBundleHelper::LoadFromAssetPack({"one.bundle", "two.bundle", "one.bundle"});
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"one.bundle\""), std::string::npos) << e.what();
  }
  const auto loaded = AssetBundle::AllLoaded();
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0]->Name(), "one");
  EXPECT_EQ(loaded[1]->Name(), "two");
}

TEST_F(HelperTest, ThePackLoaderUnscramblesWithKeyAsItIsAtTheCall) {
  MakePack({{"one.bundle", Scrambled(SampleBundle("one"), 0x42)}});
  // KEY still holds the build key, so a bundle scrambled with 0x42 comes out wrong and maps to
  // null. After KEY changes, a second call opens the same pack without rebuilding it.
  EXPECT_EQ(AssetBundleHelper::LoadFromAssetPack({"one.bundle"})->Get("one.bundle"), nullptr);
  AssetBundleFileStream::KEY = 0x42;
  auto bundle = AssetBundleHelper::LoadFromAssetPack({"one.bundle"})->Get("one.bundle");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(TextOf(bundle, "hello"), "hello, bundle\n");
}

// ---------------------------------------------------------------- copy

TEST_F(HelperTest, CopyPutsTheBytesAsTheyAreAtTheSamePlaceAndReplacesAnOldFile) {
  const std::string scrambled = Scrambled(SampleBundle(), Key());
  WriteFile(Streaming() / "a" / "ui" / "sample.bundle", scrambled);
  // The old file is long on purpose: bytes of it left behind the new content would fail the
  // comparison.
  WriteFile(Persistent() / "a" / "ui" / "sample.bundle", std::string(5000, 'o'));
  // The copy takes a name relative to the "a" folder on both sides, while LoadFromStreamingAssets
  // expects the "a/" in the path.
  AssetBundleHelper::CopyStreamingAssetToPersistentPath("ui/sample.bundle");
  EXPECT_EQ(ReadFile(Persistent() / "a" / "ui" / "sample.bundle"), scrambled);

  WriteFile(Streaming() / "a" / "fresh.bundle", "xyz");
  AssetBundleHelper::CopyStreamingAssetToPersistentPath("fresh.bundle");
  EXPECT_EQ(ReadFile(Persistent() / "a" / "fresh.bundle"), "xyz") << "the folder exists already";
  EXPECT_TRUE(log_.Entries().empty());
  // No temporary file is left next to the copies.
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(Persistent() / "a"))
    files += e.is_regular_file();
  EXPECT_EQ(files, 2u);
}

TEST_F(HelperTest, CopyOfAMissingEmptyOrOutsideSourceWritesNothing) {
  WriteFile(Streaming() / "a" / "empty.bundle", "");
  WriteFile(Streaming() / "outside.bundle", "out");
  // The target exists already, so the test can see that an empty source does not cut it down to
  // nothing.
  WriteFile(Persistent() / "a" / "empty.bundle", "kept");
  fs::create_directories(Streaming() / "a" / "folder.bundle");
  for (const std::string& name :
       std::vector<std::string>{"missing.bundle", "empty.bundle", "folder.bundle",
                                "../outside.bundle", (Streaming() / "outside.bundle").string()}) {
    SCOPED_TRACE(name);
    // From the "a" folder, "../outside.bundle" leads to a file that does exist, so it is refused
    // for leaving the folder and not for being absent.
    AssetBundleHelper::CopyStreamingAssetToPersistentPath(name);
  }
  EXPECT_EQ(ReadFile(Persistent() / "a" / "empty.bundle"), "kept");
  EXPECT_FALSE(fs::exists(Persistent() / "a" / "missing.bundle"));
  EXPECT_FALSE(fs::exists(Persistent() / "a" / "folder.bundle"));
  // Following the ".." would write to this path, and keeping just the file name would write to the
  // next one; neither may appear.
  EXPECT_FALSE(fs::exists(Persistent() / "outside.bundle"));
  EXPECT_FALSE(fs::exists(Persistent() / "a" / "outside.bundle"));
  // The copy stays silent about a missing source, unlike the streaming loader, which logs it.
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(HelperTest, TheQueriesFindNothing) {
  WriteFile(Streaming() / "a" / "sample.bundle", Scrambled(SampleBundle(), Key()));
  // With a bundle loaded that does contain "hello", the empty answers below cannot be put down to
  // there being nothing to find.
  ASSERT_TRUE(AssetBundleHelper::LoadFromStreamingAssets("a/sample.bundle"));
  EXPECT_TRUE(AssetBundleHelper::GetAllAssetBundleNames().empty());
  EXPECT_TRUE(AssetBundleHelper::GetAssetNamesFromAssetBundle("sample.bundle").empty());
  EXPECT_TRUE(AssetBundleHelper::GetAssetPathsFromAssetBundleAndAssetName("sample.bundle", "hello")
                  .empty());
  EXPECT_EQ(AssetBundleHelper::LoadAssetAtPath("hello", AssetKind::Text), nullptr);
}

}  // namespace
}  // namespace assets_test
