#pragma once
// Fills the channel manager's list before its initialisation. Each channel id
// of a build maps to a factory of its channel objects; an id without one gets
// ChannelDummy.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/channel_base.h"

namespace platform {

class ChannelManager;

using ChannelFactory = std::function<std::vector<std::shared_ptr<ChannelBase>>()>;

class ChannelRegistry {
 public:
  ChannelRegistry() = delete;
  // Replaces any factory registered for the id.
  static void Register(const std::string& channel_id, ChannelFactory factory);
  static void Unregister(const std::string& channel_id);
  // The channels of the id, made fresh; a single ChannelDummy when no factory
  // is registered for it.
  static std::vector<std::shared_ptr<ChannelBase>> ChannelsFor(std::string_view channel_id);
};

// Sets the manager's channel list. Throws std::logic_error once the manager
// has initialised, as the channels would never see Init().
void InstallChannels(ChannelManager& manager, std::vector<std::shared_ptr<ChannelBase>> channels);

// Installs the channels of channel_id.
void RegisterChannels(ChannelManager& manager, std::string_view channel_id);
// Installs the channels of the build's ChannelId.
void RegisterBuildChannels(ChannelManager& manager);

}  // namespace platform
