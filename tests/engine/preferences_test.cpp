#include "engine/preferences.h"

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
  testsupport::TempDir dir;
  std::ofstream(dir / "p.json") << "{not json";
  engine::LogCapture log;
  Preferences prefs(dir / "p.json");
  EXPECT_FALSE(prefs.HasKey("anything"));
  EXPECT_TRUE(std::filesystem::exists(dir / "p.json.corrupt"));
  EXPECT_EQ(log.Errors().size(), 1u);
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
