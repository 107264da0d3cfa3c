#pragma once

namespace platform {

// Adds Qorvex.PlatformInterface, ChannelManager, ChannelAdResult,
// ChannelLoginResult and NotificationManager to the host types Lua sees under
// CS. The four platform components (ChannelManager, NotificationManager,
// FirebaseHelper, BuglyHelper) are component kinds: obj:GetComponent(
// CS.ChannelManager), with the members of every behaviour. Call once at
// start-up, before the Lua environment is created.
void RegisterLuaTypes();

}  // namespace platform
