#pragma once
// LuaFunction<Sig>: a host-side reference to a Lua function, callable with a
// fixed signature.
//
//   auto update = env.GetFunction<void()>("LuaUpdate");      // empty when nil
//   if (update) update();                                     // LuaError on a Lua error
//   auto pause = env.GetFunction<void(bool)>("LuaApplicationPause");
//   auto create = env.GetFunction<LuaTable(std::shared_ptr<engine::SceneObject>, LuaTable)>(
//       "CreateLuaComponent");
//
// A host method may take LuaFunction<Sig> (or std::function<Sig>) to accept a
// Lua function as a callback; nil gives an empty reference. The call runs in
// protected mode; a Lua error throws LuaError at the call site. Results:
// bool follows Lua truth, other types must convert (ScriptError otherwise).
// While any reference is held the environment refuses to be disposed;
// Reset() (or destruction) lets go. Call only on the main thread; a reference
// destroyed on another thread is released at the environment's next Tick.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "scripting/detail/convert_core.h"
#include "scripting/detail/push_result.h"
#include "scripting/detail/ref_handle.h"
#include "scripting/lua_table.h"

namespace scripting {

template <class Sig>
class LuaFunction;

template <class R, class... A>
class LuaFunction<R(A...)> {
 public:
  using Signature = R(A...);

  LuaFunction() = default;

  explicit operator bool() const { return ref_ != nullptr; }
  void Reset() { ref_.reset(); }

  R operator()(A... args) const {
    detail::Core* core = detail::LiveCore(ref_.get(), "LuaFunction");
    lua_State* L = core->L;
    const int top = lua_gettop(L);
    detail::StackReset reset(L, top);
    constexpr int kSlots = static_cast<int>(sizeof...(A)) + 4;
    if (kSlots > detail::kAssuredStackSlots && !lua_checkstack(L, kSlots)) {
      throw ScriptError("Lua stack overflow calling a Lua function");
    }
    lua_pushcfunction(L, &detail::TracebackHandler);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_->ref);
    (detail::Result<A>::Push(L, std::forward<A>(args)), ...);
    constexpr int kResults = std::is_void_v<R> ? 0 : 1;
    if (detail::ProtectedCall(core, L, static_cast<int>(sizeof...(A)), kResults, top + 1) !=
        LUA_OK) {
      detail::ThrowLuaError(L, top);
    }
    if constexpr (!std::is_void_v<R>) return detail::TakeResult<R>(L, top + 2);
  }

  // For Convert and the layer; not needed by callers.
  static LuaFunction FromStack(lua_State* L, int idx) {
    return LuaFunction(detail::MakeRef(L, idx));
  }
  void Push(lua_State* L) const {
    if (ref_) {
      detail::PushRef(L, *ref_);
    } else {
      lua_pushnil(L);
    }
  }

 private:
  explicit LuaFunction(std::shared_ptr<detail::RefHandle> ref) : ref_(std::move(ref)) {}
  std::shared_ptr<detail::RefHandle> ref_;
};

template <class Sig>
struct Convert<LuaFunction<Sig>> {
  static bool Fits(lua_State* L, int idx) {
    const int t = lua_type(L, idx);
    return t == LUA_TFUNCTION || t == LUA_TNIL;
  }
  static LuaFunction<Sig> Get(lua_State* L, int idx) {
    return lua_isnil(L, idx) ? LuaFunction<Sig>() : LuaFunction<Sig>::FromStack(L, idx);
  }
  static void Push(lua_State* L, const LuaFunction<Sig>& v) { v.Push(L); }
  static std::string Name() { return "function"; }
};

namespace detail {
// A Lua function held by a std::function. Its own type, so that the
// std::function can hand the same Lua function back to Lua.
template <class R, class... A>
struct LuaCallback {
  LuaFunction<R(A...)> function;
  R operator()(A... args) const { return function(std::forward<A>(args)...); }
};
}  // namespace detail

// A Lua function where the host takes std::function: the std::function holds
// the reference until it is destroyed, and gives the same Lua function back
// (a record field of this type reads as what Lua stored). One holding a host
// callable cannot cross into Lua: ScriptError.
template <class R, class... A>
struct Convert<std::function<R(A...)>> {
  using Callback = detail::LuaCallback<R, A...>;
  static bool Fits(lua_State* L, int idx) { return Convert<LuaFunction<R(A...)>>::Fits(L, idx); }
  static std::function<R(A...)> Get(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return {};
    return Callback{LuaFunction<R(A...)>::FromStack(L, idx)};
  }
  static void Push(lua_State* L, const std::function<R(A...)>& v) {
    if (!v) {
      lua_pushnil(L);
    } else if (const Callback* lua = v.template target<Callback>()) {
      lua->function.Push(L);
    } else {
      throw ScriptError("the std::function holds a host function, which cannot be passed to Lua");
    }
  }
  static std::string Name() { return "function"; }
};

}  // namespace scripting

// Lists and registered types convert through the registry.
#include "scripting/type_registry.h"
