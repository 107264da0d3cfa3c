#pragma once
// Running Lua code from tests. Fixtures forward to these with their own
// environment.
//
//   RunLua(env, "c = CS.Test.Counter()");                 // a Lua error fails the test
//   EvalLua<int>(env, "c:Add(5)");                        // an expression ...
//   EvalLua<int>(env, "local n = c:Add(1) return n * 2"); // ... or a chunk returning a value
//   LuaText(env, "return require('a.b')");                // tostring of the value
//   LuaErrorOf(env, "c:Fail('x')");                       // the error message; "" if none
//
// Code runs as the chunk "test". The value is left in the global __result
// (set it to nil to drop a reference it holds).

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "scripting/scripting.h"

namespace testsupport {

inline void RunLua(scripting::LuaEnvironment& env, const std::string& code) {
  try {
    env.DoString(code, "test");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what() << "\nin:\n" << code;
  }
}

// "return " + code when that compiles (an expression, as Lua's own
// interpreter reads a line), else the code itself.
inline std::string ReturningChunk(scripting::LuaEnvironment& env, const std::string& code) {
  lua_State* L = env.State();
  const std::string expression = "return " + code;
  const bool is_expression =
      luaL_loadbufferx(L, expression.data(), expression.size(), "=test", "t") == LUA_OK;
  lua_pop(L, 1);  // the compiled chunk or the syntax error
  return is_expression ? expression : code;
}

template <class T>
T EvalLua(scripting::LuaEnvironment& env, const std::string& code) {
  RunLua(env, "__result = (function() " + ReturningChunk(env, code) + "\nend)()");
  return env.GetGlobal<T>("__result");
}

inline std::string LuaText(scripting::LuaEnvironment& env, const std::string& code) {
  RunLua(env, "__result = tostring((function() " + ReturningChunk(env, code) + "\nend)())");
  return env.GetGlobal<std::string>("__result");
}

// The message of the error `code` raises, as Lua's pcall sees it; empty if none.
inline std::string LuaErrorOf(scripting::LuaEnvironment& env, const std::string& code) {
  RunLua(env,
         "local ok, e = pcall(function() " + code + " end)\n__error = ok and '' or tostring(e)");
  return env.GetGlobal<std::string>("__error");
}

}  // namespace testsupport
