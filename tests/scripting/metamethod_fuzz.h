#pragma once
// Calls every metamethod of every registered host type (the metatable of its
// boxes and that of its table under CS) and of FixedDouble with every sample
// value as self and as the other operands, the way a hostile script could
// after reaching them through debug.getmetatable.

#include <cstddef>
#include <string>

#include "scripting/scripting.h"

namespace scripting_test {

// `samples` is a Lua expression giving an array of values with its count in
// `n` (table.pack(...)). Instance metamethods also get the names of the
// type's members as keys. __gc runs after every other metamethod has had the
// live samples, and the other metamethods run once more on what __gc
// released. Each call may fail with a Lua error, which must be a message;
// returns the number of calls. Throws LuaError when an error is not a string.
size_t CallEveryMetamethod(scripting::LuaEnvironment& env, const std::string& samples);

// Sample values of every kind, host boxes of the test types included.
std::string TestTypeSamples(const std::string& more = "");

}  // namespace scripting_test
