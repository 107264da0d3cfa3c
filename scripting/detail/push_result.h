#pragma once
// Pushing a C++ result or callback argument by its declared type, and taking
// a Lua result back. Internal to scripting/.

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "scripting/detail/convert_core.h"

namespace scripting::detail {

// Result<R>::Push pushes a value of declared type R and returns the count.
template <class R>
struct Result {
  template <class V>
  static int Push(lua_State* L, V&& v) {
    Convert<std::remove_cvref_t<R>>::Push(L, std::forward<V>(v));
    return 1;
  }
};

// By reference: host objects that can share themselves are shared, others
// copied.
template <class T>
struct Result<T&> {
  static int Push(lua_State* L, T& v) {
    using U = std::remove_const_t<T>;
    if constexpr (Boxed<U>) {
      PushReferenced(L, v);
    } else {
      Convert<U>::Push(L, v);
    }
    return 1;
  }
};

template <class T>
struct Result<T&&> : Result<T> {};

template <class T>
struct Result<T*> {
  static int Push(lua_State* L, T* v) {
    using U = std::remove_const_t<T>;
    if constexpr (Boxed<U>) {
      static_assert(SharedFromThis<U>,
                    "a host object returned by pointer must derive from "
                    "std::enable_shared_from_this; return a std::shared_ptr instead");
      if (v == nullptr) {
        lua_pushnil(L);
      } else {
        PushReferenced(L, *v);
      }
    } else {
      Convert<T*>::Push(L, v);
    }
    return 1;
  }
};

template <class... Ts>
struct Result<std::tuple<Ts...>> {
  static int Push(lua_State* L, const std::tuple<Ts...>& v) {
    std::apply([L](const Ts&... e) { (Result<Ts>::Push(L, e), ...); }, v);
    return static_cast<int>(sizeof...(Ts));
  }
};

// The Lua-facing name of a result of declared type R, for the API listing
// (null for void). Results by pointer and by reference name what they point to.
template <class R>
struct ResultName {
  static std::string Get() { return Convert<std::remove_cvref_t<R>>::Name(); }
};
template <class T>
struct ResultName<T*> {
  static std::string Get() {
    using U = std::remove_const_t<T>;
    if constexpr (Boxed<U>) {
      return Convert<U>::Name();
    } else {
      return Convert<T*>::Name();
    }
  }
};
template <class T>
struct ResultName<T&> : ResultName<std::remove_const_t<T>> {};
template <class... Ts>
struct ResultName<std::tuple<Ts...>> {
  static std::string Get() {
    std::string out;
    ((out += (out.empty() ? "" : ", ") + ResultName<Ts>::Get()), ...);
    return out;
  }
};
template <class R>
constexpr std::string (*ResultNameOf())() {
  if constexpr (std::is_void_v<R>) {
    return nullptr;
  } else {
    return &ResultName<R>::Get;
  }
}

// A Lua result as R: bool follows Lua truth; nil fits references and
// optionals; otherwise a mismatch throws ScriptError.
template <class R>
R TakeResult(lua_State* L, int idx) {
  static_assert(!std::is_reference_v<R>, "Lua results are returned by value");
  static_assert(!kBorrowsLuaString<R>, "a Lua result would dangle; take std::string");
  if constexpr (std::is_same_v<R, bool>) {
    return lua_toboolean(L, idx) != 0;
  } else if constexpr (std::is_arithmetic_v<R>) {
    R out{};
    if (!Convert<R>::TryGet(L, idx, out)) {
      ThrowConversion(L, idx, "Lua function result", Convert<R>::Name());
    }
    return out;
  } else {
    if (!Convert<R>::Fits(L, idx)) {
      ThrowConversion(L, idx, "Lua function result", Convert<R>::Name());
    }
    return Convert<R>::Get(L, idx);
  }
}

}  // namespace scripting::detail
