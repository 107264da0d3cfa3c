#include "luabridge/behaviour_call_lists.h"

#include <lua.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "scripting/lua_error.h"

namespace luabridge {
namespace {

using scripting::LuaFunction;
using scripting::LuaTable;

// The Lua side of the lists. `run` walks the n slots that exist when it is
// called; a blanked (false) slot is skipped. `run_once` blanks each function
// before calling it, so a walk an error ended can be taken up again.
constexpr char kHelpersSource[] = R"(
local helpers = {}
function helpers.run(list, n)
  for i = 1, n, 2 do
    local f = list[i]
    if f then f(list[i + 1]) end
  end
end
function helpers.run_once(list, n)
  for i = 1, n, 2 do
    local f = list[i]
    if f then
      list[i] = false
      f(list[i + 1])
    end
  end
end
function helpers.add(list, n, f, behaviour)
  list[n + 1] = f
  list[n + 2] = behaviour
end
function helpers.repoint(list, n, replaced)
  for i = 1, n, 2 do
    local f = list[i]
    if f then list[i] = replaced[f] or f end
  end
end
function helpers.clear(list, n)
  for i = 1, n do list[i] = false end
end
return helpers
)";

}  // namespace

struct BehaviourCallLists::Helpers {
  LuaFunction<void(LuaTable, int)> run;
  LuaFunction<void(LuaTable, int)> run_once;
  LuaFunction<void(LuaTable, int, BehaviourFunction, LuaTable)> add;
  LuaFunction<void(LuaTable, int)> clear;
  LuaFunction<void(LuaTable, int, LuaTable)> repoint;

  // Compiled straight from the state, so that no global the game code may
  // have replaced (load, rawset) is relied upon.
  static Helpers Load(scripting::LuaEnvironment& env) {
    lua_State* L = env.State();
    if (L == nullptr) throw scripting::ScriptError("the Lua environment is closed");
    if (!lua_checkstack(L, 2)) throw scripting::ScriptError("Lua stack overflow");
    const int top = lua_gettop(L);
    if (luaL_loadbufferx(L, kHelpersSource, sizeof(kHelpersSource) - 1, "=behaviour call lists",
                         "t") != LUA_OK) {
      std::string message = lua_tostring(L, -1);
      lua_settop(L, top);
      throw scripting::ScriptError(message);
    }
    auto chunk = LuaFunction<LuaTable()>::FromStack(L, -1);
    lua_settop(L, top);
    LuaTable table = chunk();
    return Helpers{table.Get<decltype(run)>("run"), table.Get<decltype(run_once)>("run_once"),
                   table.Get<decltype(add)>("add"), table.Get<decltype(clear)>("clear"),
                   table.Get<decltype(repoint)>("repoint")};
  }

  // Whether these helpers live in env's state (an earlier environment may
  // have had the same address).
  bool BelongsTo(scripting::LuaEnvironment& env) const {
    lua_State* L = env.State();
    if (L == nullptr) return false;
    try {
      run.Push(L);  // throws for a closed or foreign state
    } catch (const scripting::ScriptError&) {
      return false;
    }
    lua_pop(L, 1);
    return true;
  }
};

std::shared_ptr<const BehaviourCallLists::Helpers> BehaviourCallLists::SharedHelpers(
    scripting::LuaEnvironment& env) {
  static std::weak_ptr<const Helpers> shared;
  if (auto helpers = shared.lock(); helpers && helpers->BelongsTo(env)) return helpers;
  auto made = std::make_shared<const Helpers>(Helpers::Load(env));
  shared = made;
  return made;
}

void BehaviourCallLists::Append(scripting::LuaEnvironment& env, const LuaTable& behaviour,
                                const Functions& functions) {
  if (!helpers_) helpers_ = SharedHelpers(env);
  // The slots grow only once every write has succeeded; a partial write lies
  // beyond the slots and is overwritten by the next append.
  for (size_t k = 0; k < kBehaviourKeyCount; ++k) {
    if (functions[k] == nullptr || !*functions[k]) continue;
    if (!lists_[k]) lists_[k] = env.NewTable();
    helpers_->add(lists_[k], slots_[k], *functions[k], behaviour);
  }
  for (size_t k = 0; k < kBehaviourKeyCount; ++k)
    if (functions[k] != nullptr && *functions[k]) slots_[k] += 2;
}

void BehaviourCallLists::Run(BehaviourKey key) const {
  const size_t k = IndexOf(key);
  if (slots_[k] == 0) return;
  // Local copies: a function called here may release this object's references.
  const auto helpers = helpers_;
  const LuaTable list = lists_[k];
  helpers->run(list, slots_[k]);
}

void BehaviourCallLists::RunOnce(BehaviourKey key, int entries) const {
  const size_t k = IndexOf(key);
  const int slots = std::min(slots_[k], 2 * entries);
  if (slots == 0) return;
  const auto helpers = helpers_;
  const LuaTable list = lists_[k];
  helpers->run_once(list, slots);
}

void BehaviourCallLists::Repoint(const LuaTable& replaced) const {
  if (!helpers_) return;
  const auto helpers = helpers_;
  for (size_t k = 0; k < kBehaviourKeyCount; ++k)
    if (slots_[k] > 0) helpers->repoint(lists_[k], slots_[k], replaced);
}

void BehaviourCallLists::Release() {
  // Taken out first, so every reference goes even when blanking fails.
  const auto helpers = std::move(helpers_);
  const auto lists = std::move(lists_);
  const auto slots = slots_;
  helpers_.reset();
  lists_ = {};
  slots_ = {};
  for (size_t k = 0; k < kBehaviourKeyCount; ++k)
    if (slots[k] > 0) helpers->clear(lists[k], slots[k]);
}

}  // namespace luabridge
