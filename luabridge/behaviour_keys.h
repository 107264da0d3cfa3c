#pragma once
// The seven functions a Lua component's behaviour table may define, in the
// order in which they are read when the component is added.

#include <array>
#include <cstddef>
#include <string_view>

#include "scripting/lua_function.h"
#include "scripting/lua_table.h"

namespace luabridge {

enum class BehaviourKey { Update, LateUpdate, OnEnable, OnDisable, OnDestroy, OnUIDestroy, Start };

inline constexpr size_t kBehaviourKeyCount = 7;

// Indexed by BehaviourKey.
inline constexpr std::array<std::string_view, kBehaviourKeyCount> kBehaviourKeyNames = {
    "Update", "LateUpdate", "OnEnable", "OnDisable", "OnDestroy", "OnUIDestroy", "Start"};

constexpr size_t IndexOf(BehaviourKey key) {
  return static_cast<size_t>(key);
}

// A behaviour's function: called with the behaviour table itself.
using BehaviourFunction = scripting::LuaFunction<void(scripting::LuaTable)>;

}  // namespace luabridge
