#pragma once
// Everything a subsystem needs to expose host types to Lua or to call Lua.
#include "scripting/convert.h"
#include "scripting/host_list.h"
#include "scripting/lua_environment.h"
#include "scripting/lua_error.h"
#include "scripting/lua_function.h"
#include "scripting/lua_reference_holder.h"
#include "scripting/lua_table.h"
#include "scripting/type_registry.h"
