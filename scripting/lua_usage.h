#pragma once
// What a run's Lua costs, for the runner's --stats: the real time spent in
// calls into Lua (the outermost calls from the host, with the host functions
// Lua calls inside them), the memory Lua holds, and the collection cycles its
// collector completed (counted by an object that is made again each time it
// is collected).

#include <cstddef>
#include <cstdint>

#include "scripting/lua_environment.h"

namespace scripting {

struct LuaUsage {
  double seconds_in_lua = 0;
  size_t memory_bytes = 0;
  uint64_t collections = 0;
};

// Starts counting time and collections (from zero). Counting twice changes
// nothing. Throws ScriptError once the environment is disposed.
void StartLuaUsageCount(LuaEnvironment& env);

// The counts so far (zero before StartLuaUsageCount) and the memory now.
LuaUsage ReadLuaUsage(const LuaEnvironment& env);

}  // namespace scripting
