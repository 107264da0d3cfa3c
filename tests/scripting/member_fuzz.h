#pragma once
// Calls every constructor, class-wide function and method of every registered
// type with nil and with values of the wrong kind (another host type, a
// number, a string, a table, a function, ...), the way careless or hostile
// Lua code could, and writes the same values to every property of the
// objects it has. Each call must end as a success or a Lua error whose value
// is a message; anything else is the host's fault (under the sanitizers: any
// bad memory access, null use or leak).

#include <cstddef>
#include <functional>
#include <string>

#include "scripting/scripting.h"

namespace scripting_test {

struct MemberFuzzCounts {
  size_t calls = 0;            // calls made (each through pcall)
  size_t forms = 0;            // forms of constructors, functions and methods
  size_t fitted_forms = 0;     // of them, forms given arguments that all fit
  size_t skipped_methods = 0;  // methods without any object of their type to call them on
};

// `samples` is a Lua expression giving an array of values with its count in
// `n` (table.pack(...)); it may read __fuzz_types, the full names of the
// registered types. The values, what the types' constructors without
// arguments and class-wide values give, and the properties of all of these
// make the objects the calls are made on and with.
//
// For every form the fuzzer first looks for arguments that fit (the object
// included, for methods). Then it calls the member with each wrong value in
// every argument at once (one to as many arguments as its forms take), in
// each position of the fitting arguments in turn (the others fitting), as the
// object of a method, and with the fitting arguments cut short. With
// `between`, it runs after all that and every call is made once more on the
// same objects (some of them destroyed by now). Throws LuaError when a call's
// error is not a message.
MemberFuzzCounts CallEveryMember(scripting::LuaEnvironment& env, const std::string& samples,
                                 const std::function<void()>& between = {});

}  // namespace scripting_test
