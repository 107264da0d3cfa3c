#pragma once
// Offers asset-bundle loading to Lua. Call once at start-up, before the Lua
// environment is created:
//   CS.AssetBundleHelper        the eight loaders and queries (static)
//   CS.AssetBundleFileStream    (path, mode[, access]); Read, Write, KEY (class-wide,
//                               read and write), Seek, Position, Length, Flush, Close
//   CS.AssetBundleMemoryStream  (bytes); Read, Seek, Position, Length
//   CS.AssetBundleMap           the asset-pack loader's result: Count, ContainsKey,
//                               Get, TryGetValue, Keys
//   CS.Engine.AssetBundle       the engine's bundles and their operations
//   CS.Engine.BundleAsset and its kinds BundleText, BundleBytes, BundleTexture,
//   BundleCurve (its curve an Engine.AnimationCurve, registered with the engine
//   values in luabridge), BundleManifest; the streams' CS.Library.FileMode,
//   CS.Library.FileAccess and CS.Library.SeekOrigin come from the platform
//   library, CS.Engine.AssetKind with the engine's loading types in luabridge
//   (luabridge::RegisterEngineAssetsLuaTypes)
//
// Lua strings are immutable, so Read returns the count and the buffer as it
// is after the read, and Write returns the buffer as it is after the write
// (scrambled where it was written).

namespace assets {

void RegisterLuaTypes();

}  // namespace assets
