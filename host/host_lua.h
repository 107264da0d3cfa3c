#pragma once
// Lua exposure of the host's own types. Call once at start-up, before the Lua
// environment is created:
//   CS.Crypt             CryptBytes, CryptSHA256String, CryptMD5Bytes (Lua strings of raw bytes)
//   CS.GameCoreConfig    channel constants, read-only build settings, writable
//                        fakeId and environment names; no constructor
//   CS.GameCoreConfig.AssetBundleResourceType   Standard, Local, OnlyStreaming
//   CS.HostApplication   Quit(): ends the app after the current frame
//   CS.LuaManager        a component kind, with only the members of every behaviour

namespace host {

void RegisterLuaTypes();

}  // namespace host
