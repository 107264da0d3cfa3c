#pragma once
// Test-only Lua plumbing shared by the host's Lua tests: a journal that Lua
// writes to (CS.HostTest.Journal.Add(text)) and a host object Lua can create
// and drop (CS.HostTest.Probe()).

#include <string>
#include <vector>

#include "scripting/scripting.h"
#include "tests/support/lua_eval.h"

namespace host_test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

struct Probe {
  int value = 0;
};

inline void RegisterTestLuaTypes() {
  scripting::RegisterStaticClass("HostTest.Journal", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Add", [](std::string text) { Journal().push_back(std::move(text)); });
  });
  scripting::RegisterHostType<Probe>("HostTest.Probe", [](auto& t) {
    t.Constructor();
    t.Field("value", &Probe::value);
  });
}

// The value of `code` (an expression or a chunk returning one) through
// tostring; tests/support/lua_eval.h.
inline std::string Eval(scripting::LuaEnvironment& env, const std::string& code) {
  return testsupport::LuaText(env, code);
}

}  // namespace host_test
