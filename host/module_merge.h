#pragma once
// Updates a reloaded module's table in place from the table its chunk
// returned this time, so that everything holding the old table (upvalues,
// other modules, the metatables of live objects) sees the new code:
//
// - The two tables are paired, and so, recursively, are the tables found
//   under the same key in both (nested class tables) and their metatables.
//   Each old table is paired with at most one new one.
// - Each old table of a pair gets exactly the new one's fields and metatable:
//   new and changed values replace the old, keys the new table lacks are
//   removed. Values (and keys) that are new tables of a pair are put in as
//   their old partner, so `Class.__index = Class` keeps pointing at the table
//   live objects use.
// - The functions and new tables now held there are walked (table fields,
//   metatables, upvalues of Lua functions) and every reference to a new table
//   of a pair becomes its old partner: the new chunk's `local M` is then the
//   old table too. The walk does not enter the global table, package.loaded
//   or other modules; their direct fields that refer to a new table of a
//   pair (a class the chunk also stored in a global) are retargeted.
//
// Each function replaced under the same key goes into `replaced` as
// old function -> new function, for the references the host holds.

#include <lua.hpp>

namespace host {

// old, fresh and replaced are stack indices of tables. Raises a Lua error
// only when Lua runs out of memory; call it inside a protected call.
void MergeModuleTable(lua_State* L, int old, int fresh, int replaced);

}  // namespace host
