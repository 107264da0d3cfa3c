/*
 * Keeps a process-wide map from channel id to factory and moves the resulting channels into a
 * manager. RegisterBuildChannels looks up the build's id, ChannelsFor makes the objects and
 * InstallChannels checks and stores them; this has to happen before the manager's first frame.
 */
#include "platform/channel_registration.h"

#include <map>
#include <stdexcept>

#include "host/game_core_config.h"
#include "platform/channel_dummy.h"
#include "platform/channel_manager.h"

namespace platform {
namespace {

// Built on first use, so a registration during static initialisation finds a live map. The
// transparent comparator lets find take a string_view without building a string.
std::map<std::string, ChannelFactory, std::less<>>& Factories() {
  static std::map<std::string, ChannelFactory, std::less<>> factories;
  return factories;
}

}  // namespace

void ChannelRegistry::Register(const std::string& channel_id, ChannelFactory factory) {
  Factories()[channel_id] = std::move(factory);
}

void ChannelRegistry::Unregister(const std::string& channel_id) {
  Factories().erase(channel_id);
}

std::vector<std::shared_ptr<ChannelBase>> ChannelRegistry::ChannelsFor(
    std::string_view channel_id) {
  auto it = Factories().find(channel_id);
  if (it == Factories().end()) return {std::make_shared<ChannelDummy>()};
  return it->second();
}

void InstallChannels(ChannelManager& manager, std::vector<std::shared_ptr<ChannelBase>> channels) {
  if (manager.initialised_)
    throw std::logic_error("channels must be installed before the channel manager initialises");
  // The whole list is checked before the move, so a rejected list leaves the manager's previous
  // channels in place.
  for (auto& channel : channels)
    if (!channel) throw std::invalid_argument("a channel list holds an empty channel");
  manager._channels = std::move(channels);
}

void RegisterChannels(ChannelManager& manager, std::string_view channel_id) {
  InstallChannels(manager, ChannelRegistry::ChannelsFor(channel_id));
}

void RegisterBuildChannels(ChannelManager& manager) {
  RegisterChannels(manager, host::GameCoreConfig::ChannelId());
}

}  // namespace platform
