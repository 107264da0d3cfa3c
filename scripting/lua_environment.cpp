// The Lua state: creation, chunks, globals, the per-frame tick and disposal.

#include "scripting/lua_environment.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "scripting/detail/runtime.h"
#include "scripting/value_description.h"

namespace scripting {
namespace {

// Lua's allocator. A failed allocation while C++ frames that own objects sit
// above the nearest protected call cannot be raised as a Lua error (its
// longjmp would skip their destructors), so it ends the process instead.
void* Allocate(void* ud, void* ptr, size_t, size_t nsize) {
  if (nsize == 0) {
    std::free(ptr);
    return nullptr;
  }
  void* p = std::realloc(ptr, nsize);
  if (p == nullptr && static_cast<detail::Core*>(ud)->zone > 0) {
    std::fputs("m3shell: out of memory inside a Lua host call\n", stderr);
    std::abort();
  }
  return p;
}

// A Lua error outside any protected call: the layer never lets this happen,
// so it is a defect; stop before undefined behaviour.
int Panic(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  std::fprintf(stderr, "m3shell: unprotected Lua error: %s\n", message ? message : "?");
  std::abort();
}

// Lua warnings (for example errors inside __gc metamethods) go to the log.
void Warn(void* ud, const char* message, int to_be_continued) {
  auto* pending = static_cast<std::string*>(ud);
  try {
    if (pending->empty() && message[0] == '@') return;  // control messages
    pending->append(message);
    if (!to_be_continued) {
      engine::Log::Error("Lua warning: " + *pending);
      pending->clear();
    }
  } catch (...) {
    pending->clear();
  }
}

int GetGlobalFn(lua_State* L) {
  const auto* name = static_cast<const std::string_view*>(lua_touserdata(L, 1));
  lua_pushglobaltable(L);
  lua_pushlstring(L, name->data(), name->size());
  lua_gettable(L, -2);
  return 1;
}

int SetGlobalFn(lua_State* L) {
  const auto* name = static_cast<const std::string_view*>(lua_touserdata(L, 1));
  lua_pushglobaltable(L);
  lua_pushlstring(L, name->data(), name->size());
  lua_pushvalue(L, 2);
  lua_settable(L, -3);
  return 0;
}

// One warning text per state, kept outside Core so the warn function can
// reach it through its own pointer.
struct WarnBuffer {
  std::string text;
};

}  // namespace

LuaEnvironment::LuaEnvironment(LuaLibraries libraries) : core_(std::make_shared<detail::Core>()) {
  lua_State* L = lua_newstate(&Allocate, core_.get());
  if (L == nullptr) throw ScriptError("cannot create the Lua state");
  core_->L = L;
  core_->main_thread = std::this_thread::get_id();
  *static_cast<detail::Core**>(lua_getextraspace(L)) = core_.get();
  lua_atpanic(L, &Panic);
  static thread_local WarnBuffer warn_buffer;  // main thread only; one buffer suffices
  lua_setwarnf(L, &Warn, &warn_buffer.text);
  try {
    const std::vector<const detail::TypeInfo*> types = detail::RegisteredTypes();
    detail::Zone zone(core_.get());
    luaL_openlibs(L);
    if (libraries == LuaLibraries::Game) detail::LeaveOutProcessesAndNativeCode(L);
    lua_newtable(L);  // identity cache, weak values
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    core_->identity_cache = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushcfunction(L, &detail::LuaPrint);
    lua_setglobal(L, "print");
    InstallDescribe(L);
    detail::BuildNamespace(L, core_.get(), types);
    detail::InstallModules(L);
    lua_settop(L, 0);
  } catch (...) {
    Close();
    throw;
  }
}

LuaEnvironment::~LuaEnvironment() {
  if (core_->L == nullptr) return;
  if (core_->running > 0) {
    // Destroyed from host code that Lua called: closing now would free the
    // frames of the Lua code still running beneath. The state stays open
    // for the rest of the process instead.
    static auto* kept = new std::vector<std::shared_ptr<detail::Core>>;
    try {
      kept->push_back(core_);
      engine::Log::Error(
          "Lua environment destroyed while Lua code was running; its state is left open");
    } catch (...) {
      // Keeping failed: still better to leak unrecorded than to close.
      new std::shared_ptr<detail::Core>(core_);
    }
    return;
  }
  Close();
}

void LuaEnvironment::Close() {
  lua_State* L = core_->L;
  lua_close(L);  // finalizers only queue releases
  core_->L = nullptr;
  core_->types.clear();
  std::vector<std::shared_ptr<void>> releases;
  releases.swap(core_->pending_releases);
  releases.clear();
}

lua_State* LuaEnvironment::Live() const {
  if (core_->L == nullptr) throw ScriptError("the Lua environment is disposed");
  return core_->L;
}

lua_State* LuaEnvironment::State() const {
  return core_->L;
}
bool LuaEnvironment::IsDisposed() const {
  return core_->L == nullptr;
}
size_t LuaEnvironment::HeldReferences() const {
  return core_->held_refs;
}
size_t LuaEnvironment::PendingReleases() const {
  return core_->pending_releases.size();
}

void LuaEnvironment::AddLoader(Loader loader, ChunkNamer chunk_name) {
  Live();
  core_->loaders.push_back({std::move(loader), std::move(chunk_name)});
}

void LuaEnvironment::DoString(std::string_view source, std::string_view chunk_name) {
  lua_State* L = Live();
  const int top = lua_gettop(L);
  detail::StackReset reset(L, top);
  const bool named = !chunk_name.empty() && (chunk_name[0] == '@' || chunk_name[0] == '=');
  std::string name;
  name.reserve(chunk_name.size() + 1);
  if (!named) name.push_back('@');
  name.append(chunk_name);
  lua_pushcfunction(L, &detail::TracebackHandler);
  if (luaL_loadbufferx(L, source.data(), source.size(), name.c_str(), "t") != LUA_OK) {
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "cannot load the chunk";
    throw LuaError(std::move(message), "");
  }
  if (detail::ProtectedCall(core_.get(), L, 0, 0, top + 1) != LUA_OK) {
    detail::ThrowLuaError(L, top);
  }
}

void LuaEnvironment::FetchGlobal(std::string_view name) const {
  detail::ProtectedRun(core_.get(), &GetGlobalFn, &name, 0, 1);
}

void LuaEnvironment::StoreGlobal(std::string_view name) {
  detail::ProtectedRun(core_.get(), &SetGlobalFn, &name, 1, 0);
}

LuaTable LuaEnvironment::NewTable() {
  lua_State* L = Live();
  lua_newtable(L);
  LuaTable table = LuaTable::FromStack(L, -1);
  lua_pop(L, 1);
  return table;
}

void LuaEnvironment::Tick() {
  std::vector<int> dropped;
  {
    std::lock_guard lock(core_->deferred_mutex);
    dropped.swap(core_->deferred_unrefs);
  }
  for (int ref : dropped) {
    --core_->held_refs;
    if (core_->L != nullptr) luaL_unref(core_->L, LUA_REGISTRYINDEX, ref);
  }
  // Releases can free objects whose destructors queue more (never through
  // the collector, but keep draining until nothing is left).
  while (!core_->pending_releases.empty()) {
    std::vector<std::shared_ptr<void>> batch;
    batch.swap(core_->pending_releases);
    batch.clear();
  }
}

void LuaEnvironment::CollectGarbage() {
  lua_gc(Live(), LUA_GCCOLLECT);
}

void LuaEnvironment::Dispose() {
  if (core_->L == nullptr) return;
  if (core_->running > 0) {
    throw ScriptError("the Lua environment cannot be disposed while Lua code is running");
  }
  // Host objects only Lua garbage still held may own references; let them go.
  CollectGarbage();
  Tick();
  if (core_->held_refs > 0) {
    throw ScriptError(
        "the Lua environment cannot be disposed: " + std::to_string(core_->held_refs) +
        " references to Lua functions or tables are still held");
  }
  Close();
}

}  // namespace scripting
