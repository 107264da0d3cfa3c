/*
 * Holds the one shared settings object, to which the public references are aliases, and converts
 * the bundle resource type to and from text, with parsing built on the naming function so that
 * both use the same spellings.
 */
#include "host/game_core_config.h"

namespace host {

GameCoreConfig::Settings GameCoreConfig::settings_;

// The public fields are the settings' own, so a reset or a load reaches them.
int32_t& GameCoreConfig::fakeId = settings_.fakeId;
std::string& GameCoreConfig::EnvironmentTest = settings_.EnvironmentTest;
std::string& GameCoreConfig::EnvironmentPublish = settings_.EnvironmentPublish;
std::string& GameCoreConfig::EnvironmentAbroad = settings_.EnvironmentAbroad;
std::string& GameCoreConfig::EnvironmentChina = settings_.EnvironmentChina;

void GameCoreConfig::ResetToDefaults() {
  // The environment name is copied afresh from the default EnvironmentAbroad, so it is "abroad"
  // again even if a script had overwritten that name.
  settings_ = {};
}

// The match is exact: "local" returns false and leaves out as it was.
bool GameCoreConfig::ParseAssetBundleResourceType(std::string_view name,
                                                  AssetBundleResourceType& out) {
  for (auto type : {AssetBundleResourceType::Standard, AssetBundleResourceType::Local,
                    AssetBundleResourceType::OnlyStreaming}) {
    if (name == AssetBundleResourceTypeName(type)) {
      out = type;
      return true;
    }
  }
  return false;
}

std::string_view GameCoreConfig::AssetBundleResourceTypeName(AssetBundleResourceType type) {
  switch (type) {
    case AssetBundleResourceType::Standard:
      return "Standard";
    case AssetBundleResourceType::Local:
      return "Local";
    case AssetBundleResourceType::OnlyStreaming:
      return "OnlyStreaming";
  }
  return "";
}

}  // namespace host
