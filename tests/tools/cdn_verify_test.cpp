// m3pack verify's checks, each shown by one broken folder.

#include "tools/cdn_verify.h"

#include <gtest/gtest.h>

#include <functional>

#include "cdn/lua_table_text.h"
#include "cdn/object_id.h"
#include "tests/tools/pipeline_fixture.h"
#include "tools/gzip_coding.h"

namespace tools_test {
namespace {

// Starts each test from a consistent published folder and offers helpers that write faulty content
// under correct names, so that a test breaks one chosen thing.
class CdnVerifyTest : public PipelineTest {
 protected:
  // Publishing in the constructor needs the base class to have its folders and key ready in its
  // own constructor, since SetUp would run too late.
  CdnVerifyTest() {
    Source("a.lua", "return 'a'");
    Source("b/c.lua", "return 'c'");
    published_ = PublishSources().version;
  }
  fs::path Object(const std::string& id) const { return tools::CdnFolder(cdn_).Object(id); }
  // Reads the catalogue of published_, not the one current.json names, so it still gives the
  // original ids after UseCatalogue has switched to another.
  std::map<std::string, std::string> Catalogue() const {
    const auto entries = ClientReads(ReadFile(Object(published_.catalogue)));
    return {entries.begin(), entries.end()};
  }
  // A new catalogue object with these entries, made current.
  void UseCatalogue(const cdn::LuaTableEntries& entries) {
    const std::string text = cdn::WriteLuaTableText(entries);
    // The object is named by the id of its own text, so the check of names against bytes passes
    // and the fault lies in the entries alone.
    WriteFile(Object(cdn::ObjectIdOf(text)), text);
    tools::CdnFolder(cdn_).WriteCurrent({cdn::ObjectIdOf(text), "v", ""});
  }
  // A new ciphered manifest object with these entries; returns its id.
  std::string AddManifest(const cdn::LuaTableEntries& entries) {
    // Ciphering comes before naming: the id covers the stored bytes, as for a published manifest.
    const std::string bytes = host::Crypt::CryptBytes(cdn::WriteLuaTableText(entries));
    WriteFile(Object(cdn::ObjectIdOf(bytes)), bytes);
    return cdn::ObjectIdOf(bytes);
  }

  // Checks neither the bytes nor that the object exists, which lets the cases write twins that are
  // corrupt or have no object.
  void WriteTwin(const std::string& id, const std::string& bytes) {
    WriteFile(tools::CdnFolder(cdn_).CompressedTwin(id), bytes);
  }

  tools::PublishedVersion published_;
};

TEST_F(CdnVerifyTest, APublishedFolderIsConsistent) {
  const auto report = tools::VerifyCdnFolder(cdn_, true);
  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  // Two modules, the manifest and the catalogue. The catalogue's 3 entries leave out itself, and
  // the manifest's 2 are the modules.
  EXPECT_EQ(report.objects, 4u);
  EXPECT_EQ(report.twins, 1u);  // the catalogue's: the small ciphered objects gain nothing
  EXPECT_EQ(report.catalogue_entries, 3u);
  EXPECT_EQ(report.manifest_entries, 2u);
  EXPECT_TRUE(report.manifest_checked);
  // The second argument asks for the manifest to be deciphered and checked; the report records
  // whether that was done.
  EXPECT_FALSE(tools::VerifyCdnFolder(cdn_, false).manifest_checked);
}

TEST_F(CdnVerifyTest, EachBreakageIsReported) {
  struct Case {
    const char* name;
    // Kept as a function so that it runs after the fresh publish in the loop and looks up ids at
    // that time.
    std::function<void()> breakage;
    const char* problem_part;
  };
  const Case cases[] = {
      {"an object's bytes changed",
       [&] { WriteFile(Object(Catalogue().at("Scripts/a")), "return 'tampered'"); }, "SHA-1"},
      {"a file not named by an id", [&] { WriteFile(cdn_ / "objects" / "notes.txt", "x"); },
       "notes.txt is not named by an object id"},
      {"a leftover of an interrupted write",
       [&] { WriteFile(cdn_ / "objects" / (std::string(40, 'a') + ".tmp.99999"), "x"); },
       "interrupted write"},
      {"a folder among the objects", [&] { fs::create_directories(cdn_ / "objects" / "sub"); },
       "not a regular file"},
      {"nothing published", [&] { fs::remove(cdn_ / "current.json"); }, "nothing is published"},
      {"a malformed current.json", [&] { WriteFile(cdn_ / "current.json", "{"); }, "not JSON"},
      {"the catalogue object is missing", [&] { fs::remove(Object(published_.catalogue)); },
       "names catalogue"},
      {"a catalogue entry to a missing object",
       [&] { fs::remove(Object(Catalogue().at("Scripts/b/c"))); }, "\"Scripts/b/c\" names"},
      {"a catalogue without the manifest",
       [&] {
         UseCatalogue({{"Scripts/a", Catalogue().at("Scripts/a")}});
       },
       "has no entry \"Scripts/CdnResourceMd5.lua\""},
      {"a catalogue naming a key twice (the client refuses it)",
       [&] {
         const std::string entry = "[\"Scripts/a\"] = \"" + Catalogue().at("Scripts/a") + "\"\n";
         // Written by hand as two identical lines. The object is still named by its bytes, leaving
         // the repeated key as the fault.
         const std::string text = entry + entry;
         WriteFile(Object(cdn::ObjectIdOf(text)), text);
         tools::CdnFolder(cdn_).WriteCurrent({cdn::ObjectIdOf(text), "v", ""});
       },
       "twice"},
      {"a manifest key without a catalogue entry",
       [&] {
         // The MD5 \"x\" is not that of a's object either, so this folder has more than one fault;
         // the case looks just for the one about \"gone\".
         UseCatalogue({{"Scripts/a", Catalogue().at("Scripts/a")},
                       {"Scripts/CdnResourceMd5.lua", AddManifest({{"a", "x"}, {"gone", "y"}})}});
       },
       "manifest key \"gone\" has no catalogue entry"},
      {"a twin that decodes to other bytes",
       [&] { WriteTwin(published_.catalogue, tools::GzipCompress("other bytes")); },
       "decodes to bytes whose SHA-1 is"},
      {"a twin that is not gzip", [&] { WriteTwin(published_.catalogue, "plain"); },
       "is not gzip data"},
      {"a twin that decodes beyond its object's size",
       [&] { WriteTwin(published_.catalogue, tools::GzipCompress(std::string(1 << 20, 'a'))); },
       "decodes to at most"},
      {"a twin without its object",
       [&] { WriteTwin(std::string(40, 'b'), tools::GzipCompress("x")); },
       "is the compressed twin of bbbb"},
      {"a manifest MD5 that is not its object's",
       [&] {
         // The key a does have a catalogue entry here, so the comparison reaches the MD5, where
         // \"0123\" cannot match.
         UseCatalogue({{"Scripts/a", Catalogue().at("Scripts/a")},
                       {"Scripts/CdnResourceMd5.lua", AddManifest({{"a", "0123"}})}});
       },
       "says MD5 0123"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new folder, so faults do not add up from one case to the next.
    fs::remove_all(cdn_);
    published_ = PublishSources().version;
    c.breakage();
    const auto report = tools::VerifyCdnFolder(cdn_, true);
    bool found = false;
    // One breakage can cause several problems, so a match in any of them is enough and their order
    // does not matter.
    for (const auto& p : report.problems) found |= p.find(c.problem_part) != std::string::npos;
    EXPECT_TRUE(found) << (report.problems.empty() ? "no problem" : report.problems.front());
  }
}

TEST_F(CdnVerifyTest, AManifestCipheredWithAnotherKeyIsCaught) {
  // The key is shared state of Crypt, not of the folder: the manifest was ciphered under the
  // fixture's key and is now read with a different one.
  host::Crypt::SetKey(host_test::GenerateKey());
  const auto report = tools::VerifyCdnFolder(cdn_, true);
  // An assertion that stops the test, because front() on an empty list is undefined.
  ASSERT_FALSE(report.problems.empty());
  EXPECT_NE(report.problems.front().find("another key"), std::string::npos);
}

}  // namespace
}  // namespace tools_test
