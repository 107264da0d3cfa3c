#pragma once
// The names under which the client finds Lua code, as the content tools
// publish it. The catalogue (Lua-table text: catalogue key -> object id)
// lists every code file under kCodeKeyPrefix + its manifest key (the module
// path) and the CDN's code manifest under kCdnManifestKey. A code manifest
// (Lua-table text: manifest key -> MD5 of the ciphered file) is the CDN's, or
// the build's own resource kBuildManifestResource. The client stores the two
// manifests under their own names, which no Lua module may take.

#include <string_view>

namespace cdn {

inline constexpr std::string_view kCodeKeyPrefix = "Scripts/";
inline constexpr std::string_view kCdnManifestKey = "Scripts/CdnResourceMd5.lua";
inline constexpr std::string_view kBuildManifestResource = "PackageResourceMd5.lua";

// The client's own names of the CDN's and the build's manifest.
inline constexpr std::string_view kCdnManifestName = "CdnResourceMd5";
inline constexpr std::string_view kBuildManifestName = "PackageResourceMd5";

}  // namespace cdn
