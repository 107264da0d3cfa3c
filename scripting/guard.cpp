// The boundary between Lua errors and C++ exceptions, and the messages of
// conversion failures.

#include <cstdio>
#include <exception>
#include <string>

#include "scripting/detail/forms.h"
#include "scripting/detail/runtime.h"
#include "scripting/lua_error.h"
#include "scripting/lua_table.h"

namespace scripting::detail {
namespace {

// Replaces the stack with "where: message" as the error of the running C
// function. Runs in the zone: allocation is the only failure and ends the
// process.
void PushHostError(lua_State* L, const char* message) {
  lua_settop(L, 0);  // the arguments are no longer needed; room for the message
  // Level 1 is the function that called the running C function; when it has no current line, an
  // empty string is pushed, so the concat still finds two values.
  luaL_where(L, 1);
  lua_pushstring(L, message);
  lua_concat(L, 2);
}

}  // namespace

// Call only from inside a catch handler: the bare rethrow ends the process when no exception is
// active. The error is left on the stack and not raised here.
int ReportCurrentException(lua_State* L) noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    PushHostError(L, e.what());
  } catch (...) {
    PushHostError(L, "unknown host error");
  }
  return -1;
}

// Runs where the error is raised, before the stack unwinds, so the traceback still shows the
// failing calls. Returns a table {message, traceback}, which ThrowLuaError unpacks.
int TracebackHandler(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (message == nullptr) {
    // A string from __tostring stays on the stack, which keeps the message pointer valid until it
    // is copied into the table.
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
      message = lua_tostring(L, -1);
    } else {
      message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
  }
  lua_createtable(L, 2, 0);
  lua_pushstring(L, message);
  lua_rawseti(L, -2, 1);
  // Level 1 leaves this handler out of the traceback.
  luaL_traceback(L, L, nullptr, 1);
  lua_rawseti(L, -2, 2);
  return 1;
}

// Needs the error value on top of the stack. It can be a plain string, without a traceback,
// because Lua skips the message handler on memory errors.
void ThrowLuaError(lua_State* L, int top) {
  std::string message;
  std::string traceback;
  if (lua_type(L, -1) == LUA_TTABLE) {
    lua_rawgeti(L, -1, 1);
    if (const char* s = lua_tostring(L, -1)) message = s;
    lua_pop(L, 1);
    lua_rawgeti(L, -1, 2);
    if (const char* s = lua_tostring(L, -1)) traceback = s;
    lua_pop(L, 1);
  } else if (lua_type(L, -1) == LUA_TSTRING) {
    message = lua_tostring(L, -1);
  } else {
    message = "(error object is not a string)";
  }
  // Both texts are copied by now; once popped, the Lua strings may be collected.
  lua_settop(L, top);
  throw LuaError(std::move(message), std::move(traceback));
}

std::string DescribeValue(lua_State* L, int idx) {
  if (const Box* b = ToAnyBox(L, idx)) {
    // The type stays readable after release; only the magic value changes.
    return b->magic == kBoxMagic ? b->type->DisplayName() : "released " + b->type->DisplayName();
  }
  switch (lua_type(L, idx)) {
    case LUA_TNUMBER: {
      char text[64];
      // Integers print exactly, while a float such as 0.1 becomes "number 0.10000000000000001".
      if (lua_isinteger(L, idx)) {
        std::snprintf(text, sizeof text, "number %lld",
                      static_cast<long long>(lua_tointeger(L, idx)));
      } else {
        std::snprintf(text, sizeof text, "number %.17g", static_cast<double>(lua_tonumber(L, idx)));
      }
      return text;
    }
    case LUA_TNONE:
      return "no value";
    default:
      return luaL_typename(L, idx);
  }
}

// For a global x holding 5 where a function is wanted: "global 'x' is number 5, expected
// function".
void ThrowConversion(lua_State* L, int idx, std::string_view what, const std::string& expected) {
  throw ScriptError(std::string(what) + " is " + DescribeValue(L, idx) + ", expected " + expected);
}

void ThrowNotRegistered(const TypeInfo& type) {
  throw ScriptError("the host type " + type.DisplayName() + " is not registered for Lua");
}

void ThrowBadSelf(lua_State* L, const Property* p, const std::string& type) {
  throw std::runtime_error("bad self for '" + QualifiedName(p->owner, p->name) + "' (" + type +
                           " expected, got " + DescribeValue(L, 1) + ")");
}

// Index 3 is the assigned value, after the object and the key.
void ThrowBadValue(lua_State* L, const Property* p, const std::string& type) {
  throw std::runtime_error("bad value for '" + QualifiedName(p->owner, p->name) + "' (" + type +
                           " expected, got " + DescribeValue(L, 3) + ")");
}

// With a count of 3, index 3 gives "list index number 3 is out of range (Count 3)".
void ThrowBadIndex(lua_State* L, int64_t count) {
  throw std::out_of_range("list index " + DescribeValue(L, 2) + " is out of range (Count " +
                          std::to_string(count) + ")");
}

}  // namespace scripting::detail
