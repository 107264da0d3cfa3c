#pragma once
// Interrupting Lua code that runs too long, for example past a run's limit.
//
//   scripting::SetInterrupt(env, [&] { return Now() > deadline; }, "past the limit");
//
// A count hook asks should_stop every few thousand Lua instructions. Once it
// says true, the running Lua code raises a Lua error with the message (where
// it stands prefixed, as error() does), and from then on every Lua
// instruction does, until ClearInterrupt: an error caught by pcall is raised
// again at once, and later calls into Lua fail at their first instruction.
// Code waiting inside one C function (a long string.rep, a blocking read) is
// only reached when it returns to Lua. Coroutines created after the call share
// the setting; should_stop is never asked again once it said true, and an
// exception from it counts as true.
//
// A Lua state has one hook per thread, and the interrupt holds it: while it is
// set, debug.sethook raises a Lua error rather than replace it (and a hook Lua
// set before is gone). ClearInterrupt gives Lua its debug.sethook back. Set it
// before Lua code runs: a script that kept debug.sethook from before could
// still replace the hook.
//
// Main thread only, like the environment.

#include <functional>
#include <string>

#include "scripting/lua_environment.h"

namespace scripting {

void SetInterrupt(LuaEnvironment& env, std::function<bool()> should_stop, std::string message);
void ClearInterrupt(LuaEnvironment& env);
// should_stop said true since SetInterrupt.
bool IsInterrupted(const LuaEnvironment& env);

}  // namespace scripting
