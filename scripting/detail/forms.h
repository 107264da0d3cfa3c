#pragma once
// Type-erased forms of bound members: argument checks, conversion, the call
// and the pushing of results. Internal to scripting/.

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "scripting/detail/callable_traits.h"
#include "scripting/detail/convert_core.h"
#include "scripting/detail/push_result.h"

namespace scripting {
template <class Sig>
class LuaFunction;
class LuaTable;
}  // namespace scripting

namespace scripting::detail {

// A parameter declared nullable (scripting::Nullable): nil gives the null P.
template <class P>
struct NilOk {};

// Parameter types that take nil, so a call may leave them out at its end.
template <class P>
struct AcceptsNil : std::false_type {};
template <class P>
struct AcceptsNil<NilOk<P>> : std::true_type {};
template <class T>
struct AcceptsNil<std::optional<T>> : std::true_type {};
template <class Sig>
struct AcceptsNil<LuaFunction<Sig>> : std::true_type {};
template <class Sig>
struct AcceptsNil<std::function<Sig>> : std::true_type {};
template <>
struct AcceptsNil<LuaTable> : std::true_type {};

// The fewest arguments a call of a form with these parameters may give: up
// to the last parameter that does not take nil.
template <class... Ps>
constexpr int MinArity() {
  constexpr bool omissible[] = {AcceptsNil<std::remove_cvref_t<Ps>>::value..., false};
  int n = static_cast<int>(sizeof...(Ps));
  while (n > 0 && omissible[n - 1]) --n;
  return n;
}

// The name of a parameter type in messages and the API listing: "T?" when
// it takes nil.
template <class P>
std::string ParamName(std::string name) {
  if (AcceptsNil<std::remove_cvref_t<P>>::value && !name.ends_with('?')) name += '?';
  return name;
}

// One parameter of declared type P: how a Lua argument fits and converts.
// Take(L, i, pos) checks and converts in one pass and throws BadArgument{pos}
// when the value does not fit.
template <class T>
concept TryConvertible = requires(lua_State* L, T& out) {
  { Convert<T>::TryGet(L, 1, out) } -> std::same_as<bool>;
};

template <class P>
struct Arg {
  using D = std::remove_cvref_t<P>;
  static bool Fits(lua_State* L, int i) {
    if constexpr (HoldsNull<D>::value) {
      if (lua_isnil(L, i)) return false;
    }
    return Convert<D>::Fits(L, i);
  }
  static D Take(lua_State* L, int i, int pos) {
    if constexpr (TryConvertible<D>) {
      D out;
      if (!Convert<D>::TryGet(L, i, out)) throw BadArgument{pos};
      return out;
    } else {
      if (!Fits(L, i)) throw BadArgument{pos};
      return Convert<D>::Get(L, i);
    }
  }
  static std::string Name() { return ParamName<P>(Convert<D>::Name()); }
};

// The boxed object at i as T, or null.
template <class T>
T* BoxedPointer(lua_State* L, int i) {
  Box* b = ToBox(L, i);
  return b == nullptr ? nullptr : static_cast<T*>(CastTo(b->type, b->ptr, &TypeOf<T>()));
}

// The same for an object the host is handed: a destroyed one is an error
// (RefuseDestroyed). Fits checks only the type, so the error names the
// object rather than the member's forms.
template <class T>
T* UsablePointer(lua_State* L, int i) {
  Box* b = ToBox(L, i);
  if (b == nullptr) return nullptr;
  T* p = static_cast<T*>(CastTo(b->type, b->ptr, &TypeOf<T>()));
  if (p != nullptr) RefuseDestroyed(b, &TypeOf<T>());
  return p;
}

// Boxed types by reference or pointer: no copy, the object in the box.
template <class T>
requires Boxed<std::remove_const_t<T>>
struct Arg<T&> {
  using U = std::remove_const_t<T>;
  static bool Fits(lua_State* L, int i) { return BoxedPointer<U>(L, i) != nullptr; }
  static T& Take(lua_State* L, int i, int pos) {
    U* p = UsablePointer<U>(L, i);
    if (p == nullptr) throw BadArgument{pos};
    return *p;
  }
  static std::string Name() { return Convert<U>::Name(); }
};

template <class T>
requires Boxed<std::remove_const_t<T>>
struct Arg<T*> {
  using U = std::remove_const_t<T>;
  static bool Fits(lua_State* L, int i) { return BoxedPointer<U>(L, i) != nullptr; }
  static T* Take(lua_State* L, int i, int pos) {
    U* p = UsablePointer<U>(L, i);
    if (p == nullptr) throw BadArgument{pos};
    return p;
  }
  static std::string Name() { return Convert<U>::Name(); }
};

// A list taken by non-const reference: the list object itself (its entries
// change for Lua too). Lua arrays do not fit here.
template <class T>
requires(!std::is_same_v<T, uint8_t>) struct Arg<std::vector<T>&> {
  static bool Fits(lua_State* L, int i) {
    Box* b = ToBox(L, i);
    return b != nullptr && b->type == &ListType<T>();
  }
  static std::vector<T>& Take(lua_State* L, int i, int pos) {
    if (!Fits(L, i)) throw BadArgument{pos};
    return *static_cast<std::vector<T>*>(ToBox(L, i)->ptr);
  }
  static std::string Name() { return Convert<std::vector<T>>::Name(); }
};

template <class P>
struct Arg<NilOk<P>> {
  using D = std::remove_cvref_t<P>;
  static_assert(HoldsNull<D>::value,
                "Nullable names a parameter that cannot be null (a pointer or shared_ptr can)");
  static bool Fits(lua_State* L, int i) { return lua_isnil(L, i) || Arg<P>::Fits(L, i); }
  static D Take(lua_State* L, int i, int pos) {
    if (lua_isnil(L, i)) return D{};
    return Arg<P>::Take(L, i, pos);
  }
  static std::string Name() { return Arg<P>::Name() + "?"; }
};

// The Lua arguments from `base` converted to Ps. A braced list is evaluated
// left to right (function arguments are not), so the first argument that does
// not fit is the one reported, as Lua's own functions report it.
template <class... Ps, size_t... I>
auto TakeArgs([[maybe_unused]] lua_State* L, [[maybe_unused]] int base, std::index_sequence<I...>) {
  return std::tuple<decltype(Arg<Ps>::Take(L, base, 1))...>{
      Arg<Ps>::Take(L, base + static_cast<int>(I), static_cast<int>(I) + 1)...};
}

template <class... Ps>
int CheckArgs([[maybe_unused]] lua_State* L, [[maybe_unused]] int base) {
  int pos = 0;
  const bool ok = ((++pos, Arg<Ps>::Fits(L, base + pos - 1)) && ...);
  return ok ? 0 : pos;
}

// The C function of a member with one form F: arity check, one-pass
// conversion and the call, all inside the guard (its reports of a misfit
// too: a memory error while they are built must not jump out of them).
template <class F>
int DirectBody(lua_State* L) noexcept {
  const auto* form = static_cast<const F*>(lua_touserdata(L, lua_upvalueindex(1)));
  return Guarded(L, [L, form] {
    const int base = form->member->base;
    const int given = lua_gettop(L) - base + 1;
    if (given != form->arity) {
      if (given > form->arity || given < form->min_arity) ThrowNoFit(L, *form->member, given);
      PadMissingArguments(L, base, form->arity);
    }
    try {
      return F::Call(L, base, form);
    } catch (const BadArgument& bad) {
      ThrowBadArgument(L, *form, bad.position);
    }
  });
}

template <class F>
int DirectTrampoline(lua_State* L) {
  return RaiseIfFailed(L, DirectBody<F>(L));  // no C++ object is alive here
}

template <class Fn, class R, class... Ps>
struct Form final : Overload {
  explicit Form(Fn f) : fn(std::move(f)) {
    arity = static_cast<int>(sizeof...(Ps));
    min_arity = MinArity<Ps...>();
    check = &Check;
    call = &Call;
    direct = &DirectTrampoline<Form>;
    param_names = {&Arg<Ps>::Name...};
    result_name = ResultNameOf<R>();
  }
  static int Check(lua_State* L, int base, const Overload*) { return CheckArgs<Ps...>(L, base); }
  static int Call(lua_State* L, int base, const Overload* self) {
    Fn& f = static_cast<const Form*>(self)->fn;
    if constexpr (std::is_void_v<R>) {
      std::apply(f, TakeArgs<Ps...>(L, base, std::index_sequence_for<Ps...>{}));
      return 0;
    } else {
      return Result<R>::Push(
          L, std::apply(f, TakeArgs<Ps...>(L, base, std::index_sequence_for<Ps...>{})));
    }
  }
  mutable Fn fn;
};

template <class Fn, class R, class... Ps>
std::unique_ptr<Overload> MakeFormOf(Fn f, TypeList<Ps...>) {
  return std::make_unique<Form<Fn, R, Ps...>>(std::move(f));
}

// The Lua positions of the arguments a declaration lets take nil
// (scripting::Nullable).
template <int... Positions>
struct NullableAt {};

template <int Position, int... N>
constexpr bool Lists(NullableAt<N...>) {
  return ((N == Position) || ...);
}

// Params, parameter j standing at Lua position First + j, with the listed
// ones wrapped in NilOk. The object of a method (kMethod: parameter 0) is
// never nil.
template <int First, bool kMethod, class Nil, class Params>
struct MarkParams;
template <int First, bool kMethod, int... N, class... Ps>
struct MarkParams<First, kMethod, NullableAt<N...>, TypeList<Ps...>> {
  static constexpr int kCount = static_cast<int>(sizeof...(Ps));
  static_assert(((N >= First && N < First + kCount) && ...),
                "Nullable names an argument that the function does not take");
  static constexpr bool Marked(int j) { return (!kMethod || j > 0) && ((N == First + j) || ...); }
  template <size_t... J>
  static auto Mark(std::index_sequence<J...>)
      -> TypeList<std::conditional_t<Marked(static_cast<int>(J)), NilOk<Ps>, Ps>...>;
  using Type = decltype(Mark(std::index_sequence_for<Ps...>{}));
};

// A free function or functor: its parameters as declared, the first at Lua
// position First (1, or 0 for the object of an extension class's function).
template <int First = 1, class Nil = NullableAt<>, class F>
std::unique_ptr<Overload> MakeForm(F f) {
  using S = Signature<F>;
  static_assert(!S::kMember, "use Method for member functions");
  using Params = typename MarkParams<First, false, Nil, typename S::Params>::Type;
  return MakeFormOf<F, typename S::Ret>(std::move(f), Params{});
}

template <class T, class Self, class... A>
TypeList<Self, A...> PrependSelf(TypeList<A...>);

// Instance member: the object is the first Lua argument (position 0), never
// nil. Member functions take it as T (so members declared on unregistered C++
// bases work); free functions and functors take it as their first declared
// parameter.
template <class T, class Nil = NullableAt<>, class F>
std::unique_ptr<Overload> MakeMethodForm(F f) {
  using S = Signature<F>;
  if constexpr (S::kMember) {
    static_assert(std::is_base_of_v<typename S::Class, T>, "member of another class");
    using Self = std::conditional_t<S::kConst, const T&, T&>;
    using Params = decltype(PrependSelf<T, Self>(typename S::Params{}));
    return MakeFormOf<F, typename S::Ret>(std::move(f),
                                          typename MarkParams<0, true, Nil, Params>::Type{});
  } else {
    using Params = typename MarkParams<0, true, Nil, typename S::Params>::Type;
    return MakeFormOf<F, typename S::Ret>(std::move(f), Params{});
  }
}

// Constructors. Value records are built in their userdata; host objects with
// std::make_shared.
template <class T, class... Ps>
struct ValueConstructor final : Overload {
  ValueConstructor() {
    arity = static_cast<int>(sizeof...(Ps));
    min_arity = MinArity<Ps...>();
    check = &Check;
    call = &Call;
    direct = &DirectTrampoline<ValueConstructor>;
    param_names = {&Arg<Ps>::Name...};
    result_name = &Convert<T>::Name;
  }
  static int Check(lua_State* L, int base, const Overload*) { return CheckArgs<Ps...>(L, base); }
  static int Call(lua_State* L, int base, const Overload*) {
    const TypeInfo* t = &TypeOf<T>();
    const NewBox made = NewValue(L, t);
    std::apply([&](auto&&... a) { new (made.storage) T(std::forward<decltype(a)>(a)...); },
               TakeArgs<Ps...>(L, base, std::index_sequence_for<Ps...>{}));
    FinishValue(L, t, made);
    return 1;
  }
};

template <class T, class... Ps>
std::unique_ptr<Overload> MakeValueConstructorOf(TypeList<Ps...>) {
  return std::make_unique<ValueConstructor<T, Ps...>>();
}

// T(A...), the arguments listed in Nil taking nil.
template <class T, class Nil, class... A>
std::unique_ptr<Overload> MakeValueConstructor() {
  return MakeValueConstructorOf<T>(typename MarkParams<1, false, Nil, TypeList<A...>>::Type{});
}

template <class T, class Nil, class... A>
std::unique_ptr<Overload> MakeObjectConstructor() {
  auto make = [](A... a) { return std::make_shared<T>(std::forward<A>(a)...); };
  return MakeFormOf<decltype(make), std::shared_ptr<T>>(
      make, typename MarkParams<1, false, Nil, TypeList<A...>>::Type{});
}

// The object behind `self` as T, or a clear error.
[[noreturn]] void ThrowBadSelf(lua_State* L, const Property* p, const std::string& type);

template <class T>
T& SelfAs(lua_State* L, const Property* p) {
  T* self = UsablePointer<T>(L, 1);
  if (self == nullptr) ThrowBadSelf(L, p, Convert<T>::Name());
  return *self;
}

[[noreturn]] void ThrowBadValue(lua_State* L, const Property* p, const std::string& type);

// The value parameter of a setter: its only one, or the one after the object.
template <class P>
struct ParamOf;
template <class P>
struct ParamOf<TypeList<P>> {
  using Type = P;
};
template <class S, class P>
struct ParamOf<TypeList<S, P>> {
  using Type = P;
};

// The new value of a write (index 3), converted to the declared type; nil
// gives null where the property was declared Nullable.
template <class V>
std::remove_cvref_t<V> ValueArg(lua_State* L, const Property* p) {
  using D = std::remove_cvref_t<V>;
  if constexpr (HoldsNull<D>::value) {
    if (p->value_takes_nil && lua_isnil(L, 3)) return D{};
  }
  try {
    return Arg<D>::Take(L, 3, 1);
  } catch (const BadArgument&) {
    std::string expected = Arg<V>::Name();
    if (p->value_takes_nil && !expected.ends_with('?')) expected += '?';
    ThrowBadValue(L, p, expected);
  }
}

// The type a property's writes take (void: read-only).
template <class S>
struct SetterValue {
  using Type = std::remove_cvref_t<typename ParamOf<typename Signature<S>::Params>::Type>;
};
template <>
struct SetterValue<std::nullptr_t> {
  using Type = void;
};

// `property`, taking nil for its value when the declaration lists argument 1
// (a write's one argument) as Nullable.
template <class P, int... N>
std::unique_ptr<P> WithNullableValue(std::unique_ptr<P> property, NullableAt<N...>) {
  static_assert(((N == 1) && ...), "the value of a property write is argument 1");
  if constexpr (sizeof...(N) > 0) {
    static_assert(HoldsNull<typename P::Value>::value,
                  "Nullable names a value that cannot be null (a pointer or shared_ptr can)");
    property->value_takes_nil = true;
  }
  return property;
}

// The object of an accessor that takes it as a declared parameter; never nil.
template <class P0>
decltype(auto) AccessorSelf(lua_State* L, const Property* p) {
  try {
    return Arg<P0>::Take(L, 1, 1);
  } catch (const BadArgument&) {
    ThrowBadSelf(L, p, Arg<P0>::Name());
  }
}

// Data members; read-only when `writable` is false.
template <class T, class M, class C>
struct FieldProperty final : Property {
  using Value = M;
  FieldProperty(M C::*m, bool writable) : member(m) {
    get = &Get;
    type_name = &Convert<M>::Name;
    set = writable ? &Set : nullptr;
    value_takes_nil = writable && AcceptsNil<M>::value;
  }
  static int Get(lua_State* L, const Property* p) {
    T& self = SelfAs<T>(L, p);
    Convert<M>::Push(L, self.*(static_cast<const FieldProperty*>(p)->member));
    return 1;
  }
  static int Set(lua_State* L, const Property* p) {
    T& self = SelfAs<T>(L, p);
    self.*(static_cast<const FieldProperty*>(p)->member) = ValueArg<M>(L, p);
    return 0;
  }
  M C::*member;
};

// Getter/setter pairs: member functions (`R (C::*)() const`,
// `void (C::*)(V)`) or functions taking the object first.
template <class T, class G, class S>
struct AccessorProperty final : Property {
  using Value = typename SetterValue<S>::Type;
  AccessorProperty(G g, S s) : getter(std::move(g)), setter(std::move(s)) {
    get = &Get;
    type_name = ResultNameOf<typename Signature<G>::Ret>();
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      set = &Set;
      value_takes_nil = AcceptsNil<Value>::value;
    }
  }
  static int Get(lua_State* L, const Property* p) {
    auto* self = static_cast<const AccessorProperty*>(p);
    using R = typename Signature<G>::Ret;
    if constexpr (Signature<G>::kMember) {
      T& obj = SelfAs<T>(L, p);
      return Result<R>::Push(L, std::invoke(self->getter, obj));
    } else {
      using P0 = typename ParamOf<typename Signature<G>::Params>::Type;
      return Result<R>::Push(L, std::invoke(self->getter, AccessorSelf<P0>(L, p)));
    }
  }
  static int Set(lua_State* L, const Property* p) {
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      auto* self = static_cast<const AccessorProperty*>(p);
      using V = typename ParamOf<typename Signature<S>::Params>::Type;
      if constexpr (Signature<S>::kMember) {
        T& obj = SelfAs<T>(L, p);
        std::invoke(self->setter, obj, ValueArg<V>(L, p));
      } else {
        CallFreeSetter(L, p, self->setter, typename Signature<S>::Params{});
      }
    }
    return 0;
  }
  template <class Self, class V>
  static void CallFreeSetter(lua_State* L, const Property* p, const S& s, TypeList<Self, V>) {
    decltype(auto) obj = AccessorSelf<Self>(L, p);  // a bad self is reported before a bad value
    std::invoke(s, static_cast<decltype(obj)&&>(obj), ValueArg<V>(L, p));
  }
  G getter;
  S setter;
};

// Class-wide state: a variable, a getter/setter pair, or a constant.
template <class V>
struct StaticFieldProperty final : Property {
  using Value = std::remove_const_t<V>;
  StaticFieldProperty(V* v, bool writable) : variable(v) {
    get = &Get;
    type_name = &Convert<std::remove_const_t<V>>::Name;
    set = writable ? &Set : nullptr;
    value_takes_nil = writable && AcceptsNil<Value>::value;
  }
  static int Get(lua_State* L, const Property* p) {
    Convert<std::remove_const_t<V>>::Push(L, *static_cast<const StaticFieldProperty*>(p)->variable);
    return 1;
  }
  static int Set(lua_State* L, const Property* p) {
    if constexpr (!std::is_const_v<V>) {
      *static_cast<const StaticFieldProperty*>(p)->variable = ValueArg<V>(L, p);
    }
    return 0;
  }
  V* variable;
};

template <class G, class S>
struct StaticAccessorProperty final : Property {
  using Value = typename SetterValue<S>::Type;
  StaticAccessorProperty(G g, S s) : getter(std::move(g)), setter(std::move(s)) {
    get = &Get;
    type_name = ResultNameOf<typename Signature<G>::Ret>();
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      set = &Set;
      value_takes_nil = AcceptsNil<Value>::value;
    }
  }
  static int Get(lua_State* L, const Property* p) {
    using R = typename Signature<G>::Ret;
    return Result<R>::Push(L, std::invoke(static_cast<const StaticAccessorProperty*>(p)->getter));
  }
  static int Set(lua_State* L, const Property* p) {
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      using V = typename ParamOf<typename Signature<S>::Params>::Type;
      std::invoke(static_cast<const StaticAccessorProperty*>(p)->setter, ValueArg<V>(L, p));
    }
    return 0;
  }
  G getter;
  S setter;
};

template <class V>
struct ConstantProperty final : Property {
  explicit ConstantProperty(V v) : value(std::move(v)) {
    get = &Get;
    type_name = &Convert<V>::Name;
  }
  static int Get(lua_State* L, const Property* p) {
    Convert<V>::Push(L, static_cast<const ConstantProperty*>(p)->value);
    return 1;
  }
  V value;
};

}  // namespace scripting::detail
