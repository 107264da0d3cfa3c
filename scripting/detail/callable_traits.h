#pragma once
// Return and parameter types of functions, member functions and lambdas.
// Internal to scripting/.

#include <type_traits>

namespace scripting::detail {

template <class... Ts>
struct TypeList {};

// Function pointers: Params are the declared parameters.
template <class F>
struct Callable;

template <class R, class... A>
struct Callable<R (*)(A...)> {
  using Ret = R;
  using Params = TypeList<A...>;
  static constexpr bool kMember = false;
};
template <class R, class... A>
struct Callable<R (*)(A...) noexcept> : Callable<R (*)(A...)> {};

// Member functions: Class is the declaring class, Params exclude the object.
template <class R, class C, class... A>
struct Callable<R (C::*)(A...)> {
  using Ret = R;
  using Class = C;
  using Params = TypeList<A...>;
  static constexpr bool kMember = true;
  static constexpr bool kConst = false;
};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) const> : Callable<R (C::*)(A...)> {
  static constexpr bool kConst = true;
};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) noexcept> : Callable<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) const noexcept> : Callable<R (C::*)(A...) const> {};

// The call operator of a functor: the functor itself is not a parameter.
template <class F>
struct Functor;
template <class R, class L, class... A>
struct Functor<R (L::*)(A...) const> {
  using Ret = R;
  using Params = TypeList<A...>;
};
template <class R, class L, class... A>
struct Functor<R (L::*)(A...)> : Functor<R (L::*)(A...) const> {};
template <class R, class L, class... A>
struct Functor<R (L::*)(A...) const noexcept> : Functor<R (L::*)(A...) const> {};
template <class R, class L, class... A>
struct Functor<R (L::*)(A...) noexcept> : Functor<R (L::*)(A...) const> {};

// Ret and Params of any callable; for member functions Params exclude the
// object (see Callable::Class).
template <class F, class = void>
struct Signature : Callable<F> {};
template <class F>
struct Signature<F, std::enable_if_t<std::is_class_v<F>>> : Functor<decltype(&F::operator())> {
  static constexpr bool kMember = false;
};

}  // namespace scripting::detail
