#include "tools/code_manifest.h"

#include "host/crypt.h"
#include "tools/lua_table_text.h"

namespace tools {

std::vector<CipheredModule> CipherModules(const std::vector<LuaSource>& sources,
                                          const Progress& progress) {
  std::vector<CipheredModule> modules;
  modules.reserve(sources.size());
  for (size_t i = 0; i < sources.size(); ++i) {
    std::string ciphered = host::Crypt::CryptBytes(sources[i].bytes);
    std::string md5 = host::Crypt::CryptMD5Bytes(ciphered);
    modules.push_back({sources[i].module_path, std::move(ciphered), std::move(md5)});
    if (progress) progress("ciphering", i + 1, sources.size());
  }
  return modules;
}

std::string CodeManifestText(const std::vector<CipheredModule>& modules) {
  LuaTableEntries entries;
  entries.reserve(modules.size());
  for (const auto& m : modules) entries.emplace_back(m.module_path, m.md5);
  return WriteLuaTableText(entries);
}

}  // namespace tools
