#include "tools/code_manifest.h"

#include "cdn/lua_table_text.h"
#include "host/crypt.h"
#include "tools/parallel_for.h"

namespace tools {

std::vector<CipheredModule> CipherModules(const std::vector<LuaSource>& sources,
                                          const Progress& progress) {
  // One slot per source, fixed before the workers start: they need no lock, and the result keeps
  // the order of the sources however the work is scheduled. CodeManifestText relies on that order
  // to give the same text each time.
  std::vector<CipheredModule> modules(sources.size());
  ParallelFor(
      sources.size(),
      [&](size_t, size_t i) {
        modules[i].module_path = sources[i].module_path;
        modules[i].ciphered = host::Crypt::CryptBytes(sources[i].bytes);
        modules[i].md5 = host::Crypt::CryptMD5Bytes(modules[i].ciphered);
      },
      [&](size_t done) {
        if (progress) progress("ciphering", done, sources.size());
      });
  return modules;
}

std::string CodeManifestText(const std::vector<CipheredModule>& modules) {
  cdn::LuaTableEntries entries;
  entries.reserve(modules.size());
  for (const auto& m : modules) entries.emplace_back(m.module_path, m.md5);
  return cdn::WriteLuaTableText(entries);
}

}  // namespace tools
