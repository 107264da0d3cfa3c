#pragma once
// The settings a build is made with. Class-wide members only; the values come
// from the build's config.json at start-up (BuildConfig), and every setting the
// file does not name keeps its default in Settings.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace host {

class BuildConfig;

class GameCoreConfig {
 public:
  enum class AssetBundleResourceType : int32_t { Standard = 0, Local = 1, OnlyStreaming = 2 };

  // Channel ids. The two App Store builds share one id; the environment name
  // tells them apart.
  static constexpr std::string_view ChannelGooglePlay = "googleplay";
  static constexpr std::string_view ChannelAppStoreAbroad = "appstore";
  static constexpr std::string_view ChannelAppStoreChina = "appstore";
  static constexpr std::string_view ChannelXiaomi = "xiaomi";
  static constexpr std::string_view ChannelKasumo = "kasumo";
  static constexpr std::string_view ChannelTaptap = "taptap";
  static constexpr std::string_view ChannelEmpty = "";
  // The channel constants under their names.
  static constexpr std::pair<std::string_view, std::string_view> kChannelConstants[] = {
      {"ChannelGooglePlay", ChannelGooglePlay},
      {"ChannelAppStoreAbroad", ChannelAppStoreAbroad},
      {"ChannelAppStoreChina", ChannelAppStoreChina},
      {"ChannelXiaomi", ChannelXiaomi},
      {"ChannelKasumo", ChannelKasumo},
      {"ChannelTaptap", ChannelTaptap},
      {"ChannelEmpty", ChannelEmpty},
  };

  // Every setting, with the defaults of the Google Play build for the
  // production environment outside China.
  struct Settings {
    int32_t fakeId = -1;
    std::string EnvironmentTest = "test";
    std::string EnvironmentPublish = "publish";
    std::string EnvironmentAbroad = "abroad";
    std::string EnvironmentChina = "china";
    bool _testEnvironment = false;
    bool _adEnabled = false;
    AssetBundleResourceType _assetBundleResource = AssetBundleResourceType::Standard;
    bool _ignoreCdnCode = false;
    std::string _coreConfigClientVersion = "0.14.1";
    bool _debugMode = false;
    bool _enableReporter = false;
    std::string _environmentName = EnvironmentAbroad;
    bool _offlineMode = false;
    std::string _appId = "com.puzzle.dox0527";
    bool _developmentBuild = false;
    std::string _channelId = std::string(ChannelGooglePlay);
  };

  GameCoreConfig() = delete;

  // Kept for Lua; the host never reads it.
  static int32_t& fakeId;

  // Environment names. Lua may overwrite them; the endpoint choice compares
  // the build's environment name with their values at that moment.
  static std::string& EnvironmentTest;
  static std::string& EnvironmentPublish;
  static std::string& EnvironmentAbroad;
  static std::string& EnvironmentChina;

  static bool IsTestEnvironment() { return settings_._testEnvironment; }
  static bool IsAdEnabled() { return settings_._adEnabled; }
  static const std::string& GetEnvironmentName() { return settings_._environmentName; }
  static AssetBundleResourceType GetAssetBundleResourceType() {
    return settings_._assetBundleResource;
  }
  static bool IsIgnoreCdnCode() { return settings_._ignoreCdnCode; }
  static const std::string& GetCoreConfigClientVersion() {
    return settings_._coreConfigClientVersion;
  }
  static bool IsDebugMode() { return settings_._debugMode; }
  static bool IsEnableReporter() { return settings_._enableReporter; }
  static bool IsOfflineMode() { return settings_._offlineMode; }
  static const std::string& GetAppId() { return settings_._appId; }
  static bool IsDevelopmentBuild() { return settings_._developmentBuild; }
  static const std::string& ChannelId() { return settings_._channelId; }

  // Every member back to the defaults of Settings.
  static void ResetToDefaults();

  // "Standard", "Local", "OnlyStreaming"; false for any other text.
  static bool ParseAssetBundleResourceType(std::string_view name, AssetBundleResourceType& out);
  static std::string_view AssetBundleResourceTypeName(AssetBundleResourceType type);

 private:
  friend class BuildConfig;  // fills the settings from config.json

  static Settings settings_;
};

}  // namespace host
