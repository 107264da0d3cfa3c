#pragma once
// Lua values as text for people: the console's results and the Lua global
// describe(value [, depth]), which returns the same text.
//
//   nil, true, 42, 1.5, "text"      as Lua writes them (strings quoted, escaped)
//   {1, 2, name = "x"}              a table on one line when that is short
//                                   (72 characters); otherwise one entry a
//                                   line, indented by two spaces
//   <1>{next = <table 1>}           a table reached again (a cycle, or shared
//                                   by two entries) is labelled where it is
//                                   first written and named by its label after
//   {...}                           a table below the depth limit
//   Engine.SceneObject "Canvas"     a host object: its type and, when it has
//                                   one, its name; "(destroyed)" once its type's
//                                   destroyed test or its IsNull() says so
//   Engine.Vector3 (1.0, 2.0, 3.0)  a host value: its type and its text
//   Example.Shape.Line              an enumeration value
//   host type Engine.Vector3        a type reached under CS
//   function entry.lua:12           a Lua function and where it is defined;
//                                   "function (host)" for one of the host
//
// Keys are sorted, so the text of the same value is the same in every run:
// the array part 1..n first, in order and without keys, then numbers, strings,
// booleans and any other keys by their text. Entries are read raw (no
// __index, __pairs); only a host object's name and a host value's text run
// its code. The depth counts tables: depth 1 writes the entries of the value
// itself and {...} for every table in it.

#include <string>

struct lua_State;

namespace scripting {

inline constexpr int kDefaultDescribeDepth = 4;
inline constexpr int kMaxDescribeDepth = 64;

// The text of the value at `index`; max_depth is clamped to 1 ..
// kMaxDescribeDepth. The stack is left as it was. Main thread.
std::string DescribeLuaValue(lua_State* L, int index, int max_depth = kDefaultDescribeDepth);

// Sets the global "describe" (every environment has it from creation).
void InstallDescribe(lua_State* L);

}  // namespace scripting
