// Key points: the record of a start, its upload and its printout; the boot texts.

#include "boot/loading_progress.h"

#include <gtest/gtest.h>

#include "boot/game_text.h"
#include "engine/engine.h"
#include "platform/channel_manager.h"
#include "platform/channel_registration.h"
#include "tests/boot/boot_fixture.h"
#include "tests/support/temp_engine.h"

namespace boot_test {
namespace {

using boot::LoadingProgress;

class LoadingProgressTest : public ::testing::Test {
 protected:
  LoadingProgressTest() {
    LoadingProgress::ResetForTesting();
    auto manager = engine_->CreateObject(platform::ChannelManager::kObjectName)
                       ->AddComponent<platform::ChannelManager>();
    platform::InstallChannels(*manager, {std::make_shared<UploadRecorder>(&uploads_)});
    engine_->Step();
  }
  ~LoadingProgressTest() override { LoadingProgress::ResetForTesting(); }

  engine::LogCapture log_;
  std::vector<Upload> uploads_;
  testsupport::TempEngine engine_;
};

TEST_F(LoadingProgressTest, EachKeyPointIsLoggedTimedAndUploadedAsACompactRecord) {
  LoadingProgress::SetKeyPoint("StartGame");
  // 30 frames at 60 a second put the second key point half a second after the first.
  for (int i = 0; i < 30; ++i) engine_->Step();
  LoadingProgress::SetKeyPoint("GetCatalogVersion");
  LoadingProgress::SetKeyPoint("GetExtraData");  // same frame

  const auto& logs = LoadingProgress::logs();
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_EQ(logs[0], (std::pair<std::string, float>{"StartGame", 0.0f}))
      << "the clock starts at the first use";
  // The engine time at the first key point, worked out backwards from now. Both times are narrowed
  // to float before they are subtracted, as the comparison is exact and subtracting doubles first
  // could differ in the last digits.
  const float start = static_cast<float>(engine_->Clock().time - 30.0 / 60);
  EXPECT_EQ(logs[1].second, static_cast<float>(engine_->Clock().time) - start)
      << "32-bit engine times subtracted";
  EXPECT_EQ(logs[2].second, 0.0f) << "two key points in one frame";
  EXPECT_TRUE(log_.Contains("LoadingProgress.SetKeyPoint: GetCatalogVersion"));

  ASSERT_EQ(uploads_.size(), 3u);
  EXPECT_EQ(uploads_[0].label, "kasumo_game_init");
  // The id is the key point's position in the table, counted from 1, and not the order of the
  // calls: GetExtraData is the third point recorded here but is sent as 12.
  EXPECT_EQ(uploads_[0].json, R"({"initid":1,"initname":"StartGame","network":"wifi"})");
  EXPECT_EQ(uploads_[2].json, R"({"initid":12,"initname":"GetExtraData","network":"wifi"})");
}

TEST_F(LoadingProgressTest, NetworkIsFourGOnCarrierAndWithoutAnyConnection) {
  // Only a local network counts as wifi. Having no connection is reported like a carrier network,
  // and the upload is still handed to the channel.
  for (auto [reachability, network] : {std::pair{engine::Reachability::LocalAreaNetwork, "wifi"},
                                       std::pair{engine::Reachability::Carrier, "4g"},
                                       std::pair{engine::Reachability::None, "4g"}}) {
    engine_->SetNetworkReachability(reachability);
    LoadingProgress::SetKeyPoint("Login");
    EXPECT_EQ(uploads_.back().json,
              std::string(R"({"initid":10,"initname":"Login","network":")") + network + "\"}");
  }
}

TEST_F(LoadingProgressTest, UnknownNameIsRecordedThenFailsWithoutAnUpload) {
  LoadingProgress::SetKeyPoint("StartGame");
  // Moves the engine clock on, so that the check of lastTime() can tell a restarted clock from one
  // left at the first key point.
  engine_->Step();
  // The name is recorded and the clock restarted before the id is looked up, so both changes
  // remain when the lookup throws. Only the upload, which needs the id, doesn't happen.
  EXPECT_THROW(LoadingProgress::SetKeyPoint("NoSuchPoint"), std::invalid_argument);
  ASSERT_EQ(LoadingProgress::logs().size(), 2u);
  EXPECT_EQ(LoadingProgress::logs()[1].first, "NoSuchPoint");
  EXPECT_EQ(LoadingProgress::lastTime(), static_cast<float>(engine_->Clock().time))
      << "the clock restarted";
  EXPECT_EQ(uploads_.size(), 1u);
}

TEST_F(LoadingProgressTest, GenerateLogPrintsOneLinePerKeyPoint) {
  EXPECT_EQ(LoadingProgress::GenerateLog(), "");
  LoadingProgress::SetKeyPoint("StartGame");
  // Nine frames are nominally 0.15 seconds, but the difference of two float times may not print as
  // exactly that. The expected text is therefore built from the recorded value.
  for (int i = 0; i < 9; ++i) engine_->Step();
  LoadingProgress::SetKeyPoint("GetCatalogVersion");
  const std::string expected = "StartGame@0\nGetCatalogVersion@" +
                               LoadingProgress::FormatSeconds(LoadingProgress::logs()[1].second) +
                               "\n";
  EXPECT_EQ(LoadingProgress::GenerateLog(), expected);
}

TEST(LoadingProgressFormatTest, SecondsInTheGeneralFormatOfAFloat) {
  // At most seven significant digits are printed. 1234567 just fits, while 12345678 is rounded to
  // 1.234568 and takes an exponent. Small values switch between 0.0001, still written out, and
  // 0.00001, which becomes 1E-05.
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0"},
      {1.5f, "1.5"},
      {0.1f, "0.1"},
      {1.0f / 3, "0.3333333"},
      {0.15f, "0.15"},
      {123.25f, "123.25"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {12345678.0f, "1.234568E+07"},
      {1234567.0f, "1234567"},
  };
  for (auto [seconds, text] : cases) EXPECT_EQ(LoadingProgress::FormatSeconds(seconds), text);
}

TEST(LoadingProgressTableTest, KeyPointIdsInTableOrder) {
  const char* names[] = {"StartGame",      "GetCatalogVersion", "UpdateCatalog",
                         "UpdateCodeMd5",  "EnterPreload",      "GetAccount",
                         "UpdateGameText", "UpdateConfigFile",  "UpdateCDN",
                         "Login",          "GetUserData",       "GetExtraData"};
  // Ids are the array index plus one, so the order of the names above matters. An unknown name
  // gives -1 here, whereas SetKeyPoint throws for one.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(LoadingProgress::IdOf(names[i]), i + 1) << names[i];
  EXPECT_EQ(LoadingProgress::IdOf("startgame"), -1) << "exact names";
}

TEST(GameTextTest, EnglishTextsAreTheSameOnEveryDevice) {
  EXPECT_EQ(boot::GameText::GetText("StartGame"), "Radez Avidadi taking off");
  EXPECT_EQ(boot::GameText::GetText("GetCatalogVersion"), "Cleaning up deck");
  EXPECT_EQ(boot::GameText::GetText("UpdateCatalog"), "Brewing alchemy potions");
  EXPECT_EQ(boot::GameText::GetText("UpdateCodeMd5"), "The sky over Ostvara is crystal clear");
  EXPECT_EQ(boot::GameText::GetText("EnterPreload"), "Fire elementals powering up the airship");
  // Having an id doesn't mean having a text: Login is number 10 in the table, yet asking for its
  // text throws.
  EXPECT_THROW(boot::GameText::GetText("Login"), std::out_of_range);
}

TEST(GameTextTest, ChineseTextsOnDevicesWhoseLocaleNamesMainlandChinese) {
  // Language and region are both needed, in any case, so "zh" alone is not enough. An encoding
  // after them, as in "zh_cn.UTF-8", does no harm.
  const std::pair<const char*, bool> locales[] = {
      {"zh_CN", true},  {"ZH_cn", true}, {"zh_cn.UTF-8", true}, {"zh_TW", false},
      {"en_US", false}, {"zh", false},   {"", false},
  };
  for (auto [locale, chinese] : locales) {
    SCOPED_TRACE(locale);
    EXPECT_EQ(boot::IsChineseLocale(locale), chinese);
    // The locale is passed in, so both languages can be checked without an engine or a device.
    EXPECT_EQ(boot::GameText::GetTextForLocale("StartGame", locale),
              chinese ? "魔法飞船即将启航" : "Radez Avidadi taking off");
  }
  EXPECT_EQ(boot::GameText::GetTextForLocale("EnterPreload", "zh_CN"), "小型火元素正在为飞船充能");
}

}  // namespace
}  // namespace boot_test
