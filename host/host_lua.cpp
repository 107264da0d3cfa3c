/*
 * Tells the scripting layer which host code Lua can reach: the cipher and digests, the build
 * settings, a quit request and the LuaManager component type. RegisterLuaTypes is the entry point,
 * and the helpers in the unnamed namespace run through it. Methods and settings are handed over as
 * functions or addresses, so Lua works on the host's own state; the channel ids go over as
 * constants.
 */
#include "host/host_lua.h"

#include "engine/component_kinds.h"
#include "engine/engine.h"
#include "host/crypt.h"
#include "host/game_core_config.h"
#include "host/lua_manager.h"
#include "scripting/scripting.h"

namespace host {
namespace {

void RegisterCrypt() {
  // Lua gets the cipher but no way here to set, query or clear the key. CryptBytes is an XOR, so a
  // second call on its result gives the input back; it throws until a key is set.
  scripting::RegisterStaticClass("Crypt", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("CryptBytes", &Crypt::CryptBytes).Named({"data"});
    t.StaticMethod("CryptSHA256String", &Crypt::CryptSHA256String).Named({"text"});
    t.StaticMethod("CryptMD5Bytes", &Crypt::CryptMD5Bytes).Named({"data"});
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
    // These members are references, so & yields the address of the setting itself, and a write
    // from Lua changes what the host compares later.
    t.StaticField("fakeId", &Config::fakeId);
    t.StaticField("EnvironmentTest", &Config::EnvironmentTest);
    t.StaticField("EnvironmentPublish", &Config::EnvironmentPublish);
    t.StaticField("EnvironmentAbroad", &Config::EnvironmentAbroad);
    t.StaticField("EnvironmentChina", &Config::EnvironmentChina);

    // A channel added to kChannelConstants needs its own line here as well to reach Lua.
    t.Constant("ChannelGooglePlay", Config::ChannelGooglePlay);
    t.Constant("ChannelAppStoreAbroad", Config::ChannelAppStoreAbroad);
    t.Constant("ChannelAppStoreChina", Config::ChannelAppStoreChina);
    t.Constant("ChannelXiaomi", Config::ChannelXiaomi);
    t.Constant("ChannelKasumo", Config::ChannelKasumo);
    t.Constant("ChannelTaptap", Config::ChannelTaptap);
    t.Constant("ChannelEmpty", Config::ChannelEmpty);

    // Getters only: no setter is given for these settings.
    t.StaticProperty("IsTestEnvironment", &Config::IsTestEnvironment);
    t.StaticProperty("IsAdEnabled", &Config::IsAdEnabled);
    t.StaticProperty("GetEnvironmentName", &Config::GetEnvironmentName);
    t.StaticProperty("GetAssetBundleResourceType", &Config::GetAssetBundleResourceType);
    t.StaticProperty("IsIgnoreCdnCode", &Config::IsIgnoreCdnCode);
    t.StaticProperty("GetCoreConfigClientVersion", &Config::GetCoreConfigClientVersion);
    t.StaticProperty("IsDebugMode", &Config::IsDebugMode);
    t.StaticProperty("IsEnableReporter", &Config::IsEnableReporter);
    t.StaticProperty("IsOfflineMode", &Config::IsOfflineMode);
    t.StaticProperty("GetAppId", &Config::GetAppId);
    t.StaticProperty("IsDevelopmentBuild", &Config::IsDevelopmentBuild);
    t.StaticProperty("ChannelId", &Config::ChannelId);
  });
}

// A component to Lua with no members of its own: it drives Lua, Lua does not
// drive it.
void RegisterLuaManager() {
  scripting::RegisterHostType<LuaManager>("LuaManager",
                                          [](auto& t) { t.template Base<engine::Behaviour>(); });
  engine::AddComponentKind(
      engine::ComponentKindOf<LuaManager>("LuaManager", engine::AddingByName::Refused));
}

void RegisterApplication() {
  scripting::RegisterStaticClass("HostApplication", [](scripting::StaticClassBuilder& t) {
    // The engine is looked up when Lua calls Quit, not while registering.
    t.StaticMethod("Quit", [] { engine::Engine::Current().RequestQuit(); });
  });
}

}  // namespace

void RegisterLuaTypes() {
  RegisterCrypt();
  RegisterGameCoreConfig();
  RegisterApplication();
  RegisterLuaManager();
}

}  // namespace host
