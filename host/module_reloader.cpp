/*
 * Re-runs the Lua modules whose files changed on disk and puts the new code into the running
 * environment. Poll goes over the modules the source loader has served, finds changed files by
 * folder events and file stamps, and hands each to Reload, which runs the chunk anew and merges
 * its table into the one in package.loaded. The reloads of one poll share a Lua table of old to
 * new functions, handed back in the outcome for the host's own references.
 */
#include "host/module_reloader.h"

#include <optional>
#include <stdexcept>

#include "engine/io/whole_file.h"
#include "engine/log.h"
#include "host/module_merge.h"
#include "scripting/detail/core.h"

namespace host {
namespace {

// A Lua error value as text: the message, or what kind of value it was.
std::string ErrorText(lua_State* L, int index) {
  size_t length = 0;
  // Numbers pass both tests and come back as text; a table gives null here and is reported as
  // "(error object is a table value)".
  if (const char* text = lua_tolstring(L, index, &length);
      text != nullptr && lua_isstring(L, index))
    return std::string(text, length);
  return std::string("(error object is a ") + luaL_typename(L, index) + " value)";
}

// One line that names the file (and the line, where Lua gives one).
void LogFailure(const std::filesystem::path& file, const std::string& module_name,
                std::string message) {
  const std::string place = file.string();
  // A Lua message that already starts with the file, such as "ui/a.lua:3: ...", is not prefixed a
  // second time.
  if (!message.starts_with(place + ":")) message = place + ": " + message;
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  engine::Log::Error("reload: " + message + " (module " + module_name + " keeps its old code)");
}

// lua_pcall as the binding layer makes every call into Lua: the state is
// known to be running, so it cannot be disposed under this frame.
int Call(lua_State* L, int arguments, int results) {
  return scripting::detail::ProtectedCall(scripting::detail::CoreOf(L), L, arguments, results, 0);
}

// MergeModuleTable(old, fresh, replaced) in protected mode.
int MergeInProtectedMode(lua_State* L) {
  MergeModuleTable(L, 1, 2, 3);
  return 0;
}

// Raw reads and writes: no metamethod of the game's runs (or raises) here.
int RawGetField(lua_State* L, int table, const std::string& key) {
  lua_pushlstring(L, key.data(), key.size());
  return lua_rawget(L, table);
}

bool IsEmpty(lua_State* L, const scripting::LuaTable& table) {
  table.Push(L);
  lua_pushnil(L);
  const bool empty = lua_next(L, -2) == 0;
  // At the end of a table lua_next has popped the key, so just the table is left (1 slot);
  // otherwise table, key and value are (3).
  lua_settop(L, lua_gettop(L) - (empty ? 1 : 3));
  return empty;
}

}  // namespace

ModuleReloader::ModuleReloader(scripting::LuaEnvironment& env, const SourceFolderLoader& source,
                               ChangeDetection detection)
    : env_(env), source_(source) {
  if (detection == ChangeDetection::Notified) {
    events_ = std::make_unique<FolderEvents>();
    // Without working events Poll falls back to stamping each served file.
    if (!events_->Active()) events_.reset();
  }
}

ModuleReloader::~ModuleReloader() = default;

ModuleReloader::Outcome ModuleReloader::Poll() {
  Outcome outcome;
  if (env_.IsDisposed()) return outcome;
  const FolderEvents::Changes changes = events_ ? events_->Take() : FolderEvents::Changes{};
  const bool ask_all = !events_ || changes.overflow;
  // A folder that could not be watched, or a change in the served count, rules out this shortcut:
  // events alone would not tell which files to ask.
  if (!ask_all && changes.Empty() && unwatched_ == 0 && source_.ServedCount() == served_count_)
    return outcome;
  served_count_ = source_.ServedCount();
  unwatched_ = 0;
  scripting::LuaTable replaced;
  for (const auto& [name, served] : source_.Served()) {
    Watched& watched = watched_[name];
    bool ask = ask_all;
    if (!(watched.served == served)) {  // (re)loaded by a require
      // The served stamp becomes the baseline, so an edit made between the require and this poll
      // still shows as a difference.
      watched = {served, served};
      ask = true;
    }
    const std::filesystem::path file = source_.FileOf(name);
    const std::string& text = file.native();
    const std::string folder = text.substr(0, text.rfind('/'));
    // Watched before the file is asked, so no change falls between the two.
    if (events_ && !events_->Watching(folder)) {
      // The count keeps the next poll from returning early, so the watch is tried again then.
      if (!events_->Watch(folder)) ++unwatched_;
      ask = true;
    }
    if (!ask && !changes.files.contains(text) && !changes.folders.contains(folder)) continue;
    const FileStamp now = StampOf(file);
    if (now == watched.seen) continue;
    // Stored before the reload: a file that fails is not run again until its stamp changes or a
    // require loads it anew.
    watched.seen = now;
    if (!now.exists) {
      engine::Log::Line("reload: " + file.string() + " is gone; module " + name +
                        " keeps its code");
      continue;
    }
    if (!replaced) replaced = env_.NewTable();
    switch (Reload(name, file, replaced)) {
      case Result::Reloaded:
        outcome.reloaded.push_back(name);
        break;
      case Result::Failed:
        outcome.failed.push_back(name);
        break;
      case Result::NotLoaded:
        break;
    }
  }
  if (replaced && !IsEmpty(env_.State(), replaced))
    outcome.replaced = FunctionReplacements(env_.State(), std::move(replaced));
  return outcome;
}

ModuleReloader::Result ModuleReloader::Reload(const std::string& name,
                                              const std::filesystem::path& file,
                                              const scripting::LuaTable& replaced) {
  lua_State* L = env_.State();
  const int top = lua_gettop(L);
  struct Reset {
    lua_State* L;
    int top;
    ~Reset() { lua_settop(L, top); }
  } reset{L, top};
  luaL_checkstack(L, 8, "module reload");
  lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  const int loaded = lua_gettop(L);
  if (RawGetField(L, loaded, name) == LUA_TNIL) return Result::NotLoaded;
  const int old = lua_gettop(L);

  std::optional<std::string> bytes;
  try {
    bytes = engine::ReadWholeFile(file);
  } catch (const std::runtime_error& e) {
    LogFailure(file, name, e.what());
    return Result::Failed;
  }
  if (!bytes) {
    LogFailure(file, name, "the file went away while it was read");
    return Result::Failed;
  }
  const std::string chunk_name = source_.ChunkName(name);
  if (luaL_loadbufferx(L, bytes->data(), bytes->size(), chunk_name.c_str(), "bt") != LUA_OK) {
    LogFailure(file, name, ErrorText(L, -1));
    return Result::Failed;
  }
  // The arguments require gave the chunk when it was first loaded.
  lua_pushlstring(L, name.data(), name.size());
  lua_pushstring(L, chunk_name.c_str());
  if (Call(L, 2, 1) != LUA_OK) {
    LogFailure(file, name, ErrorText(L, -1));
    return Result::Failed;
  }
  const int result = lua_gettop(L);
  // Two tables are merged in place, so whoever holds the old one gets the new code. Otherwise a
  // non-nil result takes over the package.loaded entry, while holders of the former value keep it;
  // a nil result leaves the entry as it was.
  if (lua_istable(L, old) && lua_istable(L, result)) {
    if (!lua_rawequal(L, old, result)) {
      lua_pushcfunction(L, &MergeInProtectedMode);
      lua_pushvalue(L, old);
      lua_pushvalue(L, result);
      replaced.Push(L);
      if (Call(L, 3, 0) != LUA_OK) {
        LogFailure(file, name, "updating the module's table: " + ErrorText(L, -1));
        return Result::Failed;
      }
    }
  } else if (!lua_isnil(L, result)) {
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, result);
    lua_rawset(L, loaded);
  }
  engine::Log::Line("reload: module " + name + " from " + file.string());

  // Read again because the entry may just have been replaced. After a merge this is the old table
  // with its new fields, so the hook gets the table live code uses. A failing hook is logged, yet
  // the result stays Reloaded, as the new code is already in place.
  if (RawGetField(L, loaded, name) == LUA_TTABLE) {
    const int module = lua_gettop(L);
    if (RawGetField(L, module, kReloadHook) != LUA_TFUNCTION) return Result::Reloaded;
    lua_pushvalue(L, module);
    if (Call(L, 1, 0) != LUA_OK) {
      std::string message = ErrorText(L, -1);
      for (char& c : message)
        if (c == '\n' || c == '\r') c = ' ';
      engine::Log::Error("reload: " + file.string() + ": " + kReloadHook + ": " + message);
    }
  }
  return Result::Reloaded;
}

}  // namespace host
