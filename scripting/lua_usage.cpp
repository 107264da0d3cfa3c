/*
 * Measures what Lua costs through counters held in the environment's Core. StartLuaUsageCount
 * zeroes them, plants a first sentinel object and then turns timing on; from there
 * TimedProtectedCall adds elapsed time, and each sentinel's finaliser adds one collection and
 * plants its successor. ReadLuaUsage copies the counters and asks the collector for the memory.
 */
#include "scripting/lua_usage.h"

#include "scripting/detail/core.h"

namespace scripting {
namespace detail {

int TimedProtectedCall(Core* core, lua_State* L, int nargs, int nresults, int handler) {
  const auto start = std::chrono::steady_clock::now();
  const int status = UntimedProtectedCall(core, L, nargs, nresults, handler);
  // A call that fails in Lua is counted too, since its error comes back as a status.
  core->time_in_lua += std::chrono::steady_clock::now() - start;
  return status;
}

}  // namespace detail

namespace {

constexpr const char* kSentinelMetatable = "m3shell.collection sentinel";

void MakeSentinel(lua_State* L) {
  lua_newuserdatauv(L, 0, 0);
  luaL_setmetatable(L, kSentinelMetatable);
  lua_pop(L, 1);  // garbage at once: the next completed cycle collects it
}

// A finaliser: one more cycle completed; the next one gets a sentinel too.
int SentinelCollected(lua_State* L) {
  ++detail::CoreOf(L)->collections;
  MakeSentinel(L);
  return 0;
}

int StartSentinel(lua_State* L) {
  // The __gc field must be set before MakeSentinel uses the metatable: Lua marks an object for
  // finalisation only if the field is already there.
  if (luaL_newmetatable(L, kSentinelMetatable)) {
    lua_pushcfunction(L, &SentinelCollected);
    lua_setfield(L, -2, "__gc");
  }
  lua_pop(L, 1);
  MakeSentinel(L);
  return 0;
}

}  // namespace

void StartLuaUsageCount(LuaEnvironment& env) {
  lua_State* L = env.State();
  if (L == nullptr) throw ScriptError("the Lua environment is disposed");
  detail::Core* core = detail::CoreOf(L);
  if (core->time_calls) return;
  core->time_in_lua = {};
  core->collections = 0;
  lua_pushcfunction(L, &StartSentinel);
  if (detail::UntimedProtectedCall(core, L, 0, 0, 0) != LUA_OK) {
    lua_pop(L, 1);
    throw ScriptError("cannot start counting Lua's collections");
  }
  // Set last, so a failed start can be tried again.
  core->time_calls = true;
}

LuaUsage ReadLuaUsage(const LuaEnvironment& env) {
  lua_State* L = env.State();
  if (L == nullptr) return {};
  const detail::Core* core = detail::CoreOf(L);
  LuaUsage usage;
  usage.seconds_in_lua = std::chrono::duration<double>(core->time_in_lua).count();
  // LUA_GCCOUNT gives whole kilobytes and LUA_GCCOUNTB the remaining bytes: 3 and 200 make 3272.
  usage.memory_bytes = static_cast<size_t>(lua_gc(L, LUA_GCCOUNT)) * 1024 +
                       static_cast<size_t>(lua_gc(L, LUA_GCCOUNTB));
  usage.collections = core->collections;
  return usage;
}

}  // namespace scripting
