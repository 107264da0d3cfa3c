/*
 * Gathers the metatables of the registered host types and of FixedDouble into one Lua table, then
 * lets a Lua loop call each function found in them with combinations of sample values. The C++
 * half works on the raw stack, where metatables hidden from getmetatable can still be read, and
 * passes its list over in the global __fuzz_targets. The Lua half runs each call under pcall and
 * leaves the number of calls in __fuzz_calls, which is read back as the result.
 */
#include "tests/scripting/metamethod_fuzz.h"

#include <set>

#include "scripting/detail/runtime.h"

namespace scripting_test {
namespace {

using scripting::detail::TypeInfo;

// Walks the base links recursively, so inherited members count as well. The set keeps a name once
// even if a type and its base both declare it.
void CollectMemberNames(const TypeInfo* t, std::set<std::string>& names) {
  for (const auto& m : t->methods) names.insert(m->name);
  for (const auto& p : t->properties) names.insert(p->name);
  for (const auto& link : t->bases) CollectMemberNames(link.base, names);
}

// Appends {name = ..., mt = <value on top>, keys = {...}} to the table at
// `targets`; pops the metatable.
void AddTarget(lua_State* L, int targets, const std::string& name,
               const std::set<std::string>& keys) {
  // Inserting the new entry below the metatable leaves the metatable on top, where lua_setfield
  // takes its value and pops it.
  lua_createtable(L, 0, 3);
  lua_insert(L, -2);
  lua_setfield(L, -2, "mt");
  lua_pushstring(L, name.c_str());
  lua_setfield(L, -2, "name");
  lua_createtable(L, static_cast<int>(keys.size()), 0);
  lua_Integer i = 0;
  for (const std::string& key : keys) {
    lua_pushstring(L, key.c_str());
    lua_rawseti(L, -2, ++i);
  }
  lua_setfield(L, -2, "keys");
  // `targets` must be an absolute index, because the pushes above shift relative ones. Raw length
  // plus one appends: the first entry lands at 1.
  lua_rawseti(L, targets, static_cast<lua_Integer>(lua_rawlen(L, targets)) + 1);
}

// The body of function(samples, targets).
constexpr const char* kCallAll = R"(
  local operands = {nil, 1, "x", {}, samples[samples.n]}
  local calls = 0
  local function try(f, ...)
    calls = calls + 1
    local ok, e = pcall(f, ...)
    if not ok and type(e) ~= "string" then error("an error that is a " .. type(e)) end
  end
  local function pass(finalisers)
    for _, target in ipairs(targets) do
      for event, f in pairs(target.mt) do
        if type(f) == "function" and (event == "__gc") == finalisers then
          for i = 1, samples.n do
            local a = samples[i]
            try(f)
            try(f, a)
            for j = 1, samples.n do try(f, a, samples[j]) end
            for _, key in ipairs(target.keys) do
              for k = 1, 5 do try(f, a, key, operands[k]) end
            end
          end
        end
      end
    end
  end
  pass(false)
  pass(true)
  pass(false)
  return calls
)";

}  // namespace

size_t CallEveryMetamethod(scripting::LuaEnvironment& env, const std::string& samples) {
  namespace detail = scripting::detail;
  env.DoString("require('FixedDouble')", "fuzz");  // makes its metatable
  lua_State* L = env.State();
  detail::Core* core = detail::CoreOf(L);
  const int top = lua_gettop(L);
  lua_newtable(L);
  const int targets = lua_gettop(L);
  for (const TypeInfo* t : detail::RegisteredTypes()) {
    // Static types get no instance metatable here, only the one behind their type table.
    if (t->kind != detail::TypeKind::Static) {
      std::set<std::string> names;
      CollectMemberNames(t, names);
      detail::PushMetatable(L, core, t);
      AddTarget(L, targets, t->DisplayName(), names);
    }
    detail::PushTypeTable(L, core, t);
    lua_getmetatable(L, -1);
    AddTarget(L, targets, "type table " + t->DisplayName(), {});
    lua_pop(L, 1);
  }
  luaL_getmetatable(L, "FixedDouble");
  AddTarget(L, targets, "FixedDouble", {});
  lua_setglobal(L, "__fuzz_targets");
  lua_settop(L, top);
  // The body is wrapped in a function so that `samples` is evaluated once, as an argument, and the
  // same objects serve all three passes.
  env.DoString("__fuzz_calls = (function(samples, targets) " + std::string(kCallAll) + " end)(" +
                   samples + ", __fuzz_targets)",
               "fuzz");
  return env.GetGlobal<size_t>("__fuzz_calls");
}

// `more` is spliced in ahead of the last element, so it must be empty or end with a comma. The
// closing Counter(2) stays last, which makes it samples[samples.n], the host object the loop also
// uses as an operand for member keys.
std::string TestTypeSamples(const std::string& more) {
  return R"(table.pack(
    nil, false, true, 0, -1, 2^53, 1.5, 0/0, "", "x", "Count", {}, {1, 2}, print,
    function() end, coroutine.create(function() end), io.stdout,
    require("FixedDouble").new(1), debug.getupvalue(CS.Globals.Twice, 1), CS,
    CS.Test.Counter, CS.Globals, CS.Test.Kind, CS.Test.Shapes.Derived, CS.Test.Kind.Red,
    CS.Test.Level.High, CS.Test.Vec2(1, 2), CS.Test.Record(), CS.Test.Fragile(1),
    CS.Test.Counter.Squares(3), CS.Test.Counter.Longs(), CS.Test.Shapes.Derived(),
    CS.Test.Tracked(1), )" +
         more + R"(CS.Test.Counter(2)))";
}

}  // namespace scripting_test
