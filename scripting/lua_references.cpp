// Registry references to Lua values and the protected calls that use them.

#include <string>
#include <string_view>

#include "scripting/detail/ref_handle.h"
#include "scripting/detail/stack_check.h"
#include "scripting/lua_error.h"
#include "scripting/lua_table.h"

namespace scripting {
namespace detail {

// Any thread may drop the last handle. Off the main thread only the slot number is queued under
// deferred_mutex, and held_refs stays unchanged on that path.
RefHandle::~RefHandle() {
  // LUA_NOREF means MakeRef never reached luaL_ref, so there is neither a slot to free nor a count
  // to lower.
  if (ref == LUA_NOREF) return;
  if (std::this_thread::get_id() != core->main_thread) {
    // Lua is main-thread only: hand the slot to the next Tick.
    std::lock_guard lock(core->deferred_mutex);
    core->deferred_unrefs.push_back(ref);
    return;
  }
  --core->held_refs;
  // With a null L the registry is already gone, so only the count above is lowered.
  if (core->L != nullptr) luaL_unref(core->L, LUA_REGISTRYINDEX, ref);
}

std::shared_ptr<RefHandle> MakeRef(lua_State* L, int idx) {
  Core* core = CoreOf(L);
  // Created before the slot is taken: if the allocation throws, no registry slot is left without
  // an owner.
  auto handle = std::make_shared<RefHandle>(core->shared_from_this(), LUA_NOREF, nullptr);
  lua_pushvalue(L, idx);
  // Read while the copy is still on the stack, because luaL_ref pops it.
  handle->identity = lua_topointer(L, -1);
  handle->ref = luaL_ref(L, LUA_REGISTRYINDEX);
  ++core->held_refs;
  return handle;
}

void PushRef(lua_State* L, const RefHandle& h) {
  if (h.core->L == nullptr)
    throw ScriptError("a Lua reference was used after its environment closed");
  // A slot number means something only in its own registry; in another environment the same number
  // could name an unrelated value.
  if (h.core.get() != CoreOf(L)) {
    throw ScriptError("a Lua reference was passed to another Lua environment");
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, h.ref);
}

void ThrowDeadRef(const RefHandle* h, const char* what) {
  if (h == nullptr) throw ScriptError(std::string("empty ") + what + " used");
  throw ScriptError(std::string(what) + " used after its Lua environment was closed");
}

// Replaces the top nargs values with nresults results. fn receives data as argument 1 and the
// caller's arguments from 2 on. data is borrowed, so it must outlive the call.
void ProtectedRun(Core* core, lua_CFunction fn, const void* data, int nargs, int nresults) {
  lua_State* L = core->L;
  if (!lua_checkstack(L, 4)) throw ScriptError("Lua stack overflow");
  const StackCheck check(L, nresults - nargs);
  // With 5 values on the stack and nargs 2, first is 4: the handler lands at 4, fn at 5, data at 6
  // and the arguments at 7 and 8.
  const int first = lua_gettop(L) - nargs + 1;  // [args...]
  lua_pushcfunction(L, &TracebackHandler);
  lua_insert(L, first);
  lua_pushcfunction(L, fn);
  lua_insert(L, first + 1);
  lua_pushlightuserdata(L, const_cast<void*>(data));
  lua_insert(L, first + 2);  // [handler, fn, data, args...]
  if (ProtectedCall(core, L, nargs + 1, nresults, first) != LUA_OK) ThrowLuaError(L, first - 1);
  lua_remove(L, first);  // [results...]
}

namespace {

// (key*, table) -> table[key]
int GetField(lua_State* L) {
  const auto* key = static_cast<const std::string_view*>(lua_touserdata(L, 1));
  // Pushing the string can itself raise a memory error, so it happens here, inside the protected
  // call.
  lua_pushlstring(L, key->data(), key->size());
  lua_gettable(L, 2);
  return 1;
}

// (index*, table) -> table[index]
int GetIndex(lua_State* L) {
  const auto* index = static_cast<const lua_Integer*>(lua_touserdata(L, 1));
  lua_geti(L, 2, *index);
  return 1;
}

// (key*, table, value): table[key] = value
int SetField(lua_State* L) {
  const auto* key = static_cast<const std::string_view*>(lua_touserdata(L, 1));
  lua_pushlstring(L, key->data(), key->size());
  // Turns [key*, table, value, key] into [key*, table, key, value], the order lua_settable
  // expects.
  lua_insert(L, 3);
  lua_settable(L, 2);
  return 0;
}

}  // namespace
}  // namespace detail

// The value stays on the stack for TakeTop, which converts it and restores the height.
lua_State* LuaTable::FetchField(std::string_view key) const {
  detail::Core* core = detail::LiveCore(ref_.get(), "LuaTable");
  lua_State* L = core->L;
  if (!lua_checkstack(L, 6)) throw ScriptError("Lua stack overflow");
  detail::PushRef(L, *ref_);
  detail::ProtectedRun(core, &detail::GetField, &key, 1, 1);
  return L;
}

lua_State* LuaTable::FetchIndex(lua_Integer index) const {
  detail::Core* core = detail::LiveCore(ref_.get(), "LuaTable");
  lua_State* L = core->L;
  if (!lua_checkstack(L, 6)) throw ScriptError("Lua stack overflow");
  detail::PushRef(L, *ref_);
  detail::ProtectedRun(core, &detail::GetIndex, &index, 1, 1);
  return L;
}

// Expects the new value on top, as Set leaves it; the call consumes both value and table.
void LuaTable::StoreField(std::string_view key) const {
  detail::Core* core = detail::LiveCore(ref_.get(), "LuaTable");
  lua_State* L = core->L;
  detail::PushRef(L, *ref_);
  lua_insert(L, -2);  // table below the value
  detail::ProtectedRun(core, &detail::SetField, &key, 2, 0);
}

size_t LuaTable::Length() const {
  detail::Core* core = detail::LiveCore(ref_.get(), "LuaTable");
  lua_State* L = core->L;
  detail::PushRef(L, *ref_);
  // lua_rawlen runs no metamethod, so no protected call is needed.
  const size_t n = lua_rawlen(L, -1);
  lua_pop(L, 1);
  return n;
}

}  // namespace scripting
