/*
 * Runs one piece of Lua and returns its outcome as text. The chunk and then the describing of its
 * results each go through ProtectedCall with one shared traceback handler, so a Lua error in
 * either becomes a Failed result. The handler stays at the bottom of the slots used here, and the
 * positions of chunk and results are counted from it.
 */
#include "scripting/lua_evaluation.h"

#include "scripting/detail/core.h"
#include "scripting/detail/ref_handle.h"
#include "scripting/value_description.h"

namespace scripting {
namespace {

// (results...) -> their descriptions joined by tabs.
int DescribeAll(lua_State* L) {
  const int count = lua_gettop(L);
  // The string lives inside the lambda, so it is destroyed before RaiseIfFailed can raise a Lua
  // error past it.
  return detail::RaiseIfFailed(L, detail::Guarded(L, [L, count] {
                                 std::string text;
                                 for (int i = 1; i <= count; ++i)
                                   text += (i > 1 ? "\t" : "") + DescribeLuaValue(L, i);
                                 lua_pushlstring(L, text.data(), text.size());
                                 return 1;
                               }));
}

std::string ErrorText(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  return message ? message : "(the error is no text)";
}

// The message of the error on the stack of a call with TracebackHandler.
std::string CallErrorText(lua_State* L, int top) {
  try {
    detail::ThrowLuaError(L, top);
  } catch (const LuaError& e) {
    // Message() leaves out the traceback that what() would append.
    return e.Message();
  }
}

}  // namespace

Evaluation EvaluateLua(LuaEnvironment& env, std::string_view code, std::string_view chunk_name) {
  lua_State* L = env.State();
  if (L == nullptr) throw ScriptError("the Lua environment is disposed");
  detail::Core* core = detail::CoreOf(L);
  const int top = lua_gettop(L);
  detail::StackReset reset(L, top);
  const std::string name = "=" + std::string(chunk_name);

  lua_pushcfunction(L, &detail::TracebackHandler);
  const int handler = top + 1;
  const std::string expression = "return " + std::string(code);
  if (luaL_loadbufferx(L, expression.data(), expression.size(), name.c_str(), "t") != LUA_OK) {
    // Drops the expression's syntax error, so the statement's chunk lands directly above the
    // handler.
    lua_pop(L, 1);
    if (luaL_loadbufferx(L, code.data(), code.size(), name.c_str(), "t") != LUA_OK) {
      std::string message = ErrorText(L);
      // Lua's parser ends its message this way when input runs out: "x =" fails near <eof>.
      const bool incomplete = message.ends_with("<eof>");
      return {incomplete ? Evaluation::Outcome::Incomplete : Evaluation::Outcome::Failed,
              std::move(message)};
    }
  }
  if (detail::ProtectedCall(core, L, 0, LUA_MULTRET, handler) != LUA_OK)
    return {Evaluation::Outcome::Failed, CallErrorText(L, top)};
  const int results = lua_gettop(L) - handler;
  if (results == 0) return {};
  lua_pushcfunction(L, &DescribeAll);
  // Moves DescribeAll beneath the results, making them its arguments: for "1, 2" the stack becomes
  // handler, DescribeAll, 1, 2.
  lua_insert(L, handler + 1);
  if (detail::ProtectedCall(core, L, results, 1, handler) != LUA_OK)
    return {Evaluation::Outcome::Failed, CallErrorText(L, top)};
  return {Evaluation::Outcome::Done, lua_tostring(L, -1)};
}

}  // namespace scripting
