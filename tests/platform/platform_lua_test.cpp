/*
 * Runs Lua snippets against the platform types under CS and checks their effect from the C++ side.
 * The fixture builds both managers, steps the engine to initialise them and then opens the Lua
 * environment that Run uses. Values cross both ways: requests and fields go from Lua into the
 * components, results come back through Lua callbacks, and C++ exceptions arrive as Lua errors
 * that pcall can catch. Since components may hold Lua functions, the engine is torn down before
 * the environment.
 */
#include "platform/platform_lua.h"

#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "platform/channel_manager.h"
#include "platform/channel_registration.h"
#include "platform/desktop_device_profile.h"
#include "platform/notification_manager.h"
#include "scripting/scripting.h"
#include "tests/platform/platform_fixture.h"
#include "tests/support/lua_eval.h"

namespace {

using platform::ChannelManager;
using platform::NotificationManager;

// The boot scene's channel and notification managers, and a Lua environment
// that sees the platform types. Lua asserts with error(), which fails the
// test.
class PlatformLuaTest : public platformtest::EngineFixture {
 protected:
  PlatformLuaTest() {
    platform::RegisterLuaTypes();
    // Freezes the clock at the epoch, which makes fire times exact: a delay of 60 gives the epoch
    // plus 60 seconds.
    platform::WallClock::SetSourceForTesting([] { return platform::WallTime(); });
    channels_ = engine_->CreateObject("Channel Manager")->AddComponent<ChannelManager>();
    // Must come before the step below, since channels cannot be installed after initialisation.
    // This id yields the dummy channel, which answers callbacks at once.
    platform::RegisterChannels(*channels_, "googleplay");
    engine_->CreateObject("Notification Manager")->AddComponent<NotificationManager>();
    // Runs the managers' initialisation, including the registration of the notification channel
    // that Send needs.
    engine_->Step();
    lua_ = std::make_unique<scripting::LuaEnvironment>();
  }
  ~PlatformLuaTest() override {
    channels_.reset();
    engine_.Reset();  // components let go of Lua references in their destroy steps
    // Comes after the engine reset, as a component such as the channel manager can still hold a
    // Lua function in afterLogin until then.
    lua_->Dispose();
  }
  void Run(const std::string& code) { testsupport::RunLua(*lua_, code); }

  engine::Ref<ChannelManager> channels_;
  std::unique_ptr<scripting::LuaEnvironment> lua_;
};

TEST_F(PlatformLuaTest, PlatformInterfaceConstructorGivesBaseAnswers) {
  // Calling the type constructs a plain base object, so the answers do not depend on an installed
  // device profile. The number 7 is refused even though Lua itself would readily turn it into
  // text.
  Run(R"(
    local p = CS.Qorvex.PlatformInterface()
    assert(p:Name() == "Fernwick" and p:Locale() == "zh_CN" and p:OSVersion() == "1.0")
    assert(p:Country() == "CN" and p:isDeviceSupportGooglePlay() == false)
    assert(p:isJailbroken() == 0 and p:GoogleADID() == "" and p:IMEI() == "")
    assert(math.type(p:CpuTime()) == "integer", "CpuTime crosses as an integer")
    assert(#p:GenerateUUID() == 36 and p:GenerateUUID() ~= p:GenerateUUID())
    assert(#p:AndroidID() == 32)
    p:trackAdjustEvent("")
    p:trackAdjustEvent(nil)
    p:trackAdjustEvent("tok")
    assert(not pcall(function() p:trackAdjustEvent(7) end), "a token is text")
  )");
  // Of the four calls one is recorded: empty and nil tokens are ignored without an error, and the
  // number fails before it is tracked.
  auto events = platform::AttributionSdk::TrackedEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].token, "tok");
}

TEST_F(PlatformLuaTest, InstanceIsReadAndWritten) {
  // The operator code is split after three digits: "20801" gives "208" and "01".
  platform::InstallDesktopDeviceProfile({.sim_operator = "20801"});
  Run(R"(
    local PI = CS.Qorvex.PlatformInterface
    assert(PI.Instance:MCC() == "208" and PI.Instance:MNC() == "01")
    assert(PI.createInstance():MNC() == "01")
    PI.Instance = PI()
  )");
  // The script replaced the profile's instance with a base object, and C++ sees the same
  // replacement.
  EXPECT_EQ(Qorvex::PlatformInterface::Instance()->Name(), "Fernwick");
}

TEST_F(PlatformLuaTest, AndroidErrorBecomesALuaError) {
  // The fixture has cleared the instance and the Android classes, so reading Instance has to
  // create one and fails. The last argument of find turns pattern matching off, so the text is
  // searched literally.
  Run(R"(
    local ok, err = pcall(function() return CS.Qorvex.PlatformInterface.Instance end)
    assert(not ok, "no Android side is installed")
    assert(tostring(err):find("Android class not found", 1, true), tostring(err))
  )");
}

TEST_F(PlatformLuaTest, ChannelManagerRequestsAndCallbacks) {
  // The dummy calls back before each request returns, which is why the script can check info and
  // result on the very next line. A missing callback and an explicit nil are both accepted.
  Run(R"(
    local cm = CS.ChannelManager.Instance
    assert(cm:GetChannels() == "ChannelDummy")
    local runs = 0
    cm:AfterLogin(function() runs = runs + 1 end)
    cm:Login()
    cm:Login()
    assert(runs == 1, "after-login runs once")

    local info
    cm:WithAccountInfo(function(s) info = s end)
    assert(info == "")
    local result
    cm:ShowAd(function(r) result = r end)
    assert(result == CS.ChannelAdResult.SUCCESS)
    cm:ShowAd()
    cm:ShowAd(nil)
    assert(cm:CheckRealName() == false)
    cm:UploadLog("label", "{}")
    cm:Feedback() cm:UserProtocol() cm:PrivacyProtocol() cm:IdentifyProtocol() cm:TryAutoLogin()

    assert(CS.ChannelLoginResult.CANCELED ~= CS.ChannelLoginResult.FAILED)
    assert(CS.ChannelAdResult.SKIPPED == CS.ChannelAdResult.SKIPPED)
  )");
  // The newline between label and JSON is added by the manager; the script passes them as two
  // arguments.
  EXPECT_TRUE(log_.Contains("[Channel] 上传日志：label\n{}"));
}

TEST_F(PlatformLuaTest, ChannelManagerFieldsAreReadAndWritten) {
  // Reading the field back gives the original function and not a wrapper around it, so Lua's
  // equality holds.
  Run(R"(
    local cm = CS.ChannelManager.Instance
    assert(cm.id == "")
    cm.id = "abc"
    assert(cm.afterLogin == nil)
    local f = function() end
    cm.afterLogin = f
    assert(cm.afterLogin == f, "the same Lua function comes back")
    cm.afterLogin = nil
    assert(cm.afterLogin == nil)
  )");
  EXPECT_EQ(channels_->id, "abc");
  // A nil written from Lua arrives as an empty function, the same state as before the first
  // assignment.
  EXPECT_FALSE(channels_->afterLogin);
}

TEST_F(PlatformLuaTest, LuaErrorInACallbackReachesTheLuaCaller) {
  // The error travels from the Lua callback through the dummy and the manager back to the script.
  // This differs from the after-login action, whose errors the dummy catches and logs.
  Run(R"(
    local cm = CS.ChannelManager.Instance
    local ok, err = pcall(function() cm:ShowAd(function() error("ad failed") end) end)
    assert(not ok and tostring(err):find("ad failed", 1, true), tostring(err))
  )");
}

TEST_F(PlatformLuaTest, NotificationManagerSendsAndCancels) {
  Run(R"(
    local nm = CS.NotificationManager.Instance
    nm:Send("Title", "Body", 60)
    assert(not pcall(function() nm:Send("Title", "Body", 1.5) end), "delay is an integer")
  )");
  // One entry, so the call with the fractional delay was refused before it scheduled anything.
  ASSERT_EQ(platform::LocalNotifications::Scheduled().size(), 1u);
  EXPECT_EQ(platform::LocalNotifications::Scheduled()[0].notification.fireTime,
            platform::WallTime() + std::chrono::seconds(60));
  Run("CS.NotificationManager.Instance:CancelAll()");
  EXPECT_TRUE(platform::LocalNotifications::Scheduled().empty());
}

TEST_F(PlatformLuaTest, MissingManagerIsNil) {
  // Once its object is destroyed the manager reads as nil, so a script can test for it, while
  // calling a method on it raises an ordinary Lua error.
  engine_->Destroy(NotificationManager::Instance()->Owner());
  Run(R"(
    assert(CS.NotificationManager.Instance == nil)
    assert(not pcall(function() CS.NotificationManager.Instance:CancelAll() end))
  )");
}

}  // namespace
