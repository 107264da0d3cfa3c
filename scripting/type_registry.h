#pragma once
// The process-wide registry of host types that Lua sees under `CS`.
//
// Each subsystem has one registration function that declares its types, e.g.
//
//   void net::RegisterLuaTypes() {
//     scripting::RegisterValueType<LuaRequest>("Tavik.Net.LuaRequest", [](auto& t) {
//       t.Constructor();
//       t.Field("method", &LuaRequest::method);
//     });
//     scripting::RegisterHostType<NetworkClient>("Tavik.Net.NetworkClient", [](auto& t) {
//       t.StaticProperty("Instance", &NetworkClient::Instance);
//       t.Method("LuaSendAsync", &NetworkClient::LuaSendAsync);
//     });
//   }
//
// and calls it once at start-up, before the Lua environment is created. Every
// LuaEnvironment created afterwards exposes the types by full name:
// "Tavik.Net.LuaRequest" is CS.Tavik.Net.LuaRequest, a name without dots sits
// directly under CS. Registering a type again is harmless: the second call is
// ignored (its definition function does not run). Registration happens on the
// main thread, like everything else that touches Lua.
//
// Kinds:
//   RegisterHostType<T>   host objects, crossing as std::shared_ptr<T>: Lua
//                         holds a reference that keeps the object alive; when
//                         Lua drops it, the release waits for the next Tick.
//                         Constructors called from Lua use std::make_shared.
//   RegisterValueType<T>  small copyable records (vectors, colours, request
//                         and response records): every crossing is a copy;
//                         Lua owns its copies.
//   RegisterEnum<E>       enumerations: named members read from the type
//                         (CS.Kind.Red); values compare equal to them.
//   RegisterStaticClass   a name holding only class-wide members (no C++ type).
//   RegisterExtensions<T> operations from an extension class that appear as
//                         methods of T (and of every registered type derived
//                         from it) and as functions of the extension class.
//
// Members (TypeBuilder):
//   Constructor(Args<A...>)    T(A...), one form per call (Constructor(): T());
//                              CS.X(a, b) picks by arity/types
//   Factory(f)                 a constructor form from a function returning T or
//                              std::shared_ptr<T>
//   Method(name, f)            member function, or a function/lambda whose first
//                              parameter is the object (T&, const T&, T*,
//                              std::shared_ptr<T>; never null: nil there is a
//                              bad self); same name again adds a form
//   StaticMethod(name, f)      CS.X.name(...); same name again adds a form
//   Field / ReadOnlyField      data members
//   Property(name, get[, set]) getter (and setter) member functions or functions
//                              taking the object first; no setter: read-only
//   StaticField(name, &variable)       read-only when the variable is const
//   StaticProperty(name, get[, set])   functions without object
//   Constant(name, value)      read-only class-wide value
//   Base<B>()                  B's members (and extensions) apply to T, and a T is
//                              accepted where a B is expected
//   DestroyedWhen<pred>()      objects gone while Lua holds them: only functions
//                              taking them as T (or a base) still get them
//   Operator(LuaOperator::X, f)  a Lua operator on boxes of T: f takes the
//                              operands (one for Unm, ToString, Len; two for the
//                              others, in the order Lua code writes them), at
//                              least one of them a T (T, const T&, T&, T*,
//                              std::shared_ptr<T>); its result is the
//                              operator's. Declaring an operator again adds a
//                              form: t.Operator(Mul, [](V v, float s) ...) and
//                              t.Operator(Mul, [](float s, V v) ...) serve v * 2
//                              and 2 * v. A declared Eq, ToString or Len
//                              replaces the default (value or identity equality,
//                              the type name, a list's count); == with operands
//                              that fit no Eq form falls back to the default.
//   .Named({"a", "b"})         after a Method, StaticMethod, Constructor or
//                              Factory: its form's parameter names, for the
//                              API listing and editors (fewer than the
//                              parameters is allowed; the rest stay unnamed)
//   .ReturnsInstanceOf(n)      after such a form: its result is an instance of
//                              the type passed as argument n (editors type
//                              obj:AddComponent(CS.Engine.UI.Image) as an image)
// Method, StaticMethod, Constructor, Factory and the writable properties take
// a trailing scripting::Nullable<positions...>: the parameters there that
// could hold null (pointer, shared_ptr, host list, const char*) take nil;
// elsewhere nil does not fit them (see Nullable below).
// Overloads (and an operator's forms) are tried in the order they were
// declared; the first whose arity and argument types fit is called. Trailing
// arguments left out read as nil, so a parameter that takes nil
// (std::optional, LuaFunction, std::function, LuaTable, one declared Nullable)
// may be left out: no second form is needed for it. When none fits Lua gets
// an error naming the member (for an operator: the operator and the operands'
// types) and nothing is called. Integer parameters take only integral numbers
// in range. A C++ exception thrown by a member becomes a Lua error with the
// exception's message.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "scripting/detail/convert_core.h"
#include "scripting/detail/forms.h"
#include "scripting/lua_function.h"
#include "scripting/lua_table.h"

namespace scripting {

// The Lua operators a type may declare (TypeBuilder::Operator), by the
// metamethod each becomes: __add, __sub, __mul, __div, __unm, __eq, __lt,
// __le, __tostring, __len, __concat.
enum class LuaOperator { Add, Sub, Mul, Div, Unm, Eq, Lt, Le, ToString, Len, Concat };

namespace detail {

// Adds a form to the operator `op` of `info`. Throws std::logic_error when
// the form's operand count is not the operator's.
void AddOperatorForm(TypeInfo& info, LuaOperator op, std::unique_ptr<Overload> form);

// Whether P passes a T: by value, reference, pointer or shared_ptr.
template <class P, class T>
inline constexpr bool kPassesType =
    std::is_same_v<std::remove_cvref_t<P>, T> || std::is_same_v<std::remove_cvref_t<P>, T*> ||
    std::is_same_v<std::remove_cvref_t<P>, const T*> ||
    std::is_same_v<std::remove_cvref_t<P>, std::shared_ptr<T>> ||
    std::is_same_v<std::remove_cvref_t<P>, std::shared_ptr<const T>>;

template <class T, class... Ps>
constexpr bool TakesType(TypeList<Ps...>) {
  return (kPassesType<Ps, T> || ...);
}

// Marks `info` registered with the kind and name; false when it already was
// (the registration is then skipped). Throws std::logic_error when the name is
// taken by another type or the type was registered as another kind.
bool BeginType(TypeInfo& info, TypeKind kind, std::string_view full_name);
// Marks `info` as the list type shown as `display_name`, a name that is not
// claimed; false when it already was.
bool BeginListType(TypeInfo& info, std::string_view display_name);
// The static class of that name, registered on first use.
TypeInfo& StaticClass(std::string_view full_name);
// False when this extension class was already applied to this type.
bool BeginExtensions(std::string_view extension_class, const std::type_info& target);

Member& MemberNamed(std::vector<std::unique_ptr<Member>>& list, const TypeInfo& owner,
                    std::string_view name, bool has_self);
Member& ConstructorsOf(TypeInfo& info);
inline Overload* AddForm(Member& member, std::unique_ptr<Overload> form) {
  form->member = &member;
  member.forms.push_back(std::move(form));
  return member.forms.back().get();
}
// Gives the forms just declared their parameters' names (see Named below).
// Throws std::logic_error when no form was just declared, a name is no Lua
// name, or there are more names than parameters.
void NameParameters(const std::vector<Overload*>& forms,
                    const std::vector<std::string_view>& names);
// Marks the forms just declared as returning an instance of the type given
// at `position` (see ReturnsInstanceOf below). Throws std::logic_error when no
// form was just declared or the position is no parameter of theirs.
void SetResultInstanceOf(const std::vector<Overload*>& forms, int position);
void AddProperty(std::vector<std::unique_ptr<Property>>& list, const TypeInfo& owner,
                 std::string_view name, std::unique_ptr<Property> property);
void SetIndexer(TypeInfo& info, std::unique_ptr<Indexer> indexer);
void AddBase(TypeInfo& info, TypeInfo& base, void* (*upcast)(void*));

// Heap memory behind one object made by std::make_shared: the object, the
// control block and the allocator's own overhead.
inline constexpr size_t kSharedObjectOverhead = 32;

template <class T>
size_t HostBytesOf(const void*) {
  return sizeof(T) + kSharedObjectOverhead;
}

template <class T>
void FillValueTraits(TypeInfo& info) {
  info.value_size = sizeof(T);
  info.value_align = alignof(T);
  if constexpr (!std::is_trivially_destructible_v<T>) {
    info.value_destroy = [](void* p) { static_cast<T*>(p)->~T(); };
    info.value_move_out = [](void* p) -> std::shared_ptr<void> {
      return std::make_shared<T>(std::move(*static_cast<T*>(p)));
    };
  }
  if constexpr (requires(const T& a, const T& b) {
                  { a == b } -> std::convertible_to<bool>;
                }) {
    info.value_equal = [](const void* a, const void* b) {
      return static_cast<bool>(*static_cast<const T*>(a) == *static_cast<const T*>(b));
    };
  }
}

}  // namespace detail

// The parameter types of a constructor form, as a value:
// t.Constructor(scripting::Args<std::string, std::string>).
template <class... A>
inline constexpr detail::TypeList<A...> Args{};

// The arguments of one declared form that take nil although the host could
// not otherwise be given null there (raw and shared pointers, host lists, C
// strings), by position as Lua code writes the call: obj:Name(a1, a2),
// CS.X.Name(a1, a2) and CS.X(a1, a2) count a1 as 1; 0 is the object of an
// extension class's function, CS.Ext.Name(obj, ...). The host gets null.
//   t.Method("IsRaycastLocationValid", &Filter::IsRaycastLocationValid, scripting::Nullable<2>);
template <int... Positions>
inline constexpr detail::NullableAt<Positions...> Nullable{};

// Class-wide members, shared by every builder.
template <class Self>
class StaticMembers {
 public:
  template <class F, int... N>
  Self& StaticMethod(std::string_view name, F f, detail::NullableAt<N...> = {}) {
    return Declared(detail::AddForm(detail::MemberNamed(info_->statics, *info_, name, false),
                                    detail::MakeForm<1, detail::NullableAt<N...>>(std::move(f))));
  }
  // Names the parameters of the form declared just before, for the API
  // listing and editors: t.Method("GetChild", f).Named("index"). Positions
  // count as Lua code writes the call, the object left out.
  Self& Named(std::initializer_list<std::string_view> names) {
    detail::NameParameters(last_forms_, names);
    return self();
  }
  // The form declared just before returns an instance of the type passed at
  // `position` (a list of them where it returns a list), so editors type
  // obj:AddComponent(CS.Engine.UI.Image) as an image.
  Self& ReturnsInstanceOf(int position) {
    detail::SetResultInstanceOf(last_forms_, position);
    return self();
  }
  template <class V, int... N>
  Self& StaticField(std::string_view name, V* variable, detail::NullableAt<N...> nil = {}) {
    using P = detail::StaticFieldProperty<V>;
    last_forms_.clear();
    detail::AddProperty(
        info_->static_properties, *info_, name,
        detail::WithNullableValue(std::make_unique<P>(variable, !std::is_const_v<V>), nil));
    return self();
  }
  template <class G>
  Self& StaticProperty(std::string_view name, G getter) {
    using P = detail::StaticAccessorProperty<G, std::nullptr_t>;
    last_forms_.clear();
    detail::AddProperty(info_->static_properties, *info_, name,
                        std::make_unique<P>(std::move(getter), nullptr));
    return self();
  }
  template <class G, class S, int... N>
  Self& StaticProperty(std::string_view name, G getter, S setter,
                       detail::NullableAt<N...> nil = {}) {
    using P = detail::StaticAccessorProperty<G, S>;
    last_forms_.clear();
    detail::AddProperty(
        info_->static_properties, *info_, name,
        detail::WithNullableValue(std::make_unique<P>(std::move(getter), std::move(setter)), nil));
    return self();
  }
  template <class V>
  Self& Constant(std::string_view name, V value) {
    using P = detail::ConstantProperty<std::decay_t<V>>;
    last_forms_.clear();
    detail::AddProperty(info_->static_properties, *info_, name,
                        std::make_unique<P>(std::move(value)));
    return self();
  }

 protected:
  explicit StaticMembers(detail::TypeInfo* info) : info_(info) {}
  Self& self() { return static_cast<Self&>(*this); }
  Self& Declared(detail::Overload* form) {
    last_forms_ = {form};
    return self();
  }
  detail::TypeInfo* info_;
  std::vector<detail::Overload*> last_forms_;  // what Named and ReturnsInstanceOf apply to
};

class StaticClassBuilder : public StaticMembers<StaticClassBuilder> {
 public:
  explicit StaticClassBuilder(detail::TypeInfo* info) : StaticMembers(info) {}
};

template <class T>
class TypeBuilder : public StaticMembers<TypeBuilder<T>> {
  using Base_ = StaticMembers<TypeBuilder<T>>;

 public:
  explicit TypeBuilder(detail::TypeInfo* info) : Base_(info) {}

  // Constructor() or Constructor(scripting::Args<A...>[, scripting::Nullable<...>]): T(A...);
  // also t.template Constructor<A...>([scripting::Nullable<...>]).
  template <class... A>
  TypeBuilder& Constructor(detail::TypeList<A...> args = {}) {
    return Constructor(args, detail::NullableAt<>{});
  }
  template <class... A, int... N>
  TypeBuilder& Constructor(detail::NullableAt<N...> nil) {
    return Constructor(detail::TypeList<A...>{}, nil);
  }
  template <class... A, int... N>
  TypeBuilder& Constructor(detail::TypeList<A...>, detail::NullableAt<N...>) {
    using Nil = detail::NullableAt<N...>;
    if (this->info_->kind == detail::TypeKind::Value) {
      return this->Declared(detail::AddForm(Ctors(), detail::MakeValueConstructor<T, Nil, A...>()));
    }
    return this->Declared(detail::AddForm(Ctors(), detail::MakeObjectConstructor<T, Nil, A...>()));
  }
  template <class F, int... N>
  TypeBuilder& Factory(F f, detail::NullableAt<N...> = {}) {
    return this->Declared(
        detail::AddForm(Ctors(), detail::MakeForm<1, detail::NullableAt<N...>>(std::move(f))));
  }
  template <class F, int... N>
  TypeBuilder& Method(std::string_view name, F f, detail::NullableAt<N...> = {}) {
    static_assert(!detail::Lists<0>(detail::NullableAt<N...>{}),
                  "the object of a method is never nil");
    return this->Declared(
        detail::AddForm(detail::MemberNamed(this->info_->methods, *this->info_, name, true),
                        detail::MakeMethodForm<T, detail::NullableAt<N...>>(std::move(f))));
  }
  template <class M, class C, int... N>
  TypeBuilder& Field(std::string_view name, M C::*member, detail::NullableAt<N...> nil = {}) {
    static_assert(std::is_base_of_v<C, T>);
    AddProp(name, detail::WithNullableValue(
                      std::make_unique<detail::FieldProperty<T, M, C>>(member, true), nil));
    return *this;
  }
  template <class M, class C>
  TypeBuilder& ReadOnlyField(std::string_view name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    AddProp(name, std::make_unique<detail::FieldProperty<T, M, C>>(member, false));
    return *this;
  }
  template <class G>
  TypeBuilder& Property(std::string_view name, G getter) {
    AddProp(name, std::make_unique<detail::AccessorProperty<T, G, std::nullptr_t>>(
                      std::move(getter), nullptr));
    return *this;
  }
  template <class G, class S, int... N>
  TypeBuilder& Property(std::string_view name, G getter, S setter,
                        detail::NullableAt<N...> nil = {}) {
    AddProp(name, detail::WithNullableValue(std::make_unique<detail::AccessorProperty<T, G, S>>(
                                                std::move(getter), std::move(setter)),
                                            nil));
    return *this;
  }
  // A Lua operator; see the header comment.
  template <class F>
  TypeBuilder& Operator(LuaOperator op, F f) {
    this->last_forms_.clear();  // an operator's operands have no names
    using S = detail::Signature<F>;
    if constexpr (S::kMember) {
      detail::AddOperatorForm(*this->info_, op, detail::MakeMethodForm<T>(std::move(f)));
    } else {
      static_assert(detail::TakesType<T>(typename S::Params{}),
                    "an operator of T takes a T among its operands");
      detail::AddOperatorForm(*this->info_, op, detail::MakeForm(std::move(f)));
    }
    return *this;
  }
  // Objects of T, and of the registered types derived from it, for which
  // Destroyed(object) holds are gone while Lua still holds them. Functions
  // that take the object as T (or a base of T), such as T's own members and
  // extensions, still get them, so Lua can ask whether they are gone; handing
  // one to the host as a type derived from T (the object of such a type's
  // member, or an argument) is a Lua error "this <type> was destroyed".
  template <auto Destroyed>
  TypeBuilder& DestroyedWhen() {
    this->info_->destroyed = [](const void* object) {
      return static_cast<bool>(std::invoke(Destroyed, *static_cast<const T*>(object)));
    };
    return *this;
  }
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    detail::AddBase(*this->info_, detail::TypeOf<B>(),
                    [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
    return *this;
  }

 private:
  detail::Member& Ctors() { return detail::ConstructorsOf(*this->info_); }
  void AddProp(std::string_view name, std::unique_ptr<detail::Property> p) {
    this->last_forms_.clear();
    detail::AddProperty(this->info_->properties, *this->info_, name, std::move(p));
  }
};

// Operations of an extension class on T: obj:Name(...) on every T, and
// CS.<ExtensionClass>.Name(obj, ...). The function's first parameter is the
// object (T&, const T&, T* or std::shared_ptr<T>); Nullable<0> lets the class
// form take nil for it.
template <class T>
class ExtensionBuilder {
 public:
  ExtensionBuilder(detail::TypeInfo* target, detail::TypeInfo* extension_class)
      : target_(target), class_(extension_class) {}

  template <class F, int... N>
  ExtensionBuilder& Method(std::string_view name, F f, detail::NullableAt<N...> = {}) {
    using Nil = detail::NullableAt<N...>;
    method_form_ = detail::AddForm(detail::MemberNamed(target_->methods, *target_, name, true),
                                   detail::MakeMethodForm<T, Nil>(f));
    class_form_ = detail::AddForm(detail::MemberNamed(class_->statics, *class_, name, false),
                                  detail::MakeForm<0, Nil>(std::move(f)));
    return *this;
  }
  // As TypeBuilder's, for obj:Name(...); CS.<ExtensionClass>.Name(obj, ...)
  // gets the same names after "obj".
  ExtensionBuilder& Named(std::initializer_list<std::string_view> names) {
    detail::NameParameters({method_form_}, names);
    std::vector<std::string_view> with_object{"obj"};
    with_object.insert(with_object.end(), names.begin(), names.end());
    detail::NameParameters({class_form_}, with_object);
    return *this;
  }
  ExtensionBuilder& ReturnsInstanceOf(int position) {
    detail::SetResultInstanceOf({method_form_}, position);
    detail::SetResultInstanceOf({class_form_}, position + 1);
    return *this;
  }

 private:
  detail::TypeInfo* target_;
  detail::TypeInfo* class_;
  detail::Overload* method_form_ = nullptr;  // the forms Method declared last
  detail::Overload* class_form_ = nullptr;
};

template <class T, class Define>
void RegisterHostType(std::string_view full_name, Define&& define) {
  static_assert(std::is_class_v<T>);
  detail::TypeInfo& info = detail::TypeOf<T>();
  if (!detail::BeginType(info, detail::TypeKind::Object, full_name)) return;
  info.host_bytes = &detail::HostBytesOf<T>;
  TypeBuilder<T> builder(&info);
  std::forward<Define>(define)(builder);
}

template <class T, class Define>
void RegisterValueType(std::string_view full_name, Define&& define) {
  static_assert(std::is_class_v<T> && std::is_copy_constructible_v<T>,
                "value records are copied; they must be copy-constructible");
  detail::TypeInfo& info = detail::TypeOf<T>();
  if (!detail::BeginType(info, detail::TypeKind::Value, full_name)) return;
  detail::FillValueTraits<T>(info);
  TypeBuilder<T> builder(&info);
  std::forward<Define>(define)(builder);
}

template <class Define>
void RegisterStaticClass(std::string_view full_name, Define&& define) {
  detail::TypeInfo& info = detail::StaticClass(full_name);
  if (!detail::BeginType(info, detail::TypeKind::Static, full_name)) return;
  StaticClassBuilder builder(&info);
  std::forward<Define>(define)(builder);
}

template <class E>
void RegisterEnum(std::string_view full_name,
                  std::initializer_list<std::pair<std::string_view, E>> members) {
  static_assert(std::is_enum_v<E>);
  detail::TypeInfo& info = detail::TypeOf<E>();
  if (!detail::BeginType(info, detail::TypeKind::Enum, full_name)) return;
  for (const auto& [name, value] : members) {
    info.enum_members.emplace_back(std::string(name), static_cast<int64_t>(value));
  }
}

// The same from the names an enumeration declares beside itself: any range of
// {name, value} members (engine::EnumNamesOf).
template <class E, class Members>
requires requires(const Members& m) {
  m.begin()->name;
  m.begin()->value;
}
void RegisterEnum(std::string_view full_name, const Members& members) {
  static_assert(std::is_enum_v<E>);
  detail::TypeInfo& info = detail::TypeOf<E>();
  if (!detail::BeginType(info, detail::TypeKind::Enum, full_name)) return;
  for (const auto& member : members)
    info.enum_members.emplace_back(std::string(member.name), static_cast<int64_t>(member.value));
}

template <class T, class Define>
void RegisterExtensions(std::string_view extension_class, Define&& define) {
  if (!detail::BeginExtensions(extension_class, typeid(T))) return;
  ExtensionBuilder<T> builder(&detail::TypeOf<T>(), &detail::StaticClass(extension_class));
  std::forward<Define>(define)(builder);
}

}  // namespace scripting

#include "scripting/detail/list_type.h"
