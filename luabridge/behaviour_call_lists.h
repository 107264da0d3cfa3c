#pragma once
// The per-key call lists of one behaviour manager, kept in Lua: for each key
// a Lua array {function, behaviour, function, behaviour, ...} of the entries
// that define it, in the order they were added. A dispatch is then a single
// call into Lua whose loop runs there, and a key no entry defines costs no
// call at all.
//
// A dispatch walks the slots that existed when it began, so entries appended
// meanwhile take part from the next dispatch on. Release blanks every slot
// before letting go, so a dispatch still running calls nothing more.

#include <array>
#include <memory>

#include "luabridge/behaviour_keys.h"
#include "scripting/lua_environment.h"

namespace luabridge {

class BehaviourCallLists {
 public:
  using Functions = std::array<const BehaviourFunction*, kBehaviourKeyCount>;

  bool Empty(BehaviourKey key) const { return slots_[IndexOf(key)] == 0; }
  // How many entries define the key.
  int Count(BehaviourKey key) const { return slots_[IndexOf(key)] / 2; }

  // Appends `behaviour` to the list of each key whose function is set; all or
  // nothing: when a write into Lua fails no list has grown.
  void Append(scripting::LuaEnvironment& env, const scripting::LuaTable& behaviour,
              const Functions& functions);

  // Calls the key's functions in order; the first Lua error ends the walk and
  // is thrown as scripting::LuaError.
  void Run(BehaviourKey key) const;
  // Like Run over the key's first `entries` entries, but each function is
  // blanked just before its call: every entry is called at most once, and a
  // later RunOnce takes up a walk that an error ended after the failing entry.
  void RunOnce(BehaviourKey key, int entries) const;

  // Each function that `replaced` (old function -> new function) holds is
  // replaced by its new version; blanked slots stay blank.
  void Repoint(const scripting::LuaTable& replaced) const;

  // Blanks every slot and lets go of every reference into Lua. The lists
  // start empty again afterwards.
  void Release();

 private:
  struct Helpers;
  // One set of helpers per environment, shared by the managers that use it
  // and released with the last of them.
  static std::shared_ptr<const Helpers> SharedHelpers(scripting::LuaEnvironment& env);

  std::shared_ptr<const Helpers> helpers_;
  std::array<scripting::LuaTable, kBehaviourKeyCount> lists_;
  std::array<int, kBehaviourKeyCount> slots_{};
};

}  // namespace luabridge
