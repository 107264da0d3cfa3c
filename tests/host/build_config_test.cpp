/*
 * Feeds small JSON texts to BuildConfig::LoadFromText and checks what then shows through the
 * static members of GameCoreConfig, BuildConfig and Crypt. That state belongs to the process, so
 * the fixture resets it after each of its tests and the table-driven tests reset it again before
 * each row. WithKey builds a file that is valid apart from what a test adds, Load hands it over
 * with a temporary folder as the build folder, and ExpectDefaults is the shared measure of an
 * untouched configuration. Accepted files are judged by reading settings back, rejected ones by
 * the text of the BuildConfigError and by the state left behind.
 */
#include "host/build_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "host/crypt.h"
#include "host/game_core_config.h"
#include "tests/host/test_key.h"
#include "tests/support/temp_dir.h"

namespace host {
namespace {

using Type = GameCoreConfig::AssetBundleResourceType;

// Compares GameCoreConfig with the default build member by member. EXPECT rather than ASSERT is
// used so that one run reports all the members that differ, not just the first. The literals are
// written out here on purpose: changing a default means changing it in this function too.
void ExpectDefaults() {
  EXPECT_EQ(GameCoreConfig::fakeId, -1);
  EXPECT_EQ(GameCoreConfig::EnvironmentTest, "test");
  EXPECT_EQ(GameCoreConfig::EnvironmentPublish, "publish");
  EXPECT_EQ(GameCoreConfig::EnvironmentAbroad, "abroad");
  EXPECT_EQ(GameCoreConfig::EnvironmentChina, "china");
  EXPECT_FALSE(GameCoreConfig::IsTestEnvironment());
  EXPECT_FALSE(GameCoreConfig::IsAdEnabled());
  // Compared with the member and not with a literal. The check of EnvironmentAbroad above pins
  // that member to "abroad", so the two together pin the name as well.
  EXPECT_EQ(GameCoreConfig::GetEnvironmentName(), GameCoreConfig::EnvironmentAbroad);
  EXPECT_EQ(GameCoreConfig::GetAssetBundleResourceType(), Type::Standard);
  EXPECT_FALSE(GameCoreConfig::IsIgnoreCdnCode());
  EXPECT_EQ(GameCoreConfig::GetCoreConfigClientVersion(), "0.14.1");
  EXPECT_FALSE(GameCoreConfig::IsDebugMode());
  EXPECT_FALSE(GameCoreConfig::IsEnableReporter());
  EXPECT_FALSE(GameCoreConfig::IsOfflineMode());
  EXPECT_EQ(GameCoreConfig::GetAppId(), "com.puzzle.dox0527");
  EXPECT_FALSE(GameCoreConfig::IsDevelopmentBuild());
  EXPECT_EQ(GameCoreConfig::ChannelId(), GameCoreConfig::ChannelGooglePlay);
}

// googletest builds a new fixture object for each test, so key_ and folder_ are made anew every
// time. The configuration they are loaded into is static and outlives the object, which is why
// TearDown has to reset it.
class BuildConfigTest : public ::testing::Test {
 protected:
  void TearDown() override { BuildConfig::ResetToDefaults(); }

  // Puts a usable cryptKey first and appends the given text unchanged. No argument gives
  // {"cryptKey": "..."}; the argument "fakeId": 7 gives {"cryptKey": "...", "fakeId": 7}, with the
  // comma added here. Callers pass bare members without braces, and because nothing is checked
  // they can pass wrong types, unknown names or repeated members on purpose.
  std::string WithKey(const std::string& members = "") const {
    return "{\"cryptKey\": \"" + Escaped(key_) + "\"" + (members.empty() ? "" : ", " + members) +
           "}";
  }
  // Puts a backslash before quotes and backslashes, so that a"b becomes a\"b and the key can stand
  // inside a JSON string. Other characters pass through as they are, so the key must hold no
  // control characters, which JSON does not allow unescaped.
  static std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out;
  }
  // The folder matters just for members that name files: a relative caFile is looked up in it.
  void Load(const std::string& json) { BuildConfig::LoadFromText(json, folder_.Path()); }

  // Has to be exactly 64 characters long, the length the loader demands; a test below cuts it to
  // 63 to see it refused.
  std::string key_ = host_test::GenerateKey();
  testsupport::TempDir folder_;
};

// Each test runs in a process of its own, so this sees the static initialisers.
TEST(GameCoreConfigTest, StartsWithTheDefaultBuildAndResetsToIt) {
  // Nothing has called ResetToDefaults at this point, so the first check covers the initial values
  // and the second, after an integer and a string were changed, covers the reset. A wrong
  // initialiser and a wrong reset can thus be told apart.
  ExpectDefaults();
  GameCoreConfig::fakeId = 7;
  GameCoreConfig::EnvironmentAbroad = "elsewhere";
  GameCoreConfig::ResetToDefaults();
  ExpectDefaults();
}

TEST(GameCoreConfigTest, ChannelConstants) {
  // The two app store channels share one value, so a channel id alone cannot tell which of them a
  // build is for.
  EXPECT_EQ(GameCoreConfig::ChannelAppStoreAbroad, GameCoreConfig::ChannelAppStoreChina);
  EXPECT_EQ(GameCoreConfig::ChannelEmpty, "");
  // The numbers behind the enumerators are pinned, so reordering them or inserting one in front
  // fails here.
  EXPECT_EQ(static_cast<int32_t>(Type::Standard), 0);
  EXPECT_EQ(static_cast<int32_t>(Type::Local), 1);
  EXPECT_EQ(static_cast<int32_t>(Type::OnlyStreaming), 2);
}

TEST_F(BuildConfigTest, FileWithOnlyTheKeyKeepsEveryDefault) {
  GameCoreConfig::fakeId = 99;  // a value left over from an earlier load
  // Loading has to start from the defaults and not merge into the values in force. A merge would
  // let the 99 survive, and the fakeId check in ExpectDefaults would fail.
  Load(WithKey());
  ExpectDefaults();
  EXPECT_TRUE(Crypt::HasKey());
  // XOR with zero leaves a key byte as it is, so ciphering 64 zero bytes gives back the key
  // itself. One comparison therefore shows that all 64 characters were taken, in order and without
  // their JSON escapes.
  EXPECT_EQ(Crypt::CryptBytes(std::string(64, '\0')), key_);
  EXPECT_TRUE(BuildConfig::Hosts().abroadCdn.empty());
  EXPECT_TRUE(BuildConfig::CaFile().empty());
  EXPECT_TRUE(BuildConfig::VerifyObjectIds());
  // No asset bundle key is a state of its own, distinct from the key 0, which a file may set and
  // which the next test loads.
  EXPECT_FALSE(BuildConfig::AssetBundleKey());
  EXPECT_EQ(BuildConfig::LuaLibraries(), LuaLibrarySet::All);
  EXPECT_TRUE(BuildConfig::PublicationKeys().empty());
  EXPECT_EQ(BuildConfig::MaxConcurrentDownloads(), 1);
}

// Pairs each member text with a check that runs after it was loaded on its own. A few rows, such
// as "luaLibraries": "all" and the empty publicationKeys, restate a default and so prove just that
// the spelling is accepted.
TEST_F(BuildConfigTest, EveryNamedSettingIsApplied) {
  struct Case {
    std::string member;
    // A callable and not an expected value, because the settings have different types and must be
    // read after Load has run, not while the table is being built.
    std::function<bool()> applied;
  };
  // The numeric rows sit on the ends of the accepted ranges: -2147483648 is the lowest 32-bit
  // integer, 0 and 255 bound assetBundleKey, and 64 is the highest maxConcurrentDownloads. Their
  // neighbours just outside are in the table of rejected files. In the raw strings the outer R"(
  // and )" are delimiters, so the quotes inside belong to the JSON.
  const Case cases[] = {
      {R"("fakeId": -2147483648)", [] { return GameCoreConfig::fakeId == INT32_MIN; }},
      {R"("assetBundleKey": 0)", [] { return BuildConfig::AssetBundleKey() == 0; }},
      {R"("assetBundleKey": 255)", [] { return BuildConfig::AssetBundleKey() == 255; }},
      {R"("EnvironmentTest": "t2")", [] { return GameCoreConfig::EnvironmentTest == "t2"; }},
      {R"("EnvironmentPublish": "p2")", [] { return GameCoreConfig::EnvironmentPublish == "p2"; }},
      {R"("EnvironmentAbroad": "a2")", [] { return GameCoreConfig::EnvironmentAbroad == "a2"; }},
      {R"("EnvironmentChina": "c2")", [] { return GameCoreConfig::EnvironmentChina == "c2"; }},
      {R"("testEnvironment": true)", [] { return GameCoreConfig::IsTestEnvironment(); }},
      {R"("adEnabled": true)", [] { return GameCoreConfig::IsAdEnabled(); }},
      {R"("assetBundleResource": "OnlyStreaming")",
       [] { return GameCoreConfig::GetAssetBundleResourceType() == Type::OnlyStreaming; }},
      {R"("ignoreCdnCode": true)", [] { return GameCoreConfig::IsIgnoreCdnCode(); }},
      {R"("coreConfigClientVersion": "1.2.3")",
       [] { return GameCoreConfig::GetCoreConfigClientVersion() == "1.2.3"; }},
      {R"("debugMode": true)", [] { return GameCoreConfig::IsDebugMode(); }},
      {R"("enableReporter": true)", [] { return GameCoreConfig::IsEnableReporter(); }},
      {R"("environmentName": "china")",
       [] { return GameCoreConfig::GetEnvironmentName() == "china"; }},
      {R"("offlineMode": true)", [] { return GameCoreConfig::IsOfflineMode(); }},
      {R"("appId": "com.example.x")", [] { return GameCoreConfig::GetAppId() == "com.example.x"; }},
      {R"("developmentBuild": true)", [] { return GameCoreConfig::IsDevelopmentBuild(); }},
      {R"("channelId": "")", [] { return GameCoreConfig::ChannelId().empty(); }},
      {R"("abroadClientApiHost": "api.example.com")",
       [] { return BuildConfig::Hosts().abroadClientApi == "api.example.com"; }},
      {R"("abroadCdnHost": "cdn.example.com")",
       [] { return BuildConfig::Hosts().abroadCdn == "cdn.example.com"; }},
      {R"("chinaClientApiHost": "10.0.0.1")",
       [] { return BuildConfig::Hosts().chinaClientApi == "10.0.0.1"; }},
      {R"("chinaCdnHost": "cdn.example.cn")",
       [] { return BuildConfig::Hosts().chinaCdn == "cdn.example.cn"; }},
      {R"("chinaPublishClientApiHost": "pub.example.cn")",
       [] { return BuildConfig::Hosts().chinaPublishClientApi == "pub.example.cn"; }},
      {R"("chinaTestClientApiHost": "127.0.0.1:18080")",
       [] { return BuildConfig::Hosts().chinaTestClientApi == "127.0.0.1:18080"; }},
      {R"("chinaTestCdnHost": "[::1]:18081")",
       [] { return BuildConfig::Hosts().chinaTestCdn == "[::1]:18081"; }},
      {R"("verifyObjectIds": false)", [] { return !BuildConfig::VerifyObjectIds(); }},
      {R"("luaLibraries": "game")",
       [] { return BuildConfig::LuaLibraries() == LuaLibrarySet::Game; }},
      {R"("luaLibraries": "all")",
       [] { return BuildConfig::LuaLibraries() == LuaLibrarySet::All; }},
      {R"("publicationKeys": [])", [] { return BuildConfig::PublicationKeys().empty(); }},
      {R"("maxConcurrentDownloads": 8)", [] { return BuildConfig::MaxConcurrentDownloads() == 8; }},
      {R"("maxConcurrentDownloads": 64)",
       [] { return BuildConfig::MaxConcurrentDownloads() == 64; }},
      // Kept in lower case, as statements name their keys; in the file's order.
      {R"("publicationKeys": [")" + std::string(64, 'A') + R"(", ")" + std::string(64, '0') +
           R"("])",
       [] {
         // The row gives the capital A key first and the zero key second. Sorted, the zeros would
         // come first, since '0' is 0x30 and 'a' is 0x61, so this comparison fails both when the
         // order changes and when the case is kept.
         return BuildConfig::PublicationKeys() ==
                std::vector<std::string>{std::string(64, 'a'), std::string(64, '0')};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    // Each row has to start from the defaults. The "luaLibraries": "all" row follows the "game"
    // one, and the check must see its own load and not something left over.
    BuildConfig::ResetToDefaults();
    Load(WithKey(c.member));
    EXPECT_TRUE(c.applied());
  }
}

// The default environment is the abroad one by value: renaming it in the file
// moves the default along, so the endpoint choice still finds it.
TEST_F(BuildConfigTest, DefaultEnvironmentNameIsTheConfiguredAbroadName) {
  struct Case {
    const char* members;
    const char* expected;
  };
  // The first row gives no environmentName, so the name becomes the new abroad value, "overseas".
  // In the next two an explicit name wins, and the third puts it ahead of EnvironmentAbroad to
  // show that the order of members does not matter. The last renames the China environment, which
  // leaves the default at "abroad".
  const Case cases[] = {
      {R"("EnvironmentAbroad": "overseas")", "overseas"},
      {R"("EnvironmentAbroad": "overseas", "environmentName": "china")", "china"},
      {R"("environmentName": "test", "EnvironmentAbroad": "overseas")", "test"},
      {R"("EnvironmentChina": "mainland")", "abroad"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.members);
    BuildConfig::ResetToDefaults();
    Load(WithKey(c.members));
    EXPECT_EQ(GameCoreConfig::GetEnvironmentName(), c.expected);
  }
}

// The id names the default data folder, so it must be one plain folder name.
TEST_F(BuildConfigTest, AppIdThatIsOneFolderNameIsAccepted) {
  // Three dots, a leading dot and a lone hyphen are ordinary folder names. Just "." and ".." have
  // a special meaning to the file system, and both are among the rejected files below.
  for (const char* id : {"com.puzzle.dox0527", "A-b_c.9", "x", "...", ".hidden", "-"}) {
    SCOPED_TRACE(id);
    BuildConfig::ResetToDefaults();
    Load(WithKey("\"appId\": \"" + std::string(id) + "\""));
    EXPECT_EQ(GameCoreConfig::GetAppId(), id);
  }
}

// A key inside a nested value does not clash with the same key outside it;
// the value is then rejected for its type.
TEST_F(BuildConfigTest, SameKeyInANestedObjectIsNotADuplicate) {
  try {
    // A duplicate check that ignored depth would report appId or debugMode as given twice, the
    // latter because two sibling objects in its array repeat the name. What must come out instead
    // is the type error.
    Load(WithKey(R"("appId": {"appId": 1}, "debugMode": [{"debugMode": 1}, {"debugMode": 2}])"));
    // Reached when Load returns without throwing. The handler names its type, so an exception of
    // another kind leaves the test and is reported by googletest as a failure.
    ADD_FAILURE() << "accepted";
  } catch (const BuildConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("\"appId\" must be a string"), std::string::npos)
        << e.what();
  }
}

TEST_F(BuildConfigTest, RelativeCaFileResolvesAgainstTheBuildFolder) {
  // The file has to exist, because a caFile that cannot be read is refused, yet its text is no
  // certificate and is still accepted: loading resolves the path without judging the content.
  std::ofstream(folder_.Path() / "ca.pem") << "not checked here";
  Load(WithKey(R"("caFile": "ca.pem")"));
  EXPECT_EQ(BuildConfig::CaFile(), folder_.Path() / "ca.pem");
}

// Every rejected file names the key at fault on one line, changes nothing
// and never repeats the cipher key.
TEST_F(BuildConfigTest, BadFilesStopWithOneLineNamingTheKey) {
  struct Case {
    // The whole file and not just a member, since some rows break the JSON itself or the cryptKey.
    std::string json;
    // A fragment that may stand anywhere in the message. Items of an array are counted from 1 in
    // it, so a bad second publication key is reported as item 2.
    std::string expected;
  };
  // Some rows need counting. The key of 63 letters and a space is 64 characters long and still
  // refused, so length is not the sole condition. In the nested fakeId the outer object is level 1
  // and the 64 arrays bring it to 65, one past the limit. The row of 1048576 opening brackets is
  // never closed, yet it must be reported for its depth and not as invalid JSON. The integers
  // 2147483648 and -2147483649 lie one past either end of the 32-bit range.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"cryptKey\": ", "not valid JSON"},
      {"[1, 2]", "one JSON object"},
      {"{}", "\"cryptKey\" is missing"},
      {R"({"offlineMode": true})", "\"cryptKey\" is missing"},
      {R"({"cryptKey": 5})", "\"cryptKey\" must be a string"},
      {"{\"cryptKey\": \"" + Escaped(key_.substr(0, 63)) + "\"}",
       "\"cryptKey\" must be exactly 64"},
      // A broken file that holds the key must not echo it.
      {"{\"cryptKey\": \"" + Escaped(key_) + "\" \"offlineMode\": true}", "not valid JSON"},
      {R"({"cryptKey": ")" + std::string(63, 'k') + " \"}", "\"cryptKey\" must be exactly 64"},
      {WithKey(R"("offlinemode": true)"), "unknown key \"offlinemode\""},
      {WithKey(R"("_offlineMode": true)"), "unknown key \"_offlineMode\""},
      {WithKey(R"("IsOfflineMode": true)"), "unknown key \"IsOfflineMode\""},
      {WithKey(R"("offline\nMode": true)"), R"(unknown key "offline\nMode")"},
      {WithKey(R"("offlineMode": "true")"), "\"offlineMode\" must be true or false"},
      {WithKey(R"("offlineMode": 1)"), "\"offlineMode\" must be true or false"},
      {WithKey(R"("appId": null)"), "\"appId\" must be a string"},
      {WithKey(R"("fakeId": 1.5)"), "\"fakeId\" must be an integer"},
      {WithKey(R"("assetBundleKey": 256)"), "\"assetBundleKey\" must be an integer from 0 to 255"},
      {WithKey(R"("assetBundleKey": -1)"), "\"assetBundleKey\" must be an integer from 0 to 255"},
      {WithKey(R"("fakeId": 2147483648)"), "\"fakeId\" must fit"},
      {WithKey(R"("fakeId": -2147483649)"), "\"fakeId\" must fit"},
      {WithKey(R"("assetBundleResource": 1)"), "\"assetBundleResource\" must be a string"},
      {WithKey(R"("assetBundleResource": "standard")"), "\"assetBundleResource\" must be"},
      {WithKey(R"("ChannelGooglePlay": "x")"), "\"ChannelGooglePlay\" is a constant"},
      {WithKey(R"("ChannelEmpty": "")"), "\"ChannelEmpty\" is a constant"},
      {WithKey(R"("abroadCdnHost": "")"), "\"abroadCdnHost\" must be a host name"},
      {WithKey(R"("abroadCdnHost": "https://cdn.example.com")"), "\"abroadCdnHost\" must be"},
      {WithKey(R"("chinaCdnHost": "cdn.example.cn/evil")"), "\"chinaCdnHost\" must be"},
      {WithKey(R"("chinaTestCdnHost": "user@cdn")"), "\"chinaTestCdnHost\" must be"},
      {WithKey(R"("caFile": "missing.pem")"), "\"caFile\" names no readable file"},
      {WithKey(R"("caFile": "two\nlines.pem")"), R"(two\nlines.pem")"},
      {WithKey(R"("caFile": "")"), "\"caFile\" must not be empty"},
      {WithKey(R"("verifyObjectIds": "no")"), "\"verifyObjectIds\" must be true or false"},
      {WithKey(R"("maxConcurrentDownloads": 0)"),
       "\"maxConcurrentDownloads\" must be from 1 to 64"},
      {WithKey(R"("maxConcurrentDownloads": 65)"),
       "\"maxConcurrentDownloads\" must be from 1 to 64"},
      {WithKey(R"("maxConcurrentDownloads": 2.5)"),
       "\"maxConcurrentDownloads\" must be an integer"},
      {WithKey(R"("luaLibraries": "Game")"), R"("luaLibraries" must be "all" or "game")"},
      {WithKey(R"("luaLibraries": "")"), R"("luaLibraries" must be "all" or "game")"},
      {WithKey(R"("luaLibraries": true)"), "\"luaLibraries\" must be a string"},
      {WithKey(R"("publicationKeys": ")" + std::string(64, 'a') + "\""),
       "\"publicationKeys\" must be an array of strings of 64 hexadecimal digits"},
      {WithKey(R"("verifyObjectIds": false, "publicationKeys": [")" + std::string(64, 'a') + "\"]"),
       "\"publicationKeys\" needs \"verifyObjectIds\""},
      {WithKey(R"("publicationKeys": [7])"),
       "\"publicationKeys\" item 1 must be a string of 64 hexadecimal digits"},
      {WithKey(R"("publicationKeys": [")" + std::string(64, 'a') + R"(", ")" +
               std::string(63, 'a') + "\"]"),
       "\"publicationKeys\" item 2 must be a string of 64 hexadecimal digits"},
      {WithKey(R"("publicationKeys": [")" + std::string(65, 'a') + "\"]"),
       "\"publicationKeys\" item 1 must be"},
      {WithKey(R"("publicationKeys": [")" + std::string(63, 'a') + "g\"]"),
       "\"publicationKeys\" item 1 must be"},
      // A key given twice is ambiguous, whichever value would win.
      {WithKey(R"("offlineMode": true, "offlineMode": true)"), "\"offlineMode\" is given twice"},
      {WithKey(R"("appId": "a", "debugMode": true, "appId": "b")"), "\"appId\" is given twice"},
      {"{\"cryptKey\": \"" + Escaped(key_) + "\", \"cryptKey\": \"" + Escaped(key_) + "\"}",
       "\"cryptKey\" is given twice"},
      {WithKey(R"("fakeId": 1e400)"), "\"fakeId\" holds a number out of range"},
      {WithKey(R"("appId": -1e400)"), "\"appId\" holds a number out of range"},
      // Nesting is bounded before any tree is built, however the file goes on.
      {WithKey("\"fakeId\": " + std::string(64, '[') + std::string(64, ']')),
       "\"fakeId\" holds a value nested deeper than 64 levels"},
      {std::string(1 << 20, '['), "the file is nested deeper than 64 levels"},
      {WithKey(R"("appId": "../escaped")"), "\"appId\" must be a folder name"},
      {WithKey(R"("appId": "")"), "\"appId\" must be a folder name"},
      {WithKey(R"("appId": ".")"), "\"appId\" must be a folder name"},
      {WithKey(R"("appId": "..")"), "\"appId\" must be a folder name"},
      {WithKey(R"("appId": "com/puzzle")"), "\"appId\" must be a folder name"},
      {WithKey(R"("appId": "com\\puzzle")"), "\"appId\" must be a folder name"},
      {WithKey(R"("appId": "/tmp/x")"), "\"appId\" must be a folder name"},
      {WithKey(R"("appId": "com puzzle")"), "\"appId\" must be a folder name"},
      {WithKey(R"("appId": "caf\u00e9")"), "\"appId\" must be a folder name"},
  };
  for (const auto& c : cases) {
    // Cut short because one row is a megabyte of brackets, which a failure would otherwise print
    // in full.
    SCOPED_TRACE(c.json.substr(0, 200));
    BuildConfig::ResetToDefaults();
    try {
      Load(c.json);
      ADD_FAILURE() << "accepted";
    } catch (const BuildConfigError& e) {
      const std::string message = e.what();
      // rfind with a start of 0 can match at position 0 alone, so this asks whether the message
      // begins with the prefix, without searching the rest.
      EXPECT_EQ(message.rfind("config.json: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
      // Two rows put a newline into the offending text, one in a member name and one in a file
      // name. The message has to show it as a backslash and an n to stay on one line.
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
      EXPECT_EQ(message.find(key_), std::string::npos) << message;
    }
    // Holds even for rows whose cryptKey is good and where a later member is at fault: when the
    // error is thrown, neither the key nor an earlier member may have been left applied.
    EXPECT_FALSE(Crypt::HasKey());
    ExpectDefaults();
  }
}

TEST_F(BuildConfigTest, RejectedFileLeavesTheEarlierConfigurationInPlace) {
  // Both settings differ from their defaults, so keeping the earlier configuration can be told
  // apart from falling back to the default one.
  Load(WithKey(R"("offlineMode": true, "abroadCdnHost": "cdn.example.com")"));
  // The key is compared through its effect: equal ciphered bytes before and after the failed load
  // show that the earlier key is still in use.
  const std::string ciphered = Crypt::CryptBytes("abc");
  // The offlineMode member is valid in itself but must not be applied, because the five-character
  // key condemns the whole file.
  EXPECT_THROW(Load(R"({"cryptKey": "short", "offlineMode": false})"), BuildConfigError);
  EXPECT_TRUE(GameCoreConfig::IsOfflineMode());
  EXPECT_EQ(BuildConfig::Hosts().abroadCdn, "cdn.example.com");
  EXPECT_EQ(Crypt::CryptBytes("abc"), ciphered);
}

TEST_F(BuildConfigTest, LoadsConfigJsonOfABuildFolder) {
  // xiaomi is not the default channel, so a load that silently did nothing would be noticed.
  std::ofstream(folder_.Path() / "config.json") << WithKey(R"("channelId": "xiaomi")");
  BuildConfig::LoadFromBuildFolder(folder_.Path());
  EXPECT_EQ(GameCoreConfig::ChannelId(), GameCoreConfig::ChannelXiaomi);
  EXPECT_TRUE(Crypt::HasKey());
}

TEST_F(BuildConfigTest, BuildFolderWithoutConfigJsonIsAClearError) {
  try {
    // The folder was never created. Failing to open the file must surface as the same
    // BuildConfigError as bad content, so that callers need a single handler.
    BuildConfig::LoadFromBuildFolder(folder_.Path() / "nowhere");
    ADD_FAILURE() << "accepted";
  } catch (const BuildConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("config.json: cannot read"), std::string::npos);
  }
}

}  // namespace
}  // namespace host
