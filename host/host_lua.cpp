#include "host/host_lua.h"

#include <string>

#include "engine/engine.h"
#include "host/crypt.h"
#include "host/game_core_config.h"
#include "scripting/scripting.h"

namespace host {
namespace {

void RegisterCrypt() {
  scripting::RegisterStaticClass("Crypt", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("CryptBytes", [](std::string_view bytes) { return Crypt::CryptBytes(bytes); });
    t.StaticMethod("CryptSHA256String",
                   [](std::string_view text) { return Crypt::CryptSHA256String(text); });
    t.StaticMethod("CryptMD5Bytes",
                   [](std::string_view bytes) { return Crypt::CryptMD5Bytes(bytes); });
  });
}

void RegisterGameCoreConfig() {
  using Config = GameCoreConfig;
  using Type = Config::AssetBundleResourceType;
  scripting::RegisterEnum<Type>("GameCoreConfig.AssetBundleResourceType",
                                {{"Standard", Type::Standard},
                                 {"Local", Type::Local},
                                 {"OnlyStreaming", Type::OnlyStreaming}});
  scripting::RegisterStaticClass("GameCoreConfig", [](scripting::StaticClassBuilder& t) {
    t.StaticField("fakeId", &Config::fakeId);
    t.StaticField("EnvironmentTest", &Config::EnvironmentTest);
    t.StaticField("EnvironmentPublish", &Config::EnvironmentPublish);
    t.StaticField("EnvironmentAbroad", &Config::EnvironmentAbroad);
    t.StaticField("EnvironmentChina", &Config::EnvironmentChina);

    t.Constant("ChannelGooglePlay", std::string(Config::ChannelGooglePlay));
    t.Constant("ChannelAppStoreAbroad", std::string(Config::ChannelAppStoreAbroad));
    t.Constant("ChannelAppStoreChina", std::string(Config::ChannelAppStoreChina));
    t.Constant("ChannelXiaomi", std::string(Config::ChannelXiaomi));
    t.Constant("ChannelKasumo", std::string(Config::ChannelKasumo));
    t.Constant("ChannelTaptap", std::string(Config::ChannelTaptap));
    t.Constant("ChannelEmpty", std::string(Config::ChannelEmpty));

    t.StaticProperty("IsTestEnvironment", &Config::IsTestEnvironment);
    t.StaticProperty("IsAdEnabled", &Config::IsAdEnabled);
    t.StaticProperty("GetEnvironmentName", [] { return Config::GetEnvironmentName(); });
    t.StaticProperty("GetAssetBundleResourceType", &Config::GetAssetBundleResourceType);
    t.StaticProperty("IsIgnoreCdnCode", &Config::IsIgnoreCdnCode);
    t.StaticProperty("GetCoreConfigClientVersion",
                     [] { return Config::GetCoreConfigClientVersion(); });
    t.StaticProperty("IsDebugMode", &Config::IsDebugMode);
    t.StaticProperty("IsEnableReporter", &Config::IsEnableReporter);
    t.StaticProperty("IsOfflineMode", &Config::IsOfflineMode);
    t.StaticProperty("GetAppId", [] { return Config::GetAppId(); });
    t.StaticProperty("IsDevelopmentBuild", &Config::IsDevelopmentBuild);
    t.StaticProperty("ChannelId", [] { return Config::ChannelId(); });
  });
}

void RegisterApplication() {
  scripting::RegisterStaticClass("HostApplication", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Quit", [] { engine::Engine::Current().RequestQuit(); });
  });
}

}  // namespace

void RegisterLuaTypes() {
  RegisterCrypt();
  RegisterGameCoreConfig();
  RegisterApplication();
}

}  // namespace host
