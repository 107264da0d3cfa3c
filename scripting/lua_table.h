#pragma once
// LuaTable: a host-side reference to a Lua table.
//
//   scripting::LuaTable behaviour = createComponent(object, classTable);
//   auto update = behaviour.Get<scripting::LuaFunction<void(scripting::LuaTable)>>("Update");
//   if (update) update(behaviour);
//
// Copies share one reference. While any reference is held the environment
// refuses to be disposed; Reset() (or destruction) lets go. Two references are
// equal when they name the same table (raw identity, no __eq).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "scripting/detail/convert_core.h"
#include "scripting/detail/ref_handle.h"

namespace scripting {

class LuaTable {
 public:
  LuaTable() = default;

  explicit operator bool() const { return ref_ != nullptr; }
  void Reset() { ref_.reset(); }

  bool operator==(const LuaTable& other) const { return Identity() == other.Identity(); }
  const void* Identity() const { return ref_ ? ref_->identity : nullptr; }

  // t[key], honouring __index; a Lua error there throws LuaError. Throws
  // ScriptError when the value does not convert to T (nil converts to empty
  // references and optionals).
  template <class T>
  T Get(std::string_view key) const;
  template <class T>
  T Get(lua_Integer index) const;

  // t[key] = value, honouring __newindex.
  template <class T>
  void Set(std::string_view key, const T& value) const;

  // Raw length (#t without __len).
  size_t Length() const;

  // For Convert and the layer; not needed by callers.
  static LuaTable FromStack(lua_State* L, int idx) { return LuaTable(detail::MakeRef(L, idx)); }
  void Push(lua_State* L) const {
    if (ref_) {
      detail::PushRef(L, *ref_);
    } else {
      lua_pushnil(L);
    }
  }

 private:
  explicit LuaTable(std::shared_ptr<detail::RefHandle> ref) : ref_(std::move(ref)) {}
  // Leaves t[key] / t[index] on the stack of the returned state.
  lua_State* FetchField(std::string_view key) const;
  lua_State* FetchIndex(lua_Integer index) const;
  template <class T>
  static T TakeTop(lua_State* L, int top, std::string_view what);
  void StoreField(std::string_view key) const;  // pops the value pushed above

  std::shared_ptr<detail::RefHandle> ref_;
};

template <>
struct Convert<LuaTable> {
  static bool Fits(lua_State* L, int idx) {
    const int t = lua_type(L, idx);
    return t == LUA_TTABLE || t == LUA_TNIL;
  }
  static LuaTable Get(lua_State* L, int idx) {
    return lua_isnil(L, idx) ? LuaTable() : LuaTable::FromStack(L, idx);
  }
  static void Push(lua_State* L, const LuaTable& v) { v.Push(L); }
  static std::string Name() { return "table"; }
};

template <class T>
T LuaTable::TakeTop(lua_State* L, int top, std::string_view what) {
  static_assert(!detail::kBorrowsLuaString<T>, "the value would dangle; take std::string");
  detail::StackReset reset(L, top);
  if (!Convert<T>::Fits(L, -1)) detail::ThrowConversion(L, -1, what, Convert<T>::Name());
  return Convert<T>::Get(L, -1);
}

template <class T>
T LuaTable::Get(std::string_view key) const {
  lua_State* L = FetchField(key);
  return TakeTop<T>(L, lua_gettop(L) - 1, key);
}

template <class T>
T LuaTable::Get(lua_Integer index) const {
  lua_State* L = FetchIndex(index);
  return TakeTop<T>(L, lua_gettop(L) - 1, "array entry");
}

template <class T>
void LuaTable::Set(std::string_view key, const T& value) const {
  detail::Core* core = detail::LiveCore(ref_.get(), "LuaTable");
  lua_State* L = core->L;
  const int top = lua_gettop(L);
  detail::StackReset reset(L, top);
  Convert<T>::Push(L, value);
  StoreField(key);
}

}  // namespace scripting

template <>
struct std::hash<scripting::LuaTable> {
  size_t operator()(const scripting::LuaTable& t) const noexcept {
    return std::hash<const void*>()(t.Identity());
  }
};

// Lists and registered types convert through the registry.
#include "scripting/type_registry.h"
