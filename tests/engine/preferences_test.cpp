#include "engine/preferences.h"

#include <unistd.h>

#include <climits>
#include <fstream>

#include "engine/log.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/temp_dir.h"

using engine::Preferences;

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PreferencesTest, ValuesKeepTheirTypesAcrossARestart) {
  testsupport::TempDir dir;
  {
    Preferences prefs(dir / "p.json");
    prefs.SetString("CdnVersion", "12");
    prefs.SetInt("count", 1234567890123);
    prefs.SetFloat("ratio", 2.0);
    prefs.SetString("gone", "x");
    prefs.DeleteKey("gone");
    prefs.Save();
  }
  Preferences again(dir / "p.json");
  EXPECT_EQ(again.GetString("CdnVersion"), "12");
  EXPECT_EQ(again.GetInt("count"), 1234567890123);
  EXPECT_DOUBLE_EQ(again.GetFloat("ratio"), 2.0);
  EXPECT_FALSE(again.HasKey("gone"));
  // A value read as another type gives the fallback.
  EXPECT_EQ(again.GetInt("CdnVersion", -1), -1);
  EXPECT_EQ(again.GetString("ratio", "none"), "none");
}

TEST(PreferencesTest, SaveKilledBeforeTheRenameLeavesThePreviousContent) {
  testsupport::TempDir dir;
  Preferences prefs(dir / "p.json");
  prefs.SetString("key", "old");
  prefs.Save();
  const std::string before = ReadFile(dir / "p.json");

  prefs.SetString("key", "new");
  Preferences::SetBeforeRenameHookForTesting([] { throw std::runtime_error("killed"); });
  EXPECT_THROW(prefs.Save(), std::runtime_error);
  Preferences::SetBeforeRenameHookForTesting(nullptr);

  EXPECT_EQ(ReadFile(dir / "p.json"), before);
  EXPECT_EQ(Preferences(dir / "p.json").GetString("key"), "old");
  for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename(), "p.json") << "temporary file left behind";
  EXPECT_TRUE(prefs.Dirty());  // the next save tries again
  prefs.Save();
  EXPECT_EQ(Preferences(dir / "p.json").GetString("key"), "new");
}

TEST(PreferencesTest, UnreadableFileIsKeptAsideAndPreferencesStartEmpty) {
  const std::string cases[] = {
      R"({"kept": "a", not json)",
      // Nesting past the bound of outside JSON, read no further than the bound.
      R"({"kept": "a", "deep": )" + std::string(64, '[') + std::string(64, ']') + "}",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    testsupport::TempDir dir;
    std::ofstream(dir / "p.json") << text;
    engine::LogCapture log;
    Preferences prefs(dir / "p.json");
    EXPECT_FALSE(prefs.HasKey("kept"));
    EXPECT_TRUE(std::filesystem::exists(dir / "p.json.corrupt"));
    EXPECT_EQ(log.Errors().size(), 1u);
  }
}

// Byte strings of every kind round-trip, as values and as keys; one that is
// not UTF-8 is no reason for a save, or any later save, to fail.
TEST(PreferencesTest, EveryByteStringRoundTripsAndNoneBlocksASave) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"ASCII", "CdnVersion 12"},
      {"UTF-8", "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8d\xac"},
      {"NUL inside", "a\0b"s},
      {"lone byte 0xff", "\xff"},
      {"cut-off sequence", "ab\xc3"},
      {"overlong slash", "\xc0\xaf"},
      {"surrogate", "\xed\xa0\x80"},
      {"above U+10FFFF", "\xf4\x90\x80\x80"},
      {"binary", "\x00\x01\x80\xfe\xff"s},
      {"looks like the marked form", "{\"hex\": \"41\"}"},
      {"starts like a marked key", "\0hex:41"s},
  };
  testsupport::TempDir dir;
  {
    Preferences prefs(dir / "p.json");
    int64_t n = 0;
    for (const auto& c : cases) {
      prefs.SetString(c.what, c.bytes);
      prefs.SetInt(c.bytes, ++n);
      ASSERT_NO_THROW(prefs.Save()) << c.what;
    }
    prefs.SetInt("saved after them", 7);
    ASSERT_NO_THROW(prefs.Save());
  }
  Preferences again(dir / "p.json");
  int64_t n = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(again.GetString(c.what, "missing"), c.bytes) << c.what;
    EXPECT_EQ(again.GetInt(c.bytes, -1), ++n) << c.what << " as a key";
  }
  EXPECT_EQ(again.GetInt("saved after them"), 7);
}

// Valid UTF-8 is stored as a plain JSON string, so files stay readable and
// files written before the marked form existed load unchanged.
TEST(PreferencesTest, PlainStringsStayPlainAndOldFilesLoad) {
  testsupport::TempDir dir;
  std::ofstream(dir / "old.json") << R"({"CdnVersion": "12", "count": 3, "ratio": 0.5,
                                        "name": "\u00e9t\u00e9", "skipped": [1]})";
  Preferences old(dir / "old.json");
  EXPECT_EQ(old.GetString("CdnVersion"), "12");
  EXPECT_EQ(old.GetInt("count"), 3);
  EXPECT_DOUBLE_EQ(old.GetFloat("ratio"), 0.5);
  EXPECT_EQ(old.GetString("name"), "\xc3\xa9t\xc3\xa9");

  Preferences prefs(dir / "p.json");
  prefs.SetString("plain", "\xc3\xa9t\xc3\xa9");
  prefs.SetString("bytes", "\xff");
  prefs.Save();
  const std::string text = ReadFile(dir / "p.json");
  EXPECT_NE(text.find("\"plain\": \"\xc3\xa9t\xc3\xa9\""), std::string::npos) << text;
  EXPECT_EQ(text.find("\xff"), std::string::npos) << "only valid UTF-8 in the file";
}

// A file that is there but cannot be read is an error, not an empty or a
// broken file: nothing is renamed aside and nothing would be overwritten.
TEST(PreferencesTest, FileThatCannotBeReadIsAnError) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "folder.json");
  std::filesystem::create_symlink(dir / "loop.json", dir / "loop.json");
  for (const char* name : {"folder.json", "loop.json"}) {
    SCOPED_TRACE(name);
    try {
      Preferences prefs(dir / name);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / (std::string(name) + ".corrupt")));
  }
}

// Temporary files of saves that were killed before their rename are removed
// when the preferences are opened again; files of the same naming for other
// targets, of other shapes or of running processes stay.
TEST(PreferencesTest, OpeningRemovesTemporaryFilesOfKilledSaves) {
  testsupport::TempDir dir;
  const std::string dead = std::to_string(INT_MAX);  // above any pid the system gives out
  const std::vector<std::string> stale = {"p.json.tmp." + dead,
                                          "p.json.tmp." + std::to_string(::getpid())};
  const std::vector<std::string> kept = {"p.json.tmp.1",  // init is running
                                         "q.json.tmp." + dead, "p.json.tmp.",
                                         "p.json.tmp.12x",     "p.json.tmp." + dead + ".bak",
                                         "xp.json.tmp." + dead};
  for (auto& name : stale) std::ofstream(dir / name) << "half a save";
  for (auto& name : kept) std::ofstream(dir / name) << "not ours";
  Preferences prefs(dir / "p.json");
  for (auto& name : stale) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (auto& name : kept) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
}

using EnginePreferencesTest = enginetest::EngineTest;

TEST_F(EnginePreferencesTest, ValuesSetDuringAFrameAreSavedWhenItEnds) {
  engine_->Prefs().SetString("CurrentUserId", "42");
  engine_->Step();
  EXPECT_FALSE(engine_->Prefs().Dirty());
  Preferences reread(engine_->Prefs().File());
  EXPECT_EQ(reread.GetString("CurrentUserId"), "42");
}

}  // namespace
