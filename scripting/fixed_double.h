#pragma once
// FixedDouble: deterministic fixed-point numbers for gameplay maths (signed
// 32.32 bits), the same result on every device. From Lua:
//
//   local FD = require("FixedDouble")
//   local a = FD.new(1.5)            -- also FD(1.5); FD.new("2.25") parses decimals exactly
//   local b = a * 2 + FD.new(1) / 3  -- + - * / % unary -, mixing with Lua numbers
//   print(a < b, a == FD.new(1.5), tostring(b), b:tonumber(), FD.floor(b))
//
// Overflow and division by zero raise Lua errors. Values are immutable.

#include <lua.hpp>

extern "C" int luaopen_fd(lua_State* L);
