#include "host/host_lua.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "host/build_config.h"
#include "host/crypt.h"
#include "host/game_core_config.h"
#include "scripting/scripting.h"
#include "tests/host/lua_test_support.h"
#include "tests/host/test_key.h"
#include "tests/support/temp_dir.h"

namespace host {
namespace {

using host_test::Eval;

class HostLuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    BuildConfig::ResetToDefaults();
    Crypt::SetKey(key_);
    RegisterLuaTypes();
    env_ = std::make_unique<scripting::LuaEnvironment>();
  }
  void TearDown() override {
    env_.reset();
    BuildConfig::ResetToDefaults();
  }
  std::string Run(const std::string& body) { return Eval(*env_, body); }

  std::string key_ = host_test::GenerateKey();
  std::unique_ptr<scripting::LuaEnvironment> env_;
};

TEST_F(HostLuaTest, CryptWorksOnRawByteStrings) {
  const std::string bytes("a\0\xff\x80z", 5);
  env_->SetGlobal("bytes", bytes);
  EXPECT_EQ(Run("return CS.Crypt.CryptBytes(CS.Crypt.CryptBytes(bytes)) == bytes"), "true");
  EXPECT_EQ(Run("return #CS.Crypt.CryptBytes(bytes)"), "5");
  env_->DoString("ciphered = CS.Crypt.CryptBytes(bytes)", "t");
  EXPECT_EQ(env_->GetGlobal<std::string>("ciphered"), Crypt::CryptBytes(bytes));
  EXPECT_EQ(Run("return CS.Crypt.CryptBytes('')"), "");
  EXPECT_EQ(Run("return CS.Crypt.CryptSHA256String('CodeUpdatePolicy')"),
            Crypt::CryptSHA256String("codeupdatepolicy"));
  EXPECT_EQ(Run("return CS.Crypt.CryptMD5Bytes(bytes)"), Crypt::CryptMD5Bytes(bytes));
}

TEST_F(HostLuaTest, AbsentOrWrongArgumentsAreLuaErrors) {
  for (const char* call :
       {"CS.Crypt.CryptBytes(nil)", "CS.Crypt.CryptBytes()", "CS.Crypt.CryptSHA256String(nil)",
        "CS.Crypt.CryptMD5Bytes({})", "CS.Crypt.CryptSHA256String('\\xff')"}) {
    SCOPED_TRACE(call);
    EXPECT_EQ(Run(std::string("return (pcall(function() return ") + call + " end))"), "false");
  }
}

TEST_F(HostLuaTest, GameCoreConfigReadsTheBuildSettings) {
  BuildConfig::LoadFromText("{\"cryptKey\": \"" + std::string(64, 'k') +
                                "\", \"offlineMode\": true, \"channelId\": \"xiaomi\","
                                " \"assetBundleResource\": \"Local\"}",
                            ".");
  struct Case {
    const char* expression;
    const char* expected;
  };
  const Case cases[] = {
      {"ChannelGooglePlay", "googleplay"},
      {"ChannelAppStoreAbroad == G.ChannelAppStoreChina", "true"},
      {"ChannelEmpty", ""},
      {"ChannelKasumo", "kasumo"},
      {"IsOfflineMode", "true"},
      {"IsTestEnvironment", "false"},
      {"ChannelId == G.ChannelXiaomi", "true"},
      {"GetEnvironmentName == G.EnvironmentAbroad", "true"},
      {"GetCoreConfigClientVersion", "0.14.1"},
      {"GetAppId", "com.puzzle.dox0527"},
      {"GetAssetBundleResourceType == G.AssetBundleResourceType.Local", "true"},
      {"GetAssetBundleResourceType == G.AssetBundleResourceType.Standard", "false"},
      {"fakeId", "-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Run(std::string("local G = CS.GameCoreConfig return G.") + c.expression), c.expected);
  }
}

TEST_F(HostLuaTest, LuaWritesOnlyTheWritableMembers) {
  env_->DoString(R"(
    CS.GameCoreConfig.fakeId = 42
    CS.GameCoreConfig.EnvironmentAbroad = "overseas"
  )",
                 "t");
  EXPECT_EQ(GameCoreConfig::fakeId, 42);
  EXPECT_EQ(GameCoreConfig::EnvironmentAbroad, "overseas");
  EXPECT_EQ(GameCoreConfig::GetEnvironmentName(), "abroad") << "the build's name is unchanged";

  for (const char* write :
       {"CS.GameCoreConfig.ChannelGooglePlay = 'x'", "CS.GameCoreConfig.IsOfflineMode = true",
        "CS.GameCoreConfig.ChannelId = 'x'", "CS.GameCoreConfig.fakeId = 'text'",
        "CS.GameCoreConfig.fakeId = 2^40", "CS.GameCoreConfig()"}) {
    SCOPED_TRACE(write);
    EXPECT_EQ(Run(std::string("return (pcall(function() ") + write + " end))"), "false");
  }
  EXPECT_EQ(GameCoreConfig::ChannelId(), "googleplay");
  EXPECT_FALSE(GameCoreConfig::IsOfflineMode());
  EXPECT_EQ(GameCoreConfig::fakeId, 42);
}

TEST_F(HostLuaTest, QuitFromLuaEndsTheRunAfterTheFrame) {
  testsupport::TempDir folder;
  engine::EngineOptions options;
  options.persistent_data_folder = folder.Path();
  engine::Engine engine(options);
  EXPECT_FALSE(engine.QuitRequested());
  env_->DoString("CS.HostApplication.Quit()", "t");
  EXPECT_TRUE(engine.QuitRequested());
  engine.Run({.frames = 100, .seconds = {}});
  EXPECT_EQ(engine.Clock().frame_count, 0u);
}

}  // namespace
}  // namespace host
