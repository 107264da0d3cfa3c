#pragma once
// The settings a build is made with. Class-wide members only; the values come
// from the build's config.json at start-up (BuildConfig) and keep the defaults
// below for every setting the file does not name.

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

class BuildConfig;

class GameCoreConfig {
 public:
  enum class AssetBundleResourceType : int32_t { Standard = 0, Local = 1, OnlyStreaming = 2 };

  GameCoreConfig() = delete;

  // Kept for Lua; the host never reads it.
  static inline int32_t fakeId = -1;

  // Environment names. Lua may overwrite them; the endpoint choice compares
  // the build's environment name with their values at that moment.
  static inline std::string EnvironmentTest = "test";
  static inline std::string EnvironmentPublish = "publish";
  static inline std::string EnvironmentAbroad = "abroad";
  static inline std::string EnvironmentChina = "china";

  // Channel ids. The two App Store builds share one id; the environment name
  // tells them apart.
  static constexpr std::string_view ChannelGooglePlay = "googleplay";
  static constexpr std::string_view ChannelAppStoreAbroad = "appstore";
  static constexpr std::string_view ChannelAppStoreChina = "appstore";
  static constexpr std::string_view ChannelXiaomi = "xiaomi";
  static constexpr std::string_view ChannelKasumo = "kasumo";
  static constexpr std::string_view ChannelTaptap = "taptap";
  static constexpr std::string_view ChannelEmpty = "";

  static bool IsTestEnvironment() { return _testEnvironment; }
  static bool IsAdEnabled() { return _adEnabled; }
  static const std::string& GetEnvironmentName() { return _environmentName; }
  static AssetBundleResourceType GetAssetBundleResourceType() { return _assetBundleResource; }
  static bool IsIgnoreCdnCode() { return _ignoreCdnCode; }
  static const std::string& GetCoreConfigClientVersion() { return _coreConfigClientVersion; }
  static bool IsDebugMode() { return _debugMode; }
  static bool IsEnableReporter() { return _enableReporter; }
  static bool IsOfflineMode() { return _offlineMode; }
  static const std::string& GetAppId() { return _appId; }
  static bool IsDevelopmentBuild() { return _developmentBuild; }
  static const std::string& ChannelId() { return _channelId; }

  // Every member back to the defaults of the Google Play build for the
  // production environment outside China.
  static void ResetToDefaults();

  // "Standard", "Local", "OnlyStreaming"; false for any other text.
  static bool ParseAssetBundleResourceType(std::string_view name, AssetBundleResourceType& out);
  static std::string_view AssetBundleResourceTypeName(AssetBundleResourceType type);

 private:
  friend class BuildConfig;

  static inline bool _testEnvironment = false;
  static inline bool _adEnabled = false;
  static inline AssetBundleResourceType _assetBundleResource = AssetBundleResourceType::Standard;
  static inline bool _ignoreCdnCode = false;
  static inline std::string _coreConfigClientVersion = "0.14.1";
  static inline bool _debugMode = false;
  static inline bool _enableReporter = false;
  static inline std::string _environmentName = "abroad";
  static inline bool _offlineMode = false;
  static inline std::string _appId = "com.puzzle.dox0527";
  static inline bool _developmentBuild = false;
  static inline std::string _channelId = std::string(ChannelGooglePlay);
};

}  // namespace host
