#pragma once
// Lua modules straight from a plain source folder (the folder `m3pack build
// --source` takes), not ciphered: module a.b is the file <folder>/a/b.lua.
// With a source folder the Lua manager takes code from here only; the code
// stores and the build's resources are not consulted for modules.
//
// Every module served is remembered with the file's stamp at that moment, so
// that a watcher (ModuleReloader) can tell when the file changed afterwards.
// The folder is read at each require: a file added later is found by the
// next require that asks for it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "scripting/lua_environment.h"

namespace host {

// What tells one version of a file from the next: its modification time,
// size and inode (an editor that saves by renaming gives a new inode).
struct FileStamp {
  bool exists = false;
  int64_t modified_ns = 0;
  uint64_t size = 0;
  uint64_t inode = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file now; exists is false when nothing (or no regular
// file) is there.
FileStamp StampOf(const std::filesystem::path& file);

class SourceFolderLoader {
 public:
  // Throws std::invalid_argument when the folder does not exist.
  explicit SourceFolderLoader(std::filesystem::path folder);

  const std::filesystem::path& Folder() const { return folder_; }

  // <folder>/<module path>.lua, joined as text (see host::ModulePath).
  std::filesystem::path FileOf(const std::string& module_name) const;

  // The module's plain source, or nothing when there is no such file (or the
  // name holds a NUL byte). A file that is there but cannot be read throws
  // std::runtime_error (a Lua error of the require). Remembers the module.
  std::optional<std::string> Load(const std::string& module_name);

  // "@" + the module's file: the chunk name its code runs under, so that
  // messages and tracebacks name the file.
  std::string ChunkName(const std::string& module_name) const;

  // Module name -> the stamp of its file when it was served.
  const std::map<std::string, FileStamp>& Served() const { return served_; }
  // Counts the modules served so far: a new value means Served() changed.
  uint64_t ServedCount() const { return served_count_; }

 private:
  std::filesystem::path folder_;
  std::map<std::string, FileStamp> served_;
  uint64_t served_count_ = 0;
};

// Adds the folder's loader (Load, under ChunkName) to the environment.
void AddSourceFolderLoader(scripting::LuaEnvironment& env,
                           std::shared_ptr<SourceFolderLoader> source);

}  // namespace host
