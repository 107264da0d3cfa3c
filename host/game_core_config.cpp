#include "host/game_core_config.h"

namespace host {

void GameCoreConfig::ResetToDefaults() {
  fakeId = -1;
  EnvironmentTest = "test";
  EnvironmentPublish = "publish";
  EnvironmentAbroad = "abroad";
  EnvironmentChina = "china";
  _testEnvironment = false;
  _adEnabled = false;
  _assetBundleResource = AssetBundleResourceType::Standard;
  _ignoreCdnCode = false;
  _coreConfigClientVersion = "0.14.1";
  _debugMode = false;
  _enableReporter = false;
  _environmentName = EnvironmentAbroad;
  _offlineMode = false;
  _appId = "com.puzzle.dox0527";
  _developmentBuild = false;
  _channelId = std::string(ChannelGooglePlay);
}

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
