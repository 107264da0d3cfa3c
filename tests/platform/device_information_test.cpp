/*
 * Checks what the platform layer reports about a device, along with the attribution SDK wrapper
 * and the hashed device identifier. Most device tests register Java-like classes in the
 * process-wide AndroidBridge, then build a PlatformInterfaceAndroid that binds to them and
 * forwards its questions. The classes come from the desktop profile, from a profile with one
 * method swapped, or from a recorder that logs calls. Registration has to come before the device
 * is built, and the fixture clears the shared state on both sides of each test so no registration
 * leaks into the next.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <fstream>
#include <map>
#include <set>

#include "platform/attribution_sdk.h"
#include "platform/desktop_device_profile.h"
#include "platform/device_identifier.h"
#include "platform/platform_interface.h"
#include "platform/platform_interface_android.h"
#include "tests/platform/platform_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::DesktopDeviceSettings;

// True when text has the shape: 'x' a lower-case hex digit, anything else itself.
bool Matches(const std::string& text, const std::string& shape) {
  // Equal lengths are settled first, so the loop can index shape with text's positions.
  if (text.size() != shape.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    bool hex = (text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f');
    // An 'x' in the shape demands a hex digit and refuses upper case; other characters must be
    // equal. With shape "4xxx", "4a0f" passes while "5a0f" fails on its first character and "4A0f"
    // on its second.
    if (shape[i] == 'x' ? !hex : text[i] != shape[i]) return false;
  }
  return true;
}
const std::string kHex32(32, 'x');
using Qorvex::PlatformInterface;
using Qorvex::PlatformInterfaceAndroid;

// Needs no engine, so it resets the platform state itself instead of using the engine fixture. The
// destructor also runs after a failed assertion, which keeps later tests independent of the
// failure.
class DeviceInformationTest : public ::testing::Test {
 protected:
  DeviceInformationTest() { platformtest::ResetPlatformState(); }
  ~DeviceInformationTest() override { platformtest::ResetPlatformState(); }

  // Installs the profile first because the device binds to the registered classes while it is
  // being built. The device is returned as a temporary, so the caller's variable is constructed in
  // place without a copy.
  static PlatformInterfaceAndroid AndroidWith(const DesktopDeviceSettings& settings) {
    platform::InstallDesktopDeviceProfile(settings);
    return PlatformInterfaceAndroid();
  }
};

// No Android side is registered here, so these answers come from the base class alone. DeviceModel
// and AndroidID depend on the machine, hence the looser checks for non-empty text, shape and
// stability.
TEST_F(DeviceInformationTest, BaseClassGivesFixedAnswers) {
  PlatformInterface base;
  EXPECT_EQ(base.IMEI(), "");
  EXPECT_EQ(base.CpuTime(), 0);
  EXPECT_EQ(base.Name(), "Fernwick");
  EXPECT_EQ(base.Locale(), "zh_CN");
  EXPECT_EQ(base.OSVersion(), "1.0");
  EXPECT_FALSE(base.DeviceModel().empty());
  EXPECT_EQ(base.Country(), "CN");
  EXPECT_EQ(base.MCC(), "");
  EXPECT_EQ(base.MNC(), "");
  EXPECT_EQ(base.MacAddress(), "");
  EXPECT_EQ(base.IDFV(), "");
  EXPECT_EQ(base.IDFA(), "");
  EXPECT_FALSE(base.isDeviceSupportGooglePlay());
  EXPECT_EQ(base.isJailbroken(), 0);
  EXPECT_EQ(base.GoogleADID(), "");
  EXPECT_TRUE(Matches(base.AndroidID(), kHex32));
  EXPECT_EQ(base.AndroidID(), base.AndroidID()) << "stable on one machine";
}

// The first three digits are the country code and whatever follows is the network code. With fewer
// than three digits both are empty, so "46" does not yield a partial country code.
TEST_F(DeviceInformationTest, CarrierCodesFromTheSimOperator) {
  struct Case {
    std::optional<std::string> sim;
    const char* mcc;
    const char* mnc;
  };
  const Case cases[] = {
      {"20801", "208", "01"},    // two-digit network code keeps its leading zero
      {"310260", "310", "260"},  // three-digit network code
      {"460", "460", ""},        // country code only
      {"46", "", ""},           {"", "", ""},
      {std::nullopt, "", ""},  // no SIM: the Android side answers null
  };
  for (const auto& c : cases) {
    DesktopDeviceSettings settings;
    settings.sim_operator = c.sim;
    // Each row installs its own profile over the previous one and builds a new device against it.
    auto device = AndroidWith(settings);
    SCOPED_TRACE(c.sim.value_or("(null)"));
    EXPECT_EQ(device.MCC(), c.mcc);
    EXPECT_EQ(device.MNC(), c.mnc);
  }
}

TEST_F(DeviceInformationTest, AndroidClassAsksTheAndroidSideOnEveryCall) {
  int calls = 0;
  platform::InstallDesktopDeviceProfile({});
  auto util = platform::AndroidBridge::Lookup(std::string(Qorvex::Utils::AndroidUtilClassName));
  // Starts from a copy of the installed definition so that the other methods keep working, then
  // registers it under the same name to take the original's place.
  platform::AndroidClassDefinition counting = *util;
  counting.methods["getSimOperator"] = [&calls](const platform::AndroidArgs& args) {
    EXPECT_EQ(args.size(), 1u) << "the activity is passed";
    // The two answers differ so that reuse would show: the first call yields "20801" and later
    // ones "310260". An MNC cut from the first answer would be "01" rather than "260".
    return platform::AndroidValue(std::string(++calls == 1 ? "20801" : "310260"));
  };
  platform::AndroidBridge::RegisterClass(counting);

  PlatformInterfaceAndroid device;
  // MCC must be asked first, since the answer depends on the call count.
  EXPECT_EQ(device.MCC(), "208");
  EXPECT_EQ(device.MNC(), "260") << "MNC asked afresh, not from MCC's answer";
  EXPECT_EQ(calls, 2);
}

// An Android side that notes every static call as "Class.method(args)", where
// an argument is "activity" when it is the player's current activity.
class RecordingAndroidSide {
 public:
  RecordingAndroidSide() {
    platform::AndroidClassDefinition player;
    player.name = std::string(Qorvex::Utils::PlayerClassName);
    // activity_ has its initialiser below, and member initialisers run before this body, so the
    // player field receives a real object.
    player.fields["currentActivity"] = activity_;
    platform::AndroidBridge::RegisterClass(player);

    platform::AndroidClassDefinition util;
    util.name = "com.tavik.AndroidUtil";
    // One answer serves every text method: it passes through unchanged where the device only
    // forwards, and splits into "460" and "017" for the carrier codes.
    for (const char* m : {"getIMEI", "getName", "getLocale", "getCountry", "getSimOperator",
                          "getMacAddress", "getOSVersion", "getDeviceModel"})
      util.methods[m] = Recorder("AndroidUtil", m, std::string("460017"));
    // 1 << 33 is 8589934592, too large for 32 bits. Narrowing it on the way to the caller would
    // lose the set bit and give 0.
    util.methods["getCpuTime"] = Recorder("AndroidUtil", "getCpuTime", int64_t{1} << 33);
    platform::AndroidBridge::RegisterClass(util);

    platform::AndroidClassDefinition puzzle;
    puzzle.name = "com.tavik.PuzzleActivity";
    puzzle.methods["isSupportGooglePlay"] = Recorder("PuzzleActivity", "isSupportGooglePlay", true);
    platform::AndroidBridge::RegisterClass(puzzle);
  }

  std::vector<std::string> calls;

 private:
  platform::AndroidStaticMethod Recorder(std::string cls, std::string method,
                                         platform::AndroidValue answer) {
    // cls, method and answer are captured by value because the parameters are gone by the time the
    // method is called.
    return [this, cls, method, answer](const platform::AndroidArgs& args) {
      std::string text = cls + "." + method + "(";
      for (size_t i = 0; i < args.size(); ++i) {
        // get_if gives null for an argument that holds no object reference, so a string or number
        // is noted as "other". An empty argument list leaves "Class.method()".
        auto* object = std::get_if<platform::AndroidObjectRef>(&args[i]);
        text += (i ? "," : "") + std::string(object && *object == activity_ ? "activity" : "other");
      }
      calls.push_back(text + ")");
      return answer;
    };
  }
  platform::AndroidObjectRef activity_ =
      std::make_shared<const platform::AndroidObject>("com.tavik.PuzzleActivity");
};

TEST_F(DeviceInformationTest, AndroidClassMakesTheGameClassesCalls) {
  RecordingAndroidSide android;
  PlatformInterfaceAndroid device;
  EXPECT_TRUE(android.calls.empty()) << "construction only binds";

  struct Case {
    const char* operation;
    // Wrapped in a closure so the device is asked inside the loop, after the record is cleared,
    // and not while the table is being built.
    std::function<std::string()> call;
    std::string answer;
    const char* android_call;  // empty: answered without the Android side
  };
  const Case cases[] = {
      {"IMEI", [&] { return device.IMEI(); }, "460017", "AndroidUtil.getIMEI(activity)"},
      {"CpuTime", [&] { return std::to_string(device.CpuTime()); }, "8589934592",
       "AndroidUtil.getCpuTime()"},
      {"Name", [&] { return device.Name(); }, "460017", "AndroidUtil.getName()"},
      {"Locale", [&] { return device.Locale(); }, "460017", "AndroidUtil.getLocale()"},
      {"Country", [&] { return device.Country(); }, "460017", "AndroidUtil.getCountry()"},
      {"MCC", [&] { return device.MCC(); }, "460", "AndroidUtil.getSimOperator(activity)"},
      {"MNC", [&] { return device.MNC(); }, "017", "AndroidUtil.getSimOperator(activity)"},
      {"MacAddress", [&] { return device.MacAddress(); }, "460017",
       "AndroidUtil.getMacAddress(activity)"},
      {"OSVersion", [&] { return device.OSVersion(); }, "460017", "AndroidUtil.getOSVersion()"},
      {"DeviceModel", [&] { return device.DeviceModel(); }, "460017",
       "AndroidUtil.getDeviceModel()"},
      {"isDeviceSupportGooglePlay",
       [&] { return std::string(device.isDeviceSupportGooglePlay() ? "true" : "false"); }, "true",
       "PuzzleActivity.isSupportGooglePlay()"},
      {"IDFV", [&] { return device.IDFV(); }, "", ""},
      {"IDFA", [&] { return device.IDFA(); }, "", ""},
      {"isJailbroken", [&] { return std::to_string(device.isJailbroken()); }, "0", ""},
  };
  for (const auto& c : cases) {
    // Without this, each row would also see the calls of the rows before it.
    android.calls.clear();
    EXPECT_EQ(c.call(), c.answer) << c.operation;
    std::vector<std::string> expected;
    // Tests the first character: an empty string adds nothing, so the row then requires that no
    // call at all was recorded.
    if (*c.android_call) expected.push_back(c.android_call);
    EXPECT_EQ(android.calls, expected) << c.operation;
  }
}

// AndroidID varies by machine, so it is compared with the base class's answer instead of a
// literal.
TEST_F(DeviceInformationTest, AndroidClassKeepsBaseAnswersWhereItHasNoCall) {
  auto device = AndroidWith({});
  PlatformInterface base;
  EXPECT_EQ(device.isJailbroken(), 0);
  EXPECT_EQ(device.AndroidID(), base.AndroidID());
  EXPECT_EQ(device.IDFV(), "");
  EXPECT_EQ(device.IDFA(), "");
}

TEST_F(DeviceInformationTest, DesktopProfileAnswersFromSettingsAndTheMachine) {
  DesktopDeviceSettings settings;
  // Only the locale is set; the country "CA" expected below is derived from the part after the
  // underscore.
  settings.locale = "fr_CA";
  settings.device_name = "bench-phone";
  settings.device_model = "Model X";
  settings.imei = "356938035643809";
  settings.supports_google_play = true;
  auto device = AndroidWith(settings);

  EXPECT_EQ(device.Locale(), "fr_CA");
  EXPECT_EQ(device.Country(), "CA");
  EXPECT_EQ(device.Name(), "bench-phone");
  EXPECT_EQ(device.DeviceModel(), "Model X");
  EXPECT_EQ(device.IMEI(), "356938035643809");
  EXPECT_TRUE(device.isDeviceSupportGooglePlay());
  // The OS version comes from the running machine, so the expected text is built from the same
  // system call: system name, one space, release.
  utsname u{};
  ASSERT_EQ(uname(&u), 0);
  EXPECT_EQ(device.OSVersion(), std::string(u.sysname) + " " + u.release);
  EXPECT_GE(device.CpuTime(), 0);
}

// LC_ALL and LC_MESSAGES each win over LANG, and a variable set to empty text counts as unset.
// Encoding and modifier are cut off, so "sr_RS@latin" becomes "sr_RS". "C", "POSIX" and an empty
// environment fall back to "en_US", while "eo" has no country part and gives an empty country.
TEST_F(DeviceInformationTest, LocaleFromTheEnvironment) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    const char* locale;
    const char* country;
  };
  const Case cases[] = {
      {{{"LANG", "zh_CN.UTF-8"}}, "zh_CN", "CN"},
      {{{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, "de_DE", "DE"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "zh_CN"}}, "ja_JP", "JP"},
      {{{"LANG", "sr_RS@latin"}}, "sr_RS", "RS"},
      {{{"LANG", "eo"}}, "eo", ""},
      {{{"LANG", "C.UTF-8"}}, "en_US", "US"},
      {{{"LC_ALL", "POSIX"}}, "en_US", "US"},
      {{}, "en_US", "US"},
  };
  for (const auto& c : cases) {
    // Keeps absent (nullopt) apart from set but empty, and leaves the real process environment
    // untouched.
    auto lookup = [&c](const std::string& name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    std::string locale = platform::LocaleFromEnvironment(lookup);
    EXPECT_EQ(locale, c.locale);
    EXPECT_EQ(platform::CountryOfLocale(locale), c.country) << locale;
  }
}

// getIMEI expects the activity and is called with nothing; getLocale expects nothing and is given
// a string. Both mismatches throw instead of being ignored.
TEST_F(DeviceInformationTest, DesktopMethodsRefuseSignaturesTheyDoNotHave) {
  platform::InstallDesktopDeviceProfile({});
  platform::AndroidClass util{std::string(Qorvex::Utils::AndroidUtilClassName)};
  EXPECT_THROW(util.CallStatic<std::string>("getIMEI"), platform::AndroidError);
  EXPECT_THROW(util.CallStatic<std::string>("getLocale", std::string("x")), platform::AndroidError);
}

// The fixture leaves no class registered, so the first two calls fail. The steps then run in
// order: a failed Instance() must not be remembered, or the later successful use could not happen.
TEST_F(DeviceInformationTest, MissingAndroidSideReachesTheCaller) {
  EXPECT_THROW(PlatformInterface::createInstance(), platform::AndroidError);
  EXPECT_THROW(PlatformInterface::Instance(), platform::AndroidError);

  platform::InstallDesktopDeviceProfile({});
  // Two of the three classes remain, which is still too few.
  platform::AndroidBridge::UnregisterClass("com.tavik.PuzzleActivity");
  EXPECT_THROW(PlatformInterface::createInstance(), platform::AndroidError)
      << "each of the three classes is needed";

  platform::InstallDesktopDeviceProfile({});
  auto instance = PlatformInterface::Instance();
  EXPECT_NE(dynamic_cast<PlatformInterfaceAndroid*>(instance.get()), nullptr)
      << "a later use tries again and gets the Android class";
  // Once made, the instance is kept: the second call returns the same object.
  EXPECT_EQ(PlatformInterface::Instance(), instance);
}

TEST_F(DeviceInformationTest, InstanceCanBeReplaced) {
  auto base = std::make_shared<PlatformInterface>();
  PlatformInterface::SetInstance(base);
  EXPECT_EQ(PlatformInterface::Instance(), base);
  EXPECT_EQ(PlatformInterface::Instance()->Name(), "Fernwick");

  platform::InstallDesktopDeviceProfile({});
  // Null means "make a new one on next use". The profile is installed beforehand because that
  // creation would otherwise throw.
  PlatformInterface::SetInstance(nullptr);
  auto fresh = PlatformInterface::Instance();
  EXPECT_NE(dynamic_cast<PlatformInterfaceAndroid*>(fresh.get()), nullptr)
      << "an emptied Instance is made again, never handed out empty";
}

TEST_F(DeviceInformationTest, UuidsAreRandomAndWellFormed) {
  PlatformInterface device;
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    std::string id = device.GenerateUUID();
    // Checked with ASSERT so that id[19] below is a valid index.
    ASSERT_EQ(id.size(), 36u);
    ASSERT_TRUE(Matches(id, "xxxxxxxx-xxxx-4xxx-xxxx-xxxxxxxxxxxx")) << id;
    // Index 19 opens the fourth group, after 8, 4 and 4 digits and three hyphens. Its top two bits
    // must be 10, which leaves 8, 9, a and b.
    ASSERT_NE(std::string("89ab").find(id[19]), std::string::npos) << "variant bits: " << id;
    seen.insert(id);
  }
  // A set drops duplicates, so 100 entries mean no identifier was repeated.
  EXPECT_EQ(seen.size(), 100u);
}

TEST_F(DeviceInformationTest, AttributionEventsNeedAToken) {
  platform::AttributionSdk::Start(platform::AttributionConfigFor(false));
  PlatformInterface device;
  // An empty token is dropped without an event and without an error; the two real tokens are then
  // kept in call order.
  device.trackAdjustEvent("");
  EXPECT_TRUE(platform::AttributionSdk::TrackedEvents().empty());
  device.trackAdjustEvent("abc123");
  device.trackAdjustEvent("def456");
  auto events = platform::AttributionSdk::TrackedEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].token, "abc123");
  EXPECT_EQ(events[1].token, "def456");
}

TEST_F(DeviceInformationTest, AdjustIdIsTheAttributionDeviceId) {
  PlatformInterface device;
  EXPECT_EQ(device.AdjustId(), "") << "before the SDK starts";
  platform::AttributionSdk::Start(platform::AttributionConfigFor(true));
  EXPECT_TRUE(Matches(device.AdjustId(), kHex32));
  EXPECT_EQ(device.AdjustId(), platform::AttributionSdk::DeviceId());
}

TEST_F(DeviceInformationTest, AttributionEnvironmentFollowsTheTestSwitch) {
  auto test = platform::AttributionConfigFor(true);
  auto live = platform::AttributionConfigFor(false);
  EXPECT_EQ(test.environment, platform::AttributionEnvironment::Sandbox);
  EXPECT_EQ(test.log_level, platform::AttributionLogLevel::Verbose);
  EXPECT_EQ(live.environment, platform::AttributionEnvironment::Production);
  EXPECT_EQ(live.log_level, platform::AttributionLogLevel::Info);

  // The capture has to exist before the start call, or the line logged there would be missed.
  engine::LogCapture log;
  platform::StartAttributionForBuild();  // the default build is not a test build
  EXPECT_EQ(platform::AttributionSdk::Config().environment,
            platform::AttributionEnvironment::Production);
  EXPECT_TRUE(log.Contains("production"));
}

TEST_F(DeviceInformationTest, DeviceIdentifierHashesTheMachineId) {
  testsupport::TempDir dir;
  // The stream is a temporary that closes at the end of the statement, so the contents are on disk
  // before the file is read.
  std::ofstream(dir / "machine-id") << "0123456789abcdef0123456789abcdef\n";
  std::ofstream(dir / "other-id") << "fedcba9876543210fedcba9876543210\n";
  std::ofstream(dir / "empty-id");

  std::string a = platform::DeviceIdentifierFrom(dir / "machine-id", "seed");
  EXPECT_TRUE(Matches(a, kHex32));
  EXPECT_NE(a, "0123456789abcdef0123456789abcdef") << "never the raw machine id";
  // The seed has no influence while the file has contents; it counts only in the fallback checked
  // below.
  EXPECT_EQ(a, platform::DeviceIdentifierFrom(dir / "machine-id", "other seed"));
  EXPECT_NE(a, platform::DeviceIdentifierFrom(dir / "other-id", "seed"));
  EXPECT_EQ(platform::DeviceIdentifierFrom(dir / "missing", "seed"),
            platform::DeviceIdentifierFrom(dir / "empty-id", "seed"))
      << "missing and empty files fall back to the seed";
  EXPECT_NE(platform::DeviceIdentifierFrom(dir / "missing", "seed"),
            platform::DeviceIdentifierFrom(dir / "missing", "seed2"));
}

}  // namespace
