#pragma once
// Functions shared by the layer's own sources. Internal to scripting/.

#include <vector>

#include "scripting/detail/core.h"

namespace scripting::detail {

// Every registered type, in registration order.
std::vector<const TypeInfo*> RegisteredTypes();
// Changes whenever a type is named or renamed, so what is built from the
// names can be kept until then.
size_t NamesGeneration();

// Builds, once per environment, the metatable and the type table of `type`.
void EnsureType(lua_State* L, Core* core, const TypeInfo* type);
void PushMetatable(lua_State* L, Core* core, const TypeInfo* type);
void PushTypeTable(lua_State* L, Core* core, const TypeInfo* type);

// Sets the global CS and package.loaded.CS to the root of the registered
// types' names: each namespace and type table is made when Lua first reads it
// (namespace_tables.cpp).
void BuildNamespace(lua_State* L, Core* core, const std::vector<const TypeInfo*>& types);

// The C function of a member with several forms (upvalue 1: the Member); a
// member with one form has that form's own (Overload::direct).
int CallMember(lua_State* L);

// A Lua error "bad self for '<event>' of '<type>' ...": the value at idx is
// not a box of `type`. Only where no C++ object is alive.
[[noreturn]] void RaiseBadSelf(lua_State* L, int idx, const TypeInfo* type, const char* event);

// __eq of boxes without an equality operator (upvalue 1: the TypeInfo):
// enumeration members, value records with ==, otherwise identity.
int BoxEq(lua_State* L);

// The metamethod of an operator (upvalue 1: the TypeInfo of the metatable,
// upvalue 2: the operator's Member).
int CallOperator(lua_State* L);

// The LuaLibraries::Game trimming of the freshly opened standard libraries;
// before InstallModules, which reorders the searchers.
void LeaveOutProcessesAndNativeCode(lua_State* L);

// Built-in modules and the searcher that consults the custom loaders.
void InstallModules(lua_State* L);

// Lua's print, writing one engine log line.
int LuaPrint(lua_State* L);

}  // namespace scripting::detail
