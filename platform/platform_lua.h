#pragma once

namespace platform {

// Adds Qorvex.PlatformInterface, ChannelManager, ChannelAdResult,
// ChannelLoginResult and NotificationManager to the host types Lua sees under
// CS. Call once at start-up, before the Lua environment is created.
void RegisterLuaTypes();

}  // namespace platform
