#include "platform/platform_lua.h"

#include <optional>
#include <string>

#include "engine/component_kinds.h"
#include "platform/bugly_helper.h"
#include "platform/channel_manager.h"
#include "platform/firebase_helper.h"
#include "platform/notification_manager.h"
#include "platform/platform_interface.h"
#include "scripting/scripting.h"

namespace platform {
namespace {

using Qorvex::PlatformInterface;

void RegisterPlatformInterface() {
  scripting::RegisterHostType<PlatformInterface>("Qorvex.PlatformInterface", [](auto& t) {
    t.Constructor();
    t.StaticProperty("Instance", &PlatformInterface::Instance, &PlatformInterface::SetInstance,
                     scripting::Nullable<1>);
    t.StaticMethod("createInstance", &PlatformInterface::createInstance);
    t.Method("IMEI", &PlatformInterface::IMEI);
    t.Method("AndroidID", &PlatformInterface::AndroidID);
    t.Method("CpuTime", &PlatformInterface::CpuTime);
    t.Method("Name", &PlatformInterface::Name);
    t.Method("Locale", &PlatformInterface::Locale);
    t.Method("OSVersion", &PlatformInterface::OSVersion);
    t.Method("DeviceModel", &PlatformInterface::DeviceModel);
    t.Method("Country", &PlatformInterface::Country);
    t.Method("MCC", &PlatformInterface::MCC);
    t.Method("MNC", &PlatformInterface::MNC);
    t.Method("MacAddress", &PlatformInterface::MacAddress);
    t.Method("GenerateUUID", &PlatformInterface::GenerateUUID);
    t.Method("AdjustId", &PlatformInterface::AdjustId);
    t.Method("GoogleADID", &PlatformInterface::GoogleADID);
    t.Method("IDFV", &PlatformInterface::IDFV);
    t.Method("IDFA", &PlatformInterface::IDFA);
    t.Method("isDeviceSupportGooglePlay", &PlatformInterface::isDeviceSupportGooglePlay);
    t.Method("isJailbroken", &PlatformInterface::isJailbroken);
    // An absent token (nil) does nothing, as an empty one does.
    t.Method("trackAdjustEvent", [](PlatformInterface& p,
                                    const std::optional<std::string>& eventToken) {
       if (eventToken) p.trackAdjustEvent(*eventToken);
     }).Named({"eventToken"});
  });
}

void RegisterChannelManager() {
  scripting::RegisterEnum<ChannelAdResult>("ChannelAdResult",
                                           {{"SUCCESS", ChannelAdResult::SUCCESS},
                                            {"SHOW", ChannelAdResult::SHOW},
                                            {"NOT_SHOW", ChannelAdResult::NOT_SHOW},
                                            {"ERROR", ChannelAdResult::ERROR},
                                            {"SKIPPED", ChannelAdResult::SKIPPED}});
  scripting::RegisterEnum<ChannelLoginResult>("ChannelLoginResult",
                                              {{"SUCCESS", ChannelLoginResult::SUCCESS},
                                               {"FAILED", ChannelLoginResult::FAILED},
                                               {"CANCELED", ChannelLoginResult::CANCELED}});

  scripting::RegisterHostType<ChannelManager>("ChannelManager", [](auto& t) {
    t.template Base<engine::Behaviour>();  // component members, and IsNull
    t.StaticProperty("Instance", &ChannelManager::Instance);
    t.Method("Login", &ChannelManager::Login);
    t.Method("TryAutoLogin", &ChannelManager::TryAutoLogin);
    t.Method("AfterLogin", &ChannelManager::AfterLogin).Named({"callback"});
    t.Method("WithAccountInfo", &ChannelManager::WithAccountInfo).Named({"callback"});
    // The callback may be left out.
    t.Method("ShowAd",
             static_cast<void (ChannelManager::*)(AdResultCallback)>(&ChannelManager::ShowAd))
        .Named({"done"});
    t.Method("UploadLog", &ChannelManager::UploadLog).Named({"label", "paramJson"});
    t.Method("CheckRealName", &ChannelManager::CheckRealName);
    t.Method("Feedback", &ChannelManager::Feedback);
    t.Method("UserProtocol", &ChannelManager::UserProtocol);
    t.Method("PrivacyProtocol", &ChannelManager::PrivacyProtocol);
    t.Method("IdentifyProtocol", &ChannelManager::IdentifyProtocol);
    t.Method("GetChannels", &ChannelManager::GetChannels);
    t.Field("id", &ChannelManager::id);
    // Reads back the Lua function stored there; an action the host stored is
    // an error to read.
    t.Field("afterLogin", &ChannelManager::afterLogin);
  });
  engine::AddComponentKind(
      engine::ComponentKindOf<ChannelManager>("ChannelManager", engine::AddingByName::Refused));
}

void RegisterNotificationManager() {
  scripting::RegisterHostType<NotificationManager>("NotificationManager", [](auto& t) {
    t.template Base<engine::Behaviour>();
    t.StaticProperty("Instance", &NotificationManager::Instance);
    t.Method("Send", &NotificationManager::Send).Named({"title", "body", "delay"});
    t.Method("CancelAll", &NotificationManager::CancelAll);
  });
  engine::AddComponentKind(engine::ComponentKindOf<NotificationManager>(
      "NotificationManager", engine::AddingByName::Refused));
}

// Components to Lua with no members of their own: the push SDK calls the
// helper, and the crash-reporting placeholder does nothing.
void RegisterHelpers() {
  scripting::RegisterHostType<FirebaseHelper>(
      "FirebaseHelper", [](auto& t) { t.template Base<engine::Behaviour>(); });
  engine::AddComponentKind(
      engine::ComponentKindOf<FirebaseHelper>("FirebaseHelper", engine::AddingByName::Refused));
  scripting::RegisterHostType<BuglyHelper>("BuglyHelper",
                                           [](auto& t) { t.template Base<engine::Behaviour>(); });
  engine::AddComponentKind(
      engine::ComponentKindOf<BuglyHelper>("BuglyHelper", engine::AddingByName::Refused));
}

}  // namespace

void RegisterLuaTypes() {
  RegisterPlatformInterface();
  RegisterChannelManager();
  RegisterNotificationManager();
  RegisterHelpers();
}

}  // namespace platform
