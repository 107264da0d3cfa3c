#pragma once
// The Lua modules of a source folder, as the build and the CDN receive them:
// every "*.lua" file under the folder is the module at its relative path
// (game/ui/Panel.lua is the module game.ui.Panel, module path game/ui/Panel).

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// (what is being done, items done, items in all); called at most once per
// item, from one thread at a time (not always the caller's).
using Progress = std::function<void(std::string_view phase, size_t done, size_t total)>;

// The Lua modules and, shipped and updated with them, the scene files
// beside them (prefabs and scenes, engine/scene_data/scene_file.h).
struct LuaSource {
  std::filesystem::path file;  // as found under the source folder
  // Lua: the relative path without ".lua", "/"-separated; a scene file: its
  // relative path with its ending ("ui/Row.prefab.json").
  std::string module_path;
  std::string bytes;  // the plain source
  bool IsSceneFile() const;
  // Its name in the build's resources: module path + ".lua", or a scene
  // file's path.
  std::string ResourceName() const;
};

// A source folder whose modules cannot all be shipped, or a module that does
// not compile: one line naming the file (and the line, for a compile error).
class LuaSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every "*.lua" regular file and every scene file under the folder, sorted by
// module path. Throws
// LuaSourceError when the folder is missing, or for a module that no require
// reaches or that collides with another: a "." in its module path (require
// reads it as a folder separator), a quote, backslash or control character,
// two module paths with the same stored name (they differ only in letter
// case), or a module path the client keeps for itself ("CdnResourceMd5",
// "PackageResourceMd5").
std::vector<LuaSource> ReadLuaSources(const std::filesystem::path& folder,
                                      const Progress& progress = {});

// Compiles every module (nothing runs). Throws LuaSourceError with
// "<file>:<line>: <message>" for the first in order that does not compile.
void CheckLuaSourcesCompile(const std::vector<LuaSource>& sources, const Progress& progress = {});

}  // namespace tools
