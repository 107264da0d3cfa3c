#pragma once
// Wiring of the platform services into the runner.

#include "platform/desktop_device_profile.h"

namespace engine {
class Engine;
}

namespace platform {

// Process start on the desktop: the Android side of the device profile and the
// attribution SDK, started for this build's environment.
void InstallDesktopPlatform(const DesktopDeviceSettings& settings);

// Adds the boot scene's platform objects: "Channel Manager" (its channels
// installed from the build's ChannelId before its first frame), "Notification
// Manager", "Firebase Helper" and "Bugly Helper". Installs the desktop platform
// (settings from the environment) first unless an Android side is installed
// already. Call it before anything asks for device information.
void AddPlatformObjects(engine::Engine& engine);

}  // namespace platform
