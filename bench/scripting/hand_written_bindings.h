#pragma once
// The baseline: the same types bound by hand with the Lua C API, as one
// would write them without the binding layer.

#include <lua.hpp>

namespace bench {

// Registers the global table `Hand` with Counter() (method Add, property
// Value), Vec2(x, y), Add3(a, b, c) and NewCounter() (a new shared host
// object each call).
void OpenHandWritten(lua_State* L);

}  // namespace bench
