/*
 * Runs short Lua chunks in a real LuaEnvironment and checks that Crypt, GameCoreConfig and
 * HostApplication appear under the CS table with the right names, values and access. The tests
 * work across the border: a Lua result comes back as text through Run and is compared with the C++
 * side, or a Lua assignment is read back from the static member. The fixture resets the
 * configuration, sets the key and registers the types before it creates the environment, and
 * closes the environment before it resets the configuration again.
 */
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
#include "tests/support/temp_engine.h"

namespace host {
namespace {

using host_test::Eval;

// The environment is new for each test, while the configuration and the cipher key behind it are
// static. Tests that load a build of their own replace the key set here.
class HostLuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    BuildConfig::ResetToDefaults();
    // Follows the reset, so that nothing the reset does to the static state can undo it. No
    // configuration file is involved, hence the direct call.
    Crypt::SetKey(key_);
    RegisterLuaTypes();
    env_ = std::make_unique<scripting::LuaEnvironment>();
  }
  void TearDown() override {
    // Closed first, so that no Lua state is left alive while the configuration it reads is being
    // put back.
    env_.reset();
    BuildConfig::ResetToDefaults();
  }
  // The result arrives as text, which is why expectations read "true" or "5". The body needs its
  // own return statement.
  std::string Run(const std::string& body) { return Eval(*env_, body); }

  std::string key_ = host_test::GenerateKey();
  std::unique_ptr<scripting::LuaEnvironment> env_;
};

TEST_F(HostLuaTest, CryptWorksOnRawByteStrings) {
  // The length has to be given: without it the string would end at the zero byte and hold just
  // "a". The zero, the 0xff and the lone 0x80 catch a binding that treats the value as a C string
  // or as UTF-8.
  const std::string bytes("a\0\xff\x80z", 5);
  env_->SetGlobal("bytes", bytes);
  // Ciphering twice gives the input back, so the one function both ciphers and deciphers.
  EXPECT_EQ(Run("return CS.Crypt.CryptBytes(CS.Crypt.CryptBytes(bytes)) == bytes"), "true");
  EXPECT_EQ(Run("return #CS.Crypt.CryptBytes(bytes)"), "5");
  env_->DoString("ciphered = CS.Crypt.CryptBytes(bytes)", "t");
  EXPECT_EQ(env_->GetGlobal<std::string>("ciphered"), Crypt::CryptBytes(bytes));
  EXPECT_EQ(Run("return CS.Crypt.CryptBytes('')"), "");
  // The digest ignores case: the mixed-case name from Lua matches the lower-case one from C++. The
  // last check of this test adds that a byte which is not UTF-8 counts as U+FFFD, so A followed by
  // 0xff digests like a followed by that character.
  EXPECT_EQ(Run("return CS.Crypt.CryptSHA256String('CodeUpdatePolicy')"),
            Crypt::CryptSHA256String("codeupdatepolicy"));
  EXPECT_EQ(Run("return CS.Crypt.CryptMD5Bytes(bytes)"), Crypt::CryptMD5Bytes(bytes));
  // Any Lua string is a text to digest, UTF-8 or not.
  EXPECT_EQ(Run("return CS.Crypt.CryptSHA256String('A\\xff')"),
            Crypt::CryptSHA256String("a\uFFFD"));
}

TEST_F(HostLuaTest, AbsentOrWrongArgumentsAreLuaErrors) {
  for (const char* call : {"CS.Crypt.CryptBytes(nil)", "CS.Crypt.CryptBytes()",
                           "CS.Crypt.CryptSHA256String(nil)", "CS.Crypt.CryptMD5Bytes({})"}) {
    SCOPED_TRACE(call);
    // pcall turns a raised error into false. The parentheses around it cut its results to the
    // first, so the error message is not returned along with it.
    EXPECT_EQ(Run(std::string("return (pcall(function() return ") + call + " end))"), "false");
  }
}

// The whole Lua surface of GameCoreConfig, read under a build whose every
// setting differs from the default, so a wrong name or access shows.
TEST_F(HostLuaTest, GameCoreConfigOffersEveryMemberUnderItsName) {
  // The key is there because a file without one is refused; its value plays no part. The build
  // folder "." is not consulted either, as no member names a file.
  BuildConfig::LoadFromText("{\"cryptKey\": \"" + std::string(64, 'k') + "\"," + R"(
    "testEnvironment": true, "adEnabled": true, "environmentName": "china",
    "assetBundleResource": "OnlyStreaming", "ignoreCdnCode": true,
    "coreConfigClientVersion": "2.0.0", "debugMode": true, "enableReporter": true,
    "offlineMode": true, "appId": "com.example.app", "developmentBuild": true,
    "channelId": "xiaomi", "fakeId": 7, "EnvironmentTest": "t2", "EnvironmentPublish": "p2",
    "EnvironmentAbroad": "a2", "EnvironmentChina": "c2"})",
                            ".");
  struct Case {
    const char* member;
    const char* value;  // tostring of the value read
    bool writable;
    // Used by the enum row, where the value is compared inside Lua and the outcome, "true", is
    // what gets checked.
    const char* read = nullptr;  // what to read instead of the member itself
  };
  const Case cases[] = {
      {"ChannelGooglePlay", "googleplay", false},
      {"ChannelAppStoreAbroad", "appstore", false},
      {"ChannelAppStoreChina", "appstore", false},
      {"ChannelXiaomi", "xiaomi", false},
      {"ChannelKasumo", "kasumo", false},
      {"ChannelTaptap", "taptap", false},
      {"ChannelEmpty", "", false},
      {"IsTestEnvironment", "true", false},
      {"IsAdEnabled", "true", false},
      {"GetEnvironmentName", "china", false},
      {"GetAssetBundleResourceType", "true", false,
       "CS.GameCoreConfig.GetAssetBundleResourceType == "
       "CS.GameCoreConfig.AssetBundleResourceType.OnlyStreaming"},
      {"IsIgnoreCdnCode", "true", false},
      {"GetCoreConfigClientVersion", "2.0.0", false},
      {"IsDebugMode", "true", false},
      {"IsEnableReporter", "true", false},
      {"IsOfflineMode", "true", false},
      {"GetAppId", "com.example.app", false},
      {"IsDevelopmentBuild", "true", false},
      {"ChannelId", "xiaomi", false},
      {"fakeId", "7", true},
      {"EnvironmentTest", "t2", true},
      {"EnvironmentPublish", "p2", true},
      {"EnvironmentAbroad", "a2", true},
      {"EnvironmentChina", "c2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    const std::string member = std::string("CS.GameCoreConfig.") + c.member;
    const std::string read = "return " + (c.read ? std::string(c.read) : member);
    EXPECT_EQ(Run(read), c.value);
    // A value of the member's own type, written back unchanged when allowed.
    const std::string write = "local v = " + member + "; " + member + " = v";
    EXPECT_EQ(Run("return (pcall(function() " + write + " end))"), c.writable ? "true" : "false");
    // Read once more, because a refused write must leave the value alone and an allowed one has
    // just stored the same value.
    EXPECT_EQ(Run(read), c.value);
  }
  // The enum row above expects a comparison to be true. This one must be false, or an equality
  // that holds between any two enumerators would pass unnoticed.
  EXPECT_EQ(Run("local G = CS.GameCoreConfig "
                "return G.GetAssetBundleResourceType == G.AssetBundleResourceType.Local"),
            "false");
}

// One switch on at a time: a property that reads another switch shows.
TEST_F(HostLuaTest, EachSwitchReachesLuaUnderItsOwnName) {
  const std::pair<std::string, std::string> switches[] = {
      {"testEnvironment", "IsTestEnvironment"},   {"adEnabled", "IsAdEnabled"},
      {"ignoreCdnCode", "IsIgnoreCdnCode"},       {"debugMode", "IsDebugMode"},
      {"enableReporter", "IsEnableReporter"},     {"offlineMode", "IsOfflineMode"},
      {"developmentBuild", "IsDevelopmentBuild"},
  };
  for (const auto& [key, property] : switches) {
    SCOPED_TRACE(key);
    // Loading starts from the defaults, so the switch turned on in the previous round is off again
    // without a separate reset.
    BuildConfig::LoadFromText(
        "{\"cryptKey\": \"" + std::string(64, 'k') + "\", \"" + key + "\": true}", ".");
    // Collects the names of all properties that read true. With debugMode on, the result must be
    // exactly "IsDebugMode"; a second property reading the same switch would append its name, and
    // one reading the wrong switch would leave its own out.
    std::string on;
    for (const auto& [other_key, other] : switches)
      if (Run("return CS.GameCoreConfig." + other) == "true") on += other;
    EXPECT_EQ(on, property);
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
  // The environment name is a value of its own. Renaming EnvironmentAbroad in the configuration
  // file moves the default name along, but assigning it later from Lua does not.
  EXPECT_EQ(GameCoreConfig::GetEnvironmentName(), "abroad") << "the build's name is unchanged";

  // The rows cover a constant, read-only properties, a text for an integer, a number too large for
  // 32 bits (2^40 is 1099511627776) and an attempt to construct the class.
  for (const char* write :
       {"CS.GameCoreConfig.ChannelGooglePlay = 'x'", "CS.GameCoreConfig.IsOfflineMode = true",
        "CS.GameCoreConfig.ChannelId = 'x'", "CS.GameCoreConfig.fakeId = 'text'",
        "CS.GameCoreConfig.fakeId = 2^40", "CS.GameCoreConfig()"}) {
    SCOPED_TRACE(write);
    EXPECT_EQ(Run(std::string("return (pcall(function() ") + write + " end))"), "false");
  }
  EXPECT_EQ(GameCoreConfig::ChannelId(), "googleplay");
  EXPECT_FALSE(GameCoreConfig::IsOfflineMode());
  // Still the 42 assigned above: the number that did not fit was refused, not cut down. The low 32
  // bits of 2^40 are 0, which would show here.
  EXPECT_EQ(GameCoreConfig::fakeId, 42);
}

TEST_F(HostLuaTest, QuitFromLuaEndsTheRunAfterTheFrame) {
  testsupport::TempEngine temp;
  engine::Engine& engine = *temp;
  EXPECT_FALSE(engine.QuitRequested());
  env_->DoString("CS.HostApplication.Quit()", "t");
  EXPECT_TRUE(engine.QuitRequested());
  // The quit was asked for before the run begins, so no frame is stepped even though 100 are
  // allowed.
  engine.Run({.frames = 100, .seconds = {}});
  EXPECT_EQ(engine.Clock().frame_count, 0u);
}

}  // namespace
}  // namespace host
