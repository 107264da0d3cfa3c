/*
 * Collects the Lua modules and scene files under a folder, rejects names that cannot be shipped,
 * and checks that the contents parse. The folder is walked on the calling thread, because the list
 * and the collision map grow together; the bytes are then loaded in parallel into a sorted list
 * whose size is fixed. The compile check works on such a list and needs the bytes already loaded.
 * Bad names, malformed scene files and modules that do not compile surface as LuaSourceError.
 */
#include "tools/lua_sources.h"

#include <algorithm>
#include <lua.hpp>
#include <map>
#include <memory>

#include "cdn/code_catalogue.h"
#include "engine/io/whole_file.h"
#include "engine/scene_data/scene_file.h"
#include "host/crypt.h"
#include "tools/parallel_for.h"

namespace tools {
namespace fs = std::filesystem;
namespace {

// Names the client gives its own files in the code store and the build.
constexpr std::string_view kReservedModulePaths[] = {cdn::kCdnManifestName,
                                                     cdn::kBuildManifestName};

// Returns the stored name (digest name) of the module path.
std::string CheckModulePath(const fs::path& file, const std::string& module_path, bool scene_file) {
  // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up are not negative, which would
  // make them look like control characters below 0x20.
  for (unsigned char c : module_path) {
    // A file game/Panel.v2.lua arrives here as game/Panel.v2 and is refused. A scene file keeps
    // its ending, as in ui/Row.prefab.json, so its dots must pass.
    if (c == '.' && !scene_file)
      throw LuaSourceError(file.string() + ": a \".\" in the module path " + module_path +
                           " (require reads it as a folder separator)");
    if (c == '"' || c == '\\' || c < 0x20 || c == 0x7f)
      throw LuaSourceError(file.string() +
                           ": the module path holds a quote, backslash or control character");
  }
  std::string stored = host::Crypt::CryptSHA256String(module_path);
  // Digests are compared rather than spellings, because two paths with one stored name would claim
  // the same file.
  for (auto reserved : kReservedModulePaths)
    if (stored == host::Crypt::CryptSHA256String(reserved))
      throw LuaSourceError(file.string() + ": the module path " + module_path +
                           " is the name of the client's own " + std::string(reserved));
  return stored;
}

// Scene files are checked as far as the tools can: a scene file's shape.
// Kinds, paths and assets are the client's to check when it reads them.
void CheckSceneFile(const LuaSource& source) {
  try {
    engine::ParseSceneFile(source.bytes, source.file.string());
  } catch (const engine::SceneDataError& e) {
    // The parser's error is turned into the type that callers of the compile check already handle
    // for Lua modules.
    throw LuaSourceError(e.Line(source.file.string()));
  }
}

}  // namespace

bool LuaSource::IsSceneFile() const {
  return !engine::SceneFileEnding(module_path).empty();
}

std::string LuaSource::ResourceName() const {
  return IsSceneFile() ? module_path : module_path + ".lua";
}

std::vector<LuaSource> ReadLuaSources(const fs::path& folder, const Progress& progress) {
  if (!fs::is_directory(folder))
    throw LuaSourceError("source folder " + folder.string() + " does not exist");
  std::vector<LuaSource> sources;
  std::map<std::string, size_t> by_stored_name;  // index into sources
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const bool scene_file = !engine::SceneFileEnding(entry.path().filename().string()).empty();
    if (entry.path().extension() != ".lua" && !scene_file) continue;
    fs::path relative = entry.path().lexically_relative(folder);
    if (!scene_file) relative.replace_extension();
    std::string module_path = relative.generic_string();
    // The index stored is the place this entry is about to take in sources. It holds until the
    // sort below, which comes after the last lookup.
    auto [it, fresh] = by_stored_name.emplace(
        CheckModulePath(entry.path(), module_path, scene_file), sources.size());
    if (!fresh)
      throw LuaSourceError(entry.path().string() + " and " + sources[it->second].file.string() +
                           " differ only in letter case: the client stores both in one file");
    sources.push_back({entry.path(), std::move(module_path), {}});
  }
  // Directory iteration has no fixed order; sorting makes the result the same for the same files.
  std::sort(sources.begin(), sources.end(),
            [](const LuaSource& a, const LuaSource& b) { return a.module_path < b.module_path; });
  // Each item fills its own element and the vector does not change size meanwhile, so the reads
  // need no lock.
  ParallelFor(
      sources.size(),
      [&](size_t, size_t i) { sources[i].bytes = engine::ReadExistingFile(sources[i].file); },
      [&](size_t done) {
        if (progress) progress("reading", done, sources.size());
      });
  return sources;
}

void CheckLuaSourcesCompile(const std::vector<LuaSource>& sources, const Progress& progress) {
  using State = std::unique_ptr<lua_State, decltype(&lua_close)>;
  std::vector<State> states;
  // A Lua state must not be used by two threads at once, so every worker gets its own. The worker
  // number that ParallelFor passes is the index into states.
  for (size_t w = 0; w < WorkerCount(sources.size()); ++w) {
    states.emplace_back(luaL_newstate(), lua_close);
    if (!states.back()) throw std::runtime_error("cannot create a Lua state");
  }
  ParallelFor(
      sources.size(),
      [&](size_t worker, size_t i) {
        lua_State* L = states[worker].get();
        const LuaSource& source = sources[i];
        if (source.IsSceneFile()) return CheckSceneFile(source);
        // Lua takes a name after "@" as a file name, so a message begins with path and line, such
        // as src/a.lua:3:, instead of a quotation from the source.
        const std::string chunk_name = "@" + source.file.string();
        const int status = luaL_loadbufferx(L, source.bytes.data(), source.bytes.size(),
                                            chunk_name.c_str(), nullptr);
        if (status != LUA_OK) {
          const char* message = lua_tostring(L, -1);
          // The message belongs to the Lua state, so it is copied before lua_settop drops it from
          // the stack.
          std::string text = message ? message : source.file.string() + ": does not compile";
          lua_settop(L, 0);
          throw LuaSourceError(text);
        }
        // A successful load leaves the compiled function on the stack; dropping it keeps functions
        // from piling up over the worker's modules.
        lua_settop(L, 0);
      },
      [&](size_t done) {
        if (progress) progress("compiling", done, sources.size());
      });
}

}  // namespace tools
