// m3pack publish's work: objects, manifest, catalogue and current.json.

#include "tools/cdn_publish.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "cdn/lua_table_text.h"
#include "cdn/object_id.h"
#include "tests/tools/pipeline_fixture.h"
#include "tools/cdn_verify.h"
#include "tools/code_build.h"
#include "tools/gzip_coding.h"

namespace tools_test {
namespace {

using tools::CdnFolder;

// Turns the parsed entry sequence into a map for lookup by key. A map keeps one value per key, so
// a size taken after this counts distinct keys, not entries.
std::map<std::string, std::string> AsMap(const cdn::LuaTableEntries& entries) {
  return {entries.begin(), entries.end()};
}

class CdnPublishTest : public PipelineTest {
 protected:
  CdnFolder Folder() const { return CdnFolder(cdn_); }
  // Follows the path a client takes: current.json gives the catalogue's id, the id gives the
  // object, and its text gives the entries. The result of ReadCurrent is dereferenced unchecked,
  // so something must have been published first.
  std::map<std::string, std::string> Catalogue() const {
    return AsMap(ClientReads(ReadFile(Folder().Object(Folder().ReadCurrent()->catalogue))));
  }
};

TEST_F(CdnPublishTest, ModulesManifestAndCatalogueBecomeObjectsNamedByTheirBytes) {
  Source("main.lua", "return 1");
  Source("game/board.lua", "return 'board'");
  const auto result = PublishSources({.cdn = {}, .cdn_version = "v1", .min_client_version = {}});
  EXPECT_EQ(result.modules, 2u);
  EXPECT_EQ(result.objects_written, 4u);  // two modules, manifest, catalogue
  EXPECT_TRUE(result.current_changed);

  // Every file here other than a twin must carry the id computed from its own bytes, so the loop
  // covers modules, manifest and catalogue alike.
  for (const auto& entry : fs::directory_iterator(Folder().Objects())) {
    if (entry.path().extension() == ".gz") continue;  // the twins' own test is below
    EXPECT_EQ(cdn::ObjectIdOf(ReadFile(entry.path())), entry.path().filename().string());
  }

  const auto current = Folder().ReadCurrent();
  ASSERT_TRUE(current);
  EXPECT_EQ(*current, (tools::PublishedVersion{result.version.catalogue, "v1", "", ""}));
  const auto catalogue = Catalogue();  // plain
  // Two modules and the manifest. The catalogue does not list itself; current.json is what names
  // it.
  ASSERT_EQ(catalogue.size(), 3u);
  const std::string board = ReadFile(Folder().Object(catalogue.at("Scripts/game/board")));
  EXPECT_EQ(Decipher(board), "return 'board'");
  const auto manifest =
      ClientReads(Decipher(ReadFile(Folder().Object(catalogue.at("Scripts/CdnResourceMd5.lua")))));
  // The manifest's MD5 is taken over the stored, ciphered bytes, not over the Lua source: board is
  // the object as read from disk, before Decipher.
  EXPECT_EQ(AsMap(manifest).at("game/board"), host::Crypt::CryptMD5Bytes(board));
  // Counted on the raw entries rather than on a map, so a repeated module would show. The manifest
  // has no entry for itself.
  EXPECT_EQ(manifest.size(), 2u);
}

TEST_F(CdnPublishTest, TheSameSourcesGiveTheManifestOfTheBuild) {
  Source("a.lua", "return 'a'");
  Source("b/c.lua", "return 'c'");
  PublishSources();
  // Same key, same sources: the client finds nothing to download.
  tools::WriteBuildResources(tools::ReadLuaSources(source_), build_ / "resources");
  // Both manifests are deciphered and compared as text, so keys, order and MD5s must all agree. As
  // the MD5s cover ciphered bytes, this also needs ciphering to give the same bytes for the same
  // key and source.
  EXPECT_EQ(Decipher(ReadFile(build_ / "resources" / "PackageResourceMd5.lua")),
            Decipher(ReadFile(Folder().Object(Catalogue().at("Scripts/CdnResourceMd5.lua")))));
}

TEST_F(CdnPublishTest, AnUnchangedPublishWritesNothingAndAChangeOnlyAdds) {
  Source("a.lua", "return 'a'");
  Source("b.lua", "return 'b'");
  const auto first = PublishSources({.cdn = {}, .cdn_version = {}, .min_client_version = "1.0"});
  // With no version given, the id is the first 12 characters of the catalogue's object id, so
  // equal content gets an equal id.
  EXPECT_EQ(first.version.id, first.version.catalogue.substr(0, 12));
  const auto before = Snapshot(cdn_);

  const auto again = PublishSources();
  EXPECT_EQ(again.objects_written, 0u);
  EXPECT_EQ(again.objects_present, 4u);
  // Neither the version nor the floor is passed the second time. The id comes out the same and the
  // floor \"1.0\" is carried over; losing either would change current.json and fail here.
  EXPECT_FALSE(again.current_changed);
  EXPECT_EQ(Snapshot(cdn_), before);  // not even rewritten with the same bytes

  Source("b.lua", "return 'B'");
  const auto changed = PublishSources();
  // One edit spreads upwards: b has new bytes, so its MD5 in the manifest changes, and the
  // catalogue must name the new ids of both. Module a is the one object found already present.
  EXPECT_EQ(changed.objects_written, 3u);  // b, the manifest, the catalogue
  EXPECT_EQ(changed.objects_present, 1u);
  EXPECT_EQ(changed.version.minClientVersion, "1.0");  // the floor stays when not given
  const auto after = Snapshot(cdn_);
  for (const auto& [name, state] : before) {
    // current.json is the one file that is replaced in place; everything else from the first
    // publish must remain untouched.
    if (name == "current.json") continue;
    EXPECT_EQ(after.at(name), state) << name;
  }
  // The superseded b, manifest and catalogue are not deleted, so the folder grows by the three new
  // objects and their twins, while current.json adds nothing to the count.
  EXPECT_EQ(after.size(), before.size() + 3 + changed.twins_written);

  // An explicit empty floor removes it.
  EXPECT_EQ(PublishSources({.cdn = {}, .cdn_version = {}, .min_client_version = ""})
                .version.minClientVersion,
            "");
}

TEST_F(CdnPublishTest, EachObjectGetsAGzipTwinWhereThatIsSmaller) {
  std::string big;
  while (big.size() < 20000) big += "local t = { name = 'row', value = 42 }\n";
  // The repeated line makes a module of over 20000 bytes that still shrinks under gzip after
  // ciphering, which the expected twin below depends on.
  Source("big.lua", big + "return 1");
  Source("tiny.lua", "return 1");  // ciphered, 8 bytes: gzip's frame alone is larger
  const auto result = PublishSources();
  const auto catalogue = Catalogue();
  // These two must have twins. The manifest is left out on purpose of the set: whether it has one
  // is not asserted, only that a twin, where present, is smaller.
  std::set<std::string> expected = {catalogue.at("Scripts/big"), result.version.catalogue};
  std::set<std::string> twinned;
  for (const auto& entry : fs::directory_iterator(Folder().Objects())) {
    if (entry.path().extension() != ".gz") continue;
    // A twin is named by its object's id plus \".gz\", so the stem is the id.
    const std::string id = entry.path().stem().string();
    twinned.insert(id);
    const std::string object = ReadFile(Folder().Object(id));
    const std::string twin = ReadFile(entry.path());
    EXPECT_LT(twin.size(), object.size()) << id;
    EXPECT_EQ(tools::GzipDecompress(twin, object.size()), object) << id;
  }
  for (const auto& id : expected) EXPECT_TRUE(twinned.count(id)) << id;
  EXPECT_FALSE(twinned.count(catalogue.at("Scripts/tiny")));
  EXPECT_EQ(result.twins_written, twinned.size());

  // A folder published before twins were written gets them on the next
  // publish, and its objects stay as they were.
  for (const auto& id : twinned) fs::remove(Folder().CompressedTwin(id));
  // Taken after the twins are removed, so it holds the objects and current.json. Comparing against
  // it shows that the next publish adds twins and alters nothing else.
  const auto objects_only = Snapshot(cdn_);
  const auto again = PublishSources();
  EXPECT_EQ(again.objects_written, 0u);
  EXPECT_FALSE(again.current_changed);
  EXPECT_EQ(again.twins_written, twinned.size());
  const auto after = Snapshot(cdn_);
  for (const auto& [name, state] : objects_only) EXPECT_EQ(after.at(name), state) << name;
  EXPECT_EQ(after.size(), objects_only.size() + twinned.size());
}

TEST_F(CdnPublishTest, AModuleThatDoesNotCompileIsRefusedBeforeAnythingIsWritten) {
  Source("a.lua", "return 'a'");
  PublishSources();
  const auto before = Snapshot(cdn_);
  Source("a.lua", "return 'changed'");
  Source("z/bad.lua", "if then end");
  const auto sources = tools::ReadLuaSources(source_);
  // The check works on the sources alone and is a step separate from publishing. One bad module
  // refuses the whole set, even though the changed a.lua beside it is valid.
  EXPECT_THROW(tools::CheckLuaSourcesCompile(sources), tools::LuaSourceError);
  EXPECT_EQ(Snapshot(cdn_), before);
}

TEST_F(CdnPublishTest, APublishInterruptedBeforeTheSwitchLeavesTheOldVersionCurrent) {
  Source("a.lua", "return 'a'");
  const auto old = PublishSources();
  Source("a.lua", "return 'new'");
  Source("b.lua", "return 'b'");
  tools::PublishOptions options;
  // The hook runs once the new objects are written but before current.json is replaced, so
  // throwing from it leaves the folder as a process killed at that moment would.
  options.before_switch = [] { throw std::runtime_error("killed"); };
  EXPECT_THROW(PublishSources(options), std::runtime_error);

  EXPECT_EQ(*Folder().ReadCurrent(), old.version);
  const auto report = tools::VerifyCdnFolder(cdn_, true);
  // The streamed front() is evaluated only when the expectation fails, so it is not called on an
  // empty list.
  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  // The first publish left a, its manifest and its catalogue, which is 3. The interrupted one
  // added the new a, b, a manifest and a catalogue, which is 4.
  EXPECT_EQ(report.objects, 3u + 4u);  // the new objects are there, unreferenced

  // The next publish completes the switch, writing only current.json.
  const auto resumed = PublishSources();
  // The sources are unchanged since the interruption, so all four ids come out the same and their
  // objects are found in place.
  EXPECT_EQ(resumed.objects_written, 0u);
  EXPECT_TRUE(resumed.current_changed);
  EXPECT_NE(Folder().ReadCurrent()->catalogue, old.version.catalogue);
}

TEST_F(CdnPublishTest, RefusesBadFoldersAndVersionsBeforeWriting) {
  Source("a.lua", "return 'a'");
  // The catalogue must be a string. The missing objects folder below shows that current.json is
  // read before any object is written.
  WriteFile(cdn_ / "current.json", "{\"catalogue\": 1}");
  EXPECT_THROW(PublishSources(), tools::CdnFolderError);
  EXPECT_FALSE(fs::exists(cdn_ / "objects"));
  // The malformed file has to go, or the next publish would fail because of it and not because of
  // the version.
  fs::remove(cdn_ / "current.json");

  EXPECT_THROW(PublishSources({.cdn = {}, .cdn_version = "two words", .min_client_version = {}}),
               std::invalid_argument);
  EXPECT_FALSE(fs::exists(cdn_ / "objects"));

  // An object whose size breaks the promise of its name is not papered over.
  PublishSources();
  const auto object = Folder().Object(Catalogue().at("Scripts/a"));
  // The replacement has 9 bytes against the 10 of \"return 'a'\". Keep the lengths different,
  // since the mismatch in size is what this case is about.
  WriteFile(object, "truncated");
  // Without current.json the publish starts as if nothing were current, yet it must still notice
  // the bad object already in the folder.
  fs::remove(cdn_ / "current.json");
  EXPECT_THROW(PublishSources(), std::runtime_error);
}

TEST(CurrentJson, ReadsWhatItWritesAndNamesWhatIsWrong) {
  const tools::PublishedVersion version{std::string(40, 'c'), "2026-12-24", "0.14.1", ""};
  EXPECT_EQ(tools::ParseCurrentJson(tools::CurrentJsonText(version)), version);
  // An empty statement is left out of the text altogether; the parser refuses one that is present
  // but empty, as a case below shows.
  EXPECT_EQ(tools::CurrentJsonText(version).find("statement"), std::string::npos);
  const tools::PublishedVersion signed_version{std::string(40, 'c'), "v", "", std::string(40, 'd')};
  EXPECT_EQ(tools::ParseCurrentJson(tools::CurrentJsonText(signed_version)), signed_version);
  const std::string id = std::string(40, 'c');
  // Each pair holds a text and a part of the message that must name the fault. In the last cases
  // the repeated key is reported ahead of an invalid catalogue value, even when the repetition is
  // inside a nested object.
  const std::pair<std::string, std::string> bad[] = {
      {"[]", "object"},
      {"{", "JSON"},
      {R"({"catalogue":")" + id + R"(","id":"v","extra":"x"})", "extra"},
      {R"({"catalogue":"CCC","id":"v"})", "catalogue"},
      {R"({"catalogue":")" + id + R"("})", "id"},
      {R"({"catalogue":")" + id + R"(","id":""})", "id"},
      {R"({"catalogue":")" + id + R"(","id":"v","minClientVersion":3})", "minClientVersion"},
      {R"({"catalogue":")" + id + R"(","id":"v","statement":""})", "statement"},
      {R"({"catalogue":")" + id + R"(","id":"v","statement":"../x"})", "statement"},
      {R"({"catalogue":")" + id + R"(","id":"v","statement":")" + std::string(40, 'D') + "\"}",
       "statement"},
      {R"({"catalogue":")" + id + R"(","id":"v","statement":1})", "statement"},
      // A repeated key, whichever copy is valid.
      {R"({"catalogue":")" + id + R"(","id":"v","id":"w"})", "\"id\" twice"},
      {R"({"id":"v","catalogue":"CCC","catalogue":")" + id + R"("})", "\"catalogue\" twice"},
      {R"({"catalogue":{"a":1,"a":2}})", "\"a\" twice"},
  };
  for (const auto& [text, part] : bad) {
    SCOPED_TRACE(text);
    // EXPECT_THROW would check the type alone; catching here lets the message be examined too. An
    // exception of another type escapes and fails the test.
    try {
      tools::ParseCurrentJson(text);
      ADD_FAILURE() << "accepted";
    } catch (const tools::CdnFolderError& e) {
      EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tools_test
