#pragma once
// Reloads the modules a SourceFolderLoader served when their files change.
// Poll() (once per frame, between frames) compares the stamp of each file
// that may have changed with the one last seen, and reloads every changed
// module that package.loaded holds. Which files may have changed the kernel
// tells (FolderEvents on the modules' folders), so a poll with nothing new
// costs one system call; where a folder cannot be watched, its files are
// asked at every poll (ChangeDetection::Polled asks every file always).
//
// 1. The file is compiled under the chunk name "@<file>" and run with the
//    module name and that chunk name, as require ran it.
// 2. When both the module's value in package.loaded and the chunk's result
//    are tables, the old table is updated in place (MergeModuleTable): its
//    identity stays, so upvalues, other modules and the class tables of live
//    objects see the new code. Another result replaces the value; a chunk
//    returning nothing leaves package.loaded as the chunk left it.
// 3. The module's reload hook, a function at the key kReloadHook ("OnReload")
//    of its table, is called with the table: `function M:OnReload() end`.
//
// A module that does not compile, or whose chunk raises an error, keeps its
// old code and logs one error line naming the file and line; an error in the
// hook logs one too (the module is then reloaded). A file that is gone is
// logged once and the module keeps its code; when the file comes back it is
// reloaded. A module that was not loaded (yet) is not run: its next require
// reads it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/folder_events.h"
#include "host/source_folder_loader.h"
#include "scripting/lua_environment.h"
#include "scripting/lua_function.h"
#include "scripting/lua_table.h"

namespace host {

// Old function -> new function, for every function a reload replaced in a
// module's tables; the references the host holds are repointed through it.
class FunctionReplacements {
 public:
  FunctionReplacements() = default;
  FunctionReplacements(lua_State* L, scripting::LuaTable table) : L_(L), table_(std::move(table)) {}

  bool Empty() const { return !table_; }
  // The table itself, for Lua-side lists of functions.
  const scripting::LuaTable& Table() const { return table_; }

  // Makes a reference to a replaced function refer to its new version;
  // other references stay as they are.
  template <class Sig>
  void Repoint(scripting::LuaFunction<Sig>& function) const {
    if (!function || !table_) return;
    const int top = lua_gettop(L_);
    table_.Push(L_);
    function.Push(L_);
    if (lua_rawget(L_, -2) == LUA_TFUNCTION)
      function = scripting::LuaFunction<Sig>::FromStack(L_, -1);
    lua_settop(L_, top);
  }

 private:
  lua_State* L_ = nullptr;
  scripting::LuaTable table_;
};

enum class ChangeDetection { Notified, Polled };

class ModuleReloader {
 public:
  static constexpr const char* kReloadHook = "OnReload";

  struct Outcome {
    std::vector<std::string> reloaded;  // module names, in name order
    std::vector<std::string> failed;
    FunctionReplacements replaced;  // empty when no function was replaced
  };

  // Both must outlive the reloader. Main thread only.
  ModuleReloader(scripting::LuaEnvironment& env, const SourceFolderLoader& source,
                 ChangeDetection detection = ChangeDetection::Notified);
  ~ModuleReloader();

  // Reloads the served modules whose files changed since they were served
  // or last looked at.
  Outcome Poll();

 private:
  struct Watched {
    FileStamp served;  // as the loader served it
    FileStamp seen;    // as this reloader last saw it
  };
  enum class Result { Reloaded, Failed, NotLoaded };
  // Runs the module's file again (failures logged); replaced collects the
  // functions the update replaced.
  Result Reload(const std::string& name, const std::filesystem::path& file,
                const scripting::LuaTable& replaced);

  scripting::LuaEnvironment& env_;
  const SourceFolderLoader& source_;
  std::unique_ptr<FolderEvents> events_;  // null: every file is asked at every poll
  std::map<std::string, Watched> watched_;
  uint64_t served_count_ = 0;  // the loader's count at the last full look
  size_t unwatched_ = 0;       // modules in folders without a watch
};

}  // namespace host
