#pragma once
// A registry reference to one Lua value, held by LuaFunction and LuaTable.
// Internal to scripting/.

#include <memory>

#include "scripting/detail/core.h"

namespace scripting::detail {

struct RefHandle {
  RefHandle(std::shared_ptr<Core> c, int r, const void* id)
      : core(std::move(c)), ref(r), identity(id) {}
  ~RefHandle();  // drops the registry slot unless the state is already closed
  RefHandle(const RefHandle&) = delete;
  RefHandle& operator=(const RefHandle&) = delete;

  std::shared_ptr<Core> core;
  int ref;
  const void* identity;  // lua_topointer of the value: raw identity
};

// New handle for the value at idx (function or table).
std::shared_ptr<RefHandle> MakeRef(lua_State* L, int idx);

// Pushes the referenced value; throws ScriptError when `h` belongs to
// another environment or its state is closed.
void PushRef(lua_State* L, const RefHandle& h);

// The core of a handle about to be called or read; throws ScriptError when
// the handle is empty or its environment closed.
[[noreturn]] void ThrowDeadRef(const RefHandle* h, const char* what);
inline Core* LiveCore(const RefHandle* h, const char* what) {
  if (h == nullptr || h->core->L == nullptr) ThrowDeadRef(h, what);
  return h->core.get();
}

// Free stack slots the layer can count on wherever host code runs: Lua
// gives every C function 20, and the layer's own calls leave the stack as
// they found it. Calls needing more check with lua_checkstack.
inline constexpr int kAssuredStackSlots = 16;

// Restores the stack height on every exit path of a C++ caller.
class StackReset {
 public:
  StackReset(lua_State* L, int top) : L_(L), top_(top) {}
  ~StackReset() { lua_settop(L_, top_); }
  StackReset(const StackReset&) = delete;
  StackReset& operator=(const StackReset&) = delete;

 private:
  lua_State* L_;
  int top_;
};

// Calls fn in protected mode on the environment's main thread with the
// traceback handler. fn receives a light userdata `data` followed by the
// `nargs` values on top of the stack (which it consumes); on success its
// `nresults` results replace them, on failure LuaError is thrown. fn runs as
// a plain Lua C function: it may raise, so it must own no C++ objects.
void ProtectedRun(Core* core, lua_CFunction fn, const void* data, int nargs, int nresults);

}  // namespace scripting::detail
