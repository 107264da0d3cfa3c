#pragma once
// How C++ values cross into Lua and back. Include scripting/convert.h, which
// adds the registry these conversions rely on.
//
// Convert<T> has, for every supported T:
//   static bool Fits(lua_State*, int idx)      can the Lua value become a T?
//   static T Get(lua_State*, int idx)          the conversion; only after Fits
//   static void Push(lua_State*, const T&)     pushes exactly one Lua value
//   static std::string Name()                  the name used in error messages
//
// Supported: bool; integral types (a Lua number that is integral and in the
// type's range); float and double; std::string, std::string_view, const char*;
// std::filesystem::path (a Lua string without NUL bytes);
// std::vector<uint8_t> as a Lua string of raw bytes; enumerations registered
// with RegisterEnum; registered value records (copied) and host objects
// (std::shared_ptr, shared); std::vector<T> (copied to and from a list object,
// Lua arrays accepted) and HostList<T> = std::shared_ptr<std::vector<T>>
// (shared list object); std::optional<T> (nil is empty); LuaTable,
// LuaFunction<Sig> and std::function<Sig> (lua_table.h, lua_function.h).

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "scripting/detail/core.h"
#include "scripting/lua_error.h"

namespace scripting {

// Primary template: registered host types and value records.
template <class T, class Enable = void>
struct Convert {
  static_assert(std::is_class_v<T>, "no Lua conversion for this type");
  static constexpr bool kBoxed = true;

  static bool Fits(lua_State* L, int idx) {
    detail::Box* b = detail::ToBox(L, idx);
    return b != nullptr && detail::CastTo(b->type, b->ptr, &detail::TypeOf<T>()) != nullptr;
  }
  static T* Pointer(lua_State* L, int idx) {  // after Fits
    detail::Box* b = detail::ToBox(L, idx);
    detail::RefuseDestroyed(b, &detail::TypeOf<T>());
    return static_cast<T*>(detail::CastTo(b->type, b->ptr, &detail::TypeOf<T>()));
  }
  static T Get(lua_State* L, int idx) { return *Pointer(L, idx); }

  template <class V>
  static void Push(lua_State* L, V&& value) {
    const detail::TypeInfo* t = &detail::TypeOf<T>();
    if (t->kind == detail::TypeKind::Value) {
      const detail::NewBox made = detail::NewValue(L, t);
      new (made.storage) T(std::forward<V>(value));
      detail::FinishValue(L, t, made);
    } else if (t->kind == detail::TypeKind::Object) {
      if constexpr (std::is_constructible_v<T, V&&>) {
        auto owned = std::make_shared<T>(std::forward<V>(value));
        T* raw = owned.get();
        detail::PushObject(L, t, raw, raw, std::move(owned));
      } else {
        throw ScriptError("host type " + t->DisplayName() + " cannot be copied into Lua");
      }
    } else {
      detail::ThrowNotRegistered(*t);
    }
  }
  static std::string Name() { return detail::TypeOf<T>().DisplayName(); }
};

// Whether T is passed as a box (registered host type or value record).
template <class T>
concept Boxed = std::is_class_v<T> && requires {
  requires Convert<T>::kBoxed;
};

namespace detail {

template <class T>
constexpr const char* IntegerName() {
  if constexpr (std::is_signed_v<T>) {
    if constexpr (sizeof(T) == 1) return "int8";
    if constexpr (sizeof(T) == 2) return "int16";
    if constexpr (sizeof(T) == 4) return "int32";
    return "int64";
  } else {
    if constexpr (sizeof(T) == 1) return "uint8";
    if constexpr (sizeof(T) == 2) return "uint16";
    if constexpr (sizeof(T) == 4) return "uint32";
    return "uint64";
  }
}

// Most-derived address of an object, the key of its identity in Lua.
template <class T>
const void* IdentityOf(const T* p) {
  if constexpr (std::is_polymorphic_v<T>) {
    return dynamic_cast<const void*>(p);
  } else {
    return p;
  }
}

// Pushes a shared host object as its most-derived registered type.
template <class T>
void PushShared(lua_State* L, std::shared_ptr<T> p) {
  using U = std::remove_const_t<T>;
  if (!p) {
    lua_pushnil(L);
    return;
  }
  const TypeInfo* t = &TypeOf<U>();
  void* raw = const_cast<U*>(p.get());
  if constexpr (std::is_polymorphic_v<U>) {
    const std::type_info& dynamic = typeid(*p);
    if (dynamic != typeid(U)) {
      if (const TypeInfo* d = FindRegistered(dynamic);
          d != nullptr && d->kind == TypeKind::Object) {
        t = d;
        raw = const_cast<void*>(dynamic_cast<const void*>(p.get()));
      }
    }
  }
  if (t->kind == TypeKind::Object) {
    const void* identity = IdentityOf(p.get());
    PushObject(L, t, raw, identity, std::const_pointer_cast<U>(std::move(p)));
  } else if (t->kind == TypeKind::Value) {
    if constexpr (std::is_copy_constructible_v<U>) {
      Convert<U>::Push(L, *p);  // value records always cross as copies
    }
  } else {
    ThrowNotRegistered(*t);
  }
}

template <class T>
concept SharedFromThis = requires(T& t) {
  t.shared_from_this();
};

// A host object known by reference: shared when it can hand out a
// shared_ptr to itself, otherwise copied.
template <class T>
void PushReferenced(lua_State* L, T& object) {
  using U = std::remove_const_t<T>;
  if constexpr (SharedFromThis<U>) {
    auto self = const_cast<U&>(object).shared_from_this();
    PushShared(L, std::shared_ptr<U>(std::move(self), const_cast<U*>(&object)));
  } else {
    Convert<U>::Push(L, object);
  }
}

// The list type of std::vector<T>; defined in detail/list_type.h.
template <class T>
TypeInfo& ListType();

// Types that stand for "no object" when null (raw and shared pointers, host
// lists, C strings). Nil reaches a parameter of such a type only where its
// declaration says so (scripting::Nullable), and never a list entry: a null
// where the host expects an object would be the host's crash, not Lua's error.
template <class D>
struct HoldsNull : std::false_type {};
template <class T>
struct HoldsNull<T*> : std::true_type {};
template <class T>
struct HoldsNull<std::shared_ptr<T>> : std::true_type {};

// Whether the Lua value at idx may become an entry of a std::vector<T>.
template <class T>
bool EntryFits(lua_State* L, int idx) {
  if constexpr (HoldsNull<T>::value) {
    if (lua_isnil(L, idx)) return false;
  }
  return Convert<T>::Fits(L, idx);
}

template <class T>
bool ArrayFits(lua_State* L, int idx) {
  const lua_Unsigned n = lua_rawlen(L, idx);
  for (lua_Unsigned i = 1; i <= n; ++i) {
    lua_rawgeti(L, idx, static_cast<lua_Integer>(i));
    const bool ok = EntryFits<T>(L, -1);
    lua_pop(L, 1);
    if (!ok) return false;
  }
  return true;
}

template <class T>
std::vector<T> ArrayGet(lua_State* L, int idx) {
  const lua_Unsigned n = lua_rawlen(L, idx);
  std::vector<T> out;
  out.reserve(n);
  for (lua_Unsigned i = 1; i <= n; ++i) {
    lua_rawgeti(L, idx, static_cast<lua_Integer>(i));
    out.push_back(Convert<T>::Get(L, -1));
    lua_pop(L, 1);
  }
  return out;
}

}  // namespace detail

template <>
struct Convert<bool> {
  static bool Fits(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TBOOLEAN; }
  static bool Get(lua_State* L, int idx) { return lua_toboolean(L, idx) != 0; }
  static void Push(lua_State* L, bool v) { lua_pushboolean(L, v ? 1 : 0); }
  static std::string Name() { return "bool"; }
};

namespace detail {
template <class T>
bool IntegerInRange(lua_Integer v) {
  if constexpr (std::is_signed_v<T>) {
    return v >= static_cast<lua_Integer>(std::numeric_limits<T>::min()) &&
           v <= static_cast<lua_Integer>(std::numeric_limits<T>::max());
  } else {
    return v >= 0 &&
           static_cast<lua_Unsigned>(v) <= static_cast<lua_Unsigned>(std::numeric_limits<T>::max());
  }
}
}  // namespace detail

template <class T>
struct Convert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  // Fits and converts in one pass: floats only when integral, never strings.
  static bool TryGet(lua_State* L, int idx, T& out) {
    int ok = 0;
    const lua_Integer v = lua_tointegerx(L, idx, &ok);
    if (!ok || !detail::IntegerInRange<T>(v) || lua_type(L, idx) != LUA_TNUMBER) return false;
    out = static_cast<T>(v);
    return true;
  }
  static bool Fits(lua_State* L, int idx) {
    T unused;
    return TryGet(L, idx, unused);
  }
  static T Get(lua_State* L, int idx) { return static_cast<T>(lua_tointegerx(L, idx, nullptr)); }
  static void Push(lua_State* L, T v) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(lua_Integer)) {
      if (v > static_cast<T>(std::numeric_limits<lua_Integer>::max())) {
        lua_pushnumber(L, static_cast<lua_Number>(v));
        return;
      }
    }
    lua_pushinteger(L, static_cast<lua_Integer>(v));
  }
  static std::string Name() { return detail::IntegerName<T>(); }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool TryGet(lua_State* L, int idx, T& out) {
    if (lua_type(L, idx) != LUA_TNUMBER) return false;
    out = static_cast<T>(lua_tonumberx(L, idx, nullptr));
    return true;
  }
  static bool Fits(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TNUMBER; }
  static T Get(lua_State* L, int idx) { return static_cast<T>(lua_tonumberx(L, idx, nullptr)); }
  static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
  static std::string Name() { return sizeof(T) == sizeof(float) ? "float" : "double"; }
};

// Registered enumerations cross as their enumeration's values; an integral
// number in the range of the underlying type is accepted where one is
// expected.
template <class E>
struct Convert<E, std::enable_if_t<std::is_enum_v<E>>> {
  using Underlying = std::underlying_type_t<E>;
  static bool Fits(lua_State* L, int idx) {
    if (detail::Box* b = detail::ToBox(L, idx)) return b->type == &detail::TypeOf<E>();
    return Convert<Underlying>::Fits(L, idx);
  }
  static E Get(lua_State* L, int idx) {
    if (detail::Box* b = detail::ToBox(L, idx)) {
      return static_cast<E>(static_cast<detail::EnumBox*>(b)->value);
    }
    return static_cast<E>(Convert<Underlying>::Get(L, idx));
  }
  static void Push(lua_State* L, E v) {
    detail::PushEnum(L, &detail::TypeOf<E>(), static_cast<int64_t>(v));
  }
  static std::string Name() { return detail::TypeOf<E>().DisplayName(); }
};

template <>
struct Convert<std::string> {
  static bool Fits(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
  static std::string Get(lua_State* L, int idx) {
    size_t n = 0;
    const char* p = lua_tolstring(L, idx, &n);
    return std::string(p, n);
  }
  static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
  static std::string Name() { return "string"; }
};

// A file path: the file system reads a path up to its first NUL, so a string
// holding one would name another, shorter path; it is refused, a Lua error
// of the call. Every host member that takes a path from Lua takes it as one.
template <>
struct Convert<std::filesystem::path> {
  static bool Fits(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
  static std::filesystem::path Get(lua_State* L, int idx) {
    size_t n = 0;
    const char* p = lua_tolstring(L, idx, &n);
    const std::string_view text(p, n);
    if (text.find('\0') != std::string_view::npos)
      throw std::invalid_argument("a file path must not hold a NUL byte");
    return std::filesystem::path(text);
  }
  static void Push(lua_State* L, const std::filesystem::path& v) {
    lua_pushlstring(L, v.native().data(), v.native().size());
  }
  static std::string Name() { return "string"; }
};

namespace detail {
// Types that point into a Lua string: fine as parameters (the string stays
// on the stack for the call), dangling once the value has left the stack.
template <class T>
inline constexpr bool kBorrowsLuaString =
    std::is_same_v<T, std::string_view> || std::is_same_v<T, const char*>;
}  // namespace detail

// Valid while the Lua string stays on the stack: fine for parameters.
template <>
struct Convert<std::string_view> {
  static bool Fits(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
  static std::string_view Get(lua_State* L, int idx) {
    size_t n = 0;
    const char* p = lua_tolstring(L, idx, &n);
    return std::string_view(p, n);
  }
  static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
  static std::string Name() { return "string"; }
};

template <>
struct Convert<const char*> {
  static bool Fits(lua_State* L, int idx) {
    return lua_type(L, idx) == LUA_TSTRING || lua_isnil(L, idx);
  }
  static const char* Get(lua_State* L, int idx) { return lua_tolstring(L, idx, nullptr); }
  static void Push(lua_State* L, const char* v) {
    if (v == nullptr) {
      lua_pushnil(L);
    } else {
      lua_pushstring(L, v);
    }
  }
  static std::string Name() { return "string"; }
};

// Byte arrays are Lua strings holding the raw bytes (zeros included).
template <>
struct Convert<std::vector<uint8_t>> {
  static bool Fits(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
  static std::vector<uint8_t> Get(lua_State* L, int idx) {
    size_t n = 0;
    const char* p = lua_tolstring(L, idx, &n);
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(p),
                                reinterpret_cast<const uint8_t*>(p) + n);
  }
  static void Push(lua_State* L, const std::vector<uint8_t>& v) {
    lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
  }
  static std::string Name() { return "bytes"; }
};

template <>
struct Convert<std::nullptr_t> {
  static bool Fits(lua_State* L, int idx) { return lua_isnil(L, idx); }
  static std::nullptr_t Get(lua_State*, int) { return nullptr; }
  static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
  static std::string Name() { return "nil"; }
};

template <class T>
struct Convert<std::optional<T>> {
  static bool Fits(lua_State* L, int idx) { return lua_isnil(L, idx) || Convert<T>::Fits(L, idx); }
  static std::optional<T> Get(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return std::nullopt;
    return Convert<T>::Get(L, idx);
  }
  static void Push(lua_State* L, const std::optional<T>& v) {
    if (v) {
      Convert<T>::Push(L, *v);
    } else {
      lua_pushnil(L);
    }
  }
  static std::string Name() { return Convert<T>::Name() + "?"; }
};

// Shared host objects; nil is null (a parameter takes it only where declared
// Nullable, see HoldsNull). A value record passed this way is copied.
template <class T>
struct Convert<std::shared_ptr<T>> {
  using U = std::remove_const_t<T>;
  static bool Fits(lua_State* L, int idx) { return lua_isnil(L, idx) || Convert<U>::Fits(L, idx); }
  static std::shared_ptr<T> Get(lua_State* L, int idx) {
    detail::Box* b = detail::ToBox(L, idx);
    if (b == nullptr) return nullptr;
    U* p = Convert<U>::Pointer(L, idx);
    if (b->type->kind == detail::TypeKind::Object) {
      return std::shared_ptr<T>(static_cast<detail::ObjectBox*>(b)->owner, p);
    }
    if constexpr (std::is_copy_constructible_v<U>) {
      return std::make_shared<U>(*p);
    } else {
      throw ScriptError(Name() + " cannot be shared from a Lua copy");
    }
  }
  static void Push(lua_State* L, std::shared_ptr<T> v) { detail::PushShared(L, std::move(v)); }
  static std::string Name() { return Convert<U>::Name(); }
};

// Lists by value: copied to and from Lua. A Lua array fits too (index 1 is
// entry 0).
template <class T>
struct Convert<std::vector<T>> {
  static bool Fits(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TTABLE) return detail::ArrayFits<T>(L, idx);
    detail::Box* b = detail::ToBox(L, idx);
    return b != nullptr && b->type == &detail::ListType<T>();
  }
  static std::vector<T> Get(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TTABLE) return detail::ArrayGet<T>(L, idx);
    return *static_cast<std::vector<T>*>(detail::ToBox(L, idx)->ptr);
  }
  static void Push(lua_State* L, std::vector<T> v) {
    auto owned = std::make_shared<std::vector<T>>(std::move(v));
    std::vector<T>* raw = owned.get();
    detail::PushObject(L, &detail::ListType<T>(), raw, raw, std::move(owned));
  }
  static std::string Name() { return "List<" + Convert<T>::Name() + ">"; }
};

// Shared lists (HostList<T>): Lua and the host see the same entries. From a
// Lua array a new list is made.
template <class T>
requires(!std::is_same_v<T, uint8_t>) struct Convert<std::shared_ptr<std::vector<T>>> {
  using List = std::vector<T>;
  static bool Fits(lua_State* L, int idx) {
    return lua_isnil(L, idx) || Convert<List>::Fits(L, idx);
  }
  static std::shared_ptr<List> Get(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return nullptr;
    if (lua_type(L, idx) == LUA_TTABLE) return std::make_shared<List>(detail::ArrayGet<T>(L, idx));
    auto* b = static_cast<detail::ObjectBox*>(detail::ToBox(L, idx));
    return std::shared_ptr<List>(b->owner, static_cast<List*>(b->ptr));
  }
  static void Push(lua_State* L, std::shared_ptr<List> v) {
    if (!v) {
      lua_pushnil(L);
      return;
    }
    List* raw = v.get();
    detail::PushObject(L, &detail::ListType<T>(), raw, raw, std::move(v));
  }
  static std::string Name() { return Convert<List>::Name(); }
};

}  // namespace scripting
