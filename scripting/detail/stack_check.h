#pragma once
// Debug builds: StackCheck asserts, when it goes out of scope, that the Lua
// stack changed by exactly the expected number of slots. Code that builds
// tables with many pushes and pops declares what it leaves behind with one.
// An exception leaves the stack to whoever catches it, so no check then.
// Internal to scripting/.

#include <lua.hpp>

#ifndef NDEBUG
#include <cassert>
#include <exception>
#endif

namespace scripting::detail {

#ifndef NDEBUG
class StackCheck {
 public:
  StackCheck(lua_State* L, int change)
      : L_(L), expected_(lua_gettop(L) + change), exceptions_(std::uncaught_exceptions()) {}
  ~StackCheck() {
    if (std::uncaught_exceptions() != exceptions_) return;
    assert(lua_gettop(L_) == expected_ && "the Lua stack changed by an unexpected amount");
  }
  StackCheck(const StackCheck&) = delete;
  StackCheck& operator=(const StackCheck&) = delete;

 private:
  lua_State* L_;
  int expected_;
  int exceptions_;
};
#else
class StackCheck {
 public:
  StackCheck(lua_State*, int) {}
  StackCheck(const StackCheck&) = delete;
  StackCheck& operator=(const StackCheck&) = delete;
};
#endif

}  // namespace scripting::detail
