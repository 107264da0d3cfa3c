#pragma once
// Lua modules ciphered with the build's key, and the code manifest that
// describes them: module path -> MD5 of the ciphered file. The build's own
// manifest and the CDN's are the same text for the same sources and key, so
// the client downloads exactly the modules whose MD5 differs.

#include <string>
#include <vector>

#include "tools/lua_sources.h"

namespace tools {

struct CipheredModule {
  std::string module_path;
  std::string ciphered;  // host::Crypt::CryptBytes of the source
  std::string md5;       // host::Crypt::CryptMD5Bytes of ciphered
};

// Needs the build's key installed (host::Crypt::SetKey).
std::vector<CipheredModule> CipherModules(const std::vector<LuaSource>& sources,
                                          const Progress& progress = {});

// The manifest's plain Lua-table text, one entry per module in order.
std::string CodeManifestText(const std::vector<CipheredModule>& modules);

}  // namespace tools
