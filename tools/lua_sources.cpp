#include "tools/lua_sources.h"

#include <algorithm>
#include <lua.hpp>
#include <map>
#include <memory>

#include "engine/whole_file.h"
#include "host/crypt.h"

namespace tools {
namespace fs = std::filesystem;
namespace {

// Names the client gives its own files in the code store and the build.
constexpr std::string_view kReservedModulePaths[] = {"CdnResourceMd5", "PackageResourceMd5"};

void CheckModulePath(const fs::path& file, const std::string& module_path) {
  for (unsigned char c : module_path) {
    if (c == '.')
      throw LuaSourceError(file.string() + ": a \".\" in the module path " + module_path +
                           " (require reads it as a folder separator)");
    if (c == '"' || c == '\\' || c < 0x20 || c == 0x7f)
      throw LuaSourceError(file.string() +
                           ": the module path holds a quote, backslash or control character");
  }
  const std::string stored = host::Crypt::CryptSHA256String(module_path);
  for (auto reserved : kReservedModulePaths)
    if (stored == host::Crypt::CryptSHA256String(reserved))
      throw LuaSourceError(file.string() + ": the module path " + module_path +
                           " is the name of the client's own " + std::string(reserved));
}

}  // namespace

std::vector<LuaSource> ReadLuaSources(const fs::path& folder, const Progress& progress) {
  if (!fs::is_directory(folder))
    throw LuaSourceError("source folder " + folder.string() + " does not exist");
  std::vector<LuaSource> sources;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".lua" || !entry.is_regular_file()) continue;
    std::string module_path =
        fs::relative(entry.path(), folder).replace_extension().generic_string();
    CheckModulePath(entry.path(), module_path);
    sources.push_back({entry.path(), std::move(module_path), {}});
  }
  std::sort(sources.begin(), sources.end(),
            [](const LuaSource& a, const LuaSource& b) { return a.module_path < b.module_path; });

  std::map<std::string, const LuaSource*> by_stored_name;
  for (const auto& source : sources) {
    auto [it, fresh] =
        by_stored_name.emplace(host::Crypt::CryptSHA256String(source.module_path), &source);
    if (!fresh)
      throw LuaSourceError(source.file.string() + " and " + it->second->file.string() +
                           " differ only in letter case: the client stores both in one file");
  }
  for (size_t i = 0; i < sources.size(); ++i) {
    sources[i].bytes = engine::ReadExistingFile(sources[i].file);
    if (progress) progress("reading", i + 1, sources.size());
  }
  return sources;
}

void CheckLuaSourcesCompile(const std::vector<LuaSource>& sources, const Progress& progress) {
  std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), lua_close);
  if (!state) throw std::runtime_error("cannot create a Lua state");
  lua_State* L = state.get();
  for (size_t i = 0; i < sources.size(); ++i) {
    const LuaSource& source = sources[i];
    const std::string chunk_name = "@" + source.file.string();
    if (luaL_loadbufferx(L, source.bytes.data(), source.bytes.size(), chunk_name.c_str(),
                         nullptr) != LUA_OK) {
      const char* message = lua_tostring(L, -1);
      throw LuaSourceError(message ? message : source.file.string() + ": does not compile");
    }
    lua_settop(L, 0);
    if (progress) progress("compiling", i + 1, sources.size());
  }
}

}  // namespace tools
