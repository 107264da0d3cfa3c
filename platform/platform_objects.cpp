#include "platform/platform_objects.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "platform/attribution_sdk.h"
#include "platform/bugly_helper.h"
#include "platform/channel_manager.h"
#include "platform/channel_registration.h"
#include "platform/firebase_helper.h"
#include "platform/notification_manager.h"

namespace platform {

void InstallDesktopPlatform(const DesktopDeviceSettings& settings) {
  InstallDesktopDeviceProfile(settings);
  StartAttributionForBuild();
}

void AddPlatformObjects(engine::Engine& engine) {
  // When a profile is already installed this skips the attribution start too, so whoever installed
  // it by another route has to start attribution as well.
  if (!DesktopDeviceProfileInstalled())
    InstallDesktopPlatform(DesktopDeviceSettings::FromEnvironment());

  auto channel_manager =
      engine.CreateObject(ChannelManager::kObjectName)->AddComponent<ChannelManager>();
  // Done right after the component is added, so that its channels are in place before its first
  // frame.
  RegisterBuildChannels(*channel_manager);
  engine.CreateObject(NotificationManager::kObjectName)->AddComponent<NotificationManager>();
  engine.CreateObject("Firebase Helper")->AddComponent<FirebaseHelper>();
  engine.CreateObject("Bugly Helper")->AddComponent<BuglyHelper>();
}

}  // namespace platform
