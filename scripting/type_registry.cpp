// The process-wide registry of host types.

#include "scripting/type_registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "scripting/detail/runtime.h"

namespace scripting::detail {
namespace {

// `all` owns every TypeInfo through a unique_ptr, so the plain pointers in the maps, and
// references handed to callers, stay valid while the vector grows. Static classes have no C++ type
// to be found by, hence their own map by name.
struct Registry {
  std::mutex mutex;
  std::vector<std::unique_ptr<TypeInfo>> all;  // index == TypeInfo::id
  std::unordered_map<std::type_index, TypeInfo*> by_cpp;
  std::map<std::string, TypeInfo*, std::less<>> by_name;         // registered full names
  std::map<std::string, TypeInfo*, std::less<>> static_classes;  // slots of static classes
  std::set<std::pair<std::string, std::type_index>> extensions;
  size_t names_changed = 0;  // counts every name claimed
};

// Never destroyed: types stay valid for environments closed during exit.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

std::string Demangle(const char* name) {
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  // Falls back to the raw name when demangling fails. The text is copied before the buffer is
  // freed, and freeing null does nothing.
  std::string out = status == 0 && readable != nullptr ? readable : name;
  std::free(readable);
  return out;
}

// The caller holds the registry mutex. The id is the slot's index, so the first slot gets 0, and
// slots must never be removed or reordered.
TypeInfo& NewSlot(Registry& r) {
  r.all.push_back(std::make_unique<TypeInfo>());
  TypeInfo& t = *r.all.back();
  t.id = static_cast<int>(r.all.size() - 1);
  return t;
}

// Makes full_name the one name of info, dropping the name it held before: a type claimed as "A.B"
// and then as "A.C" is no longer found under "A.B". The caller holds the mutex, which is not
// recursive. Both checks come before any change, so a refused name leaves the registry as it was.
void ClaimName(Registry& r, TypeInfo& info, std::string_view full_name) {
  if (full_name.empty()) throw std::logic_error("a Lua host type needs a name");
  auto it = r.by_name.find(full_name);
  if (it != r.by_name.end() && it->second != &info) {
    throw std::logic_error("the Lua type name '" + std::string(full_name) +
                           "' is already registered for another host type");
  }
  if (!info.full_name.empty() && info.full_name != full_name) {
    auto old = r.by_name.find(info.full_name);
    // The old name may belong to another type, because BeginListType sets full_name without
    // claiming it; only an entry that points to this type is erased.
    if (old != r.by_name.end() && old->second == &info) r.by_name.erase(old);
  }
  info.full_name = std::string(full_name);
  r.by_name[info.full_name] = &info;
  // NameTree compares this count with the one it last saw and rebuilds the shared tree under CS
  // when they differ.
  ++r.names_changed;
}

}  // namespace

// Finds or creates the slot of a C++ type. A type can be referred to before it is registered:
// BeginType later fills in the same TypeInfo, so earlier references see the result.
TypeInfo& SlotFor(const std::type_info& type) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.by_cpp.find(std::type_index(type));
  if (it != r.by_cpp.end()) return *it->second;
  TypeInfo& t = NewSlot(r);
  t.cpp_name = Demangle(type.name());
  r.by_cpp.emplace(std::type_index(type), &t);
  return t;
}

// Gives null both for a type never seen and for one that only has a slot from SlotFor.
TypeInfo* FindRegistered(const std::type_info& type) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.by_cpp.find(std::type_index(type));
  if (it == r.by_cpp.end() || it->second->kind == TypeKind::Unregistered) return nullptr;
  return it->second;
}

// The order is that of slot creation, not of registration or name. Types that are not exposed are
// included; BuildNameTree leaves them out itself.
std::vector<const TypeInfo*> RegisteredTypes() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  std::vector<const TypeInfo*> out;
  for (const auto& t : r.all) {
    if (t->kind != TypeKind::Unregistered) out.push_back(t.get());
  }
  return out;
}

size_t NamesGeneration() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.names_changed;
}

// Returns true the first time a type is defined and false when the same definition is repeated.
// Another kind or another name for a defined type throws.
bool BeginType(TypeInfo& info, TypeKind kind, std::string_view full_name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  if (info.kind != TypeKind::Unregistered && info.kind != kind) {
    throw std::logic_error("'" + std::string(full_name) +
                           "' is already registered as another kind");
  }
  if (info.defined) {
    if (info.full_name != full_name) {
      throw std::logic_error(info.DisplayName() + " is already registered as '" + info.full_name +
                             "', not '" + std::string(full_name) + "'");
    }
    return false;
  }
  // Claiming comes first because it can throw; the type then stays undefined instead of being
  // marked defined without its name.
  ClaimName(r, info, full_name);
  info.kind = kind;
  info.defined = true;
  return true;
}

bool BeginListType(TypeInfo& info, std::string_view display_name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  if (info.defined) return false;
  // Not a claimed name: distinct C++ lists may read alike ("List<int64>" for
  // long and long long). RegisterListType claims one under CS.
  info.full_name = std::string(display_name);
  // Keeps the list out of the CS tree until SetExposedName claims a name for it.
  info.exposed = false;
  info.kind = TypeKind::Object;
  info.defined = true;
  return true;
}

// Repeated calls with one name return the same slot. The name is claimed in the same map as those
// of C++ types, so a static class cannot take a name that another type holds.
TypeInfo& StaticClass(std::string_view full_name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.static_classes.find(full_name);
  if (it != r.static_classes.end()) return *it->second;
  TypeInfo& t = NewSlot(r);
  ClaimName(r, t, full_name);
  t.cpp_name = t.full_name;
  t.kind = TypeKind::Static;
  r.static_classes.emplace(t.full_name, &t);
  return t;
}

// True only the first time this class and target are paired; the same class with a second target
// gives true again.
bool BeginExtensions(std::string_view extension_class, const std::type_info& target) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.extensions.emplace(std::string(extension_class), std::type_index(target)).second;
}

void SetExposedName(TypeInfo& info, std::string_view full_name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  ClaimName(r, info, full_name);
  info.exposed = true;
}

std::string QualifiedName(const TypeInfo* owner, const std::string& member) {
  return owner->DisplayName() + "." + member;
}

// Finds the member by name or adds it. The owner and has_self arguments count only on creation; an
// existing member is returned as it is. The reference survives later additions, since the list
// holds pointers.
Member& MemberNamed(std::vector<std::unique_ptr<Member>>& list, const TypeInfo& owner,
                    std::string_view name, bool has_self) {
  for (auto& m : list) {
    if (m->name == name) return *m;
  }
  auto m = std::make_unique<Member>();
  m->name = std::string(name);
  m->owner = &owner;
  m->has_self = has_self;
  // Arguments start at stack slot 1, where a method's object is the first of them.
  m->base = 1;
  list.push_back(std::move(m));
  return *list.back();
}

namespace {

// A name the stubs can give a parameter.
bool IsParameterName(std::string_view name) {
  static const std::set<std::string_view> kKeywords = {
      "and",      "break",  "do",   "else", "elseif", "end",  "false", "for",
      "function", "goto",   "if",   "in",   "local",  "nil",  "not",   "or",
      "repeat",   "return", "then", "true", "until",  "while"};
  // "self" is a method's object in the stubs (function T:Name(...)).
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || kKeywords.count(name) ||
      name == "self")
    return false;
  // The cast to unsigned char is needed because isalnum is undefined for negative values, which
  // non-ASCII bytes have where char is signed.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// The parameters Lua code writes: a method's object is not among them.
size_t LuaParameterCount(const Overload& form) {
  // param_names includes the object, so a method with three entries has two parameters in Lua.
  const size_t self = form.member != nullptr && form.member->has_self ? 1 : 0;
  return form.param_names.size() - self;
}

std::string FormName(const Overload& form) {
  return form.member != nullptr ? QualifiedName(form.member->owner, form.member->name) : "?";
}

}  // namespace

// Gives every listed form the same labels. Fewer names than parameters are accepted, more are not,
// and the count leaves out a method's object.
void NameParameters(const std::vector<Overload*>& forms,
                    const std::vector<std::string_view>& names) {
  if (forms.empty()) throw std::logic_error("Named() follows the declaration of a form");
  for (Overload* form : forms) {
    if (names.size() > LuaParameterCount(*form)) {
      throw std::logic_error(FormName(*form) + ": " + std::to_string(names.size()) + " names for " +
                             std::to_string(LuaParameterCount(*form)) + " parameters");
    }
    for (std::string_view name : names) {
      if (!IsParameterName(name))
        throw std::logic_error(FormName(*form) + ": '" + std::string(name) + "' is no Lua name");
    }
    form->labels.assign(names.begin(), names.end());
  }
}

// The position counts from 1 as Lua code writes the arguments, without the object: a method whose
// param_names has three entries accepts 1 and 2. A form without a result_name is refused.
void SetResultInstanceOf(const std::vector<Overload*>& forms, int position) {
  if (forms.empty())
    throw std::logic_error("ReturnsInstanceOf() follows the declaration of a form");
  for (Overload* form : forms) {
    if (position < 1 || static_cast<size_t>(position) > LuaParameterCount(*form) ||
        form->result_name == nullptr) {
      throw std::logic_error(FormName(*form) + ": no parameter " + std::to_string(position) +
                             " whose type the result could be");
    }
    form->result_instance_of = position;
  }
}

Member& ConstructorsOf(TypeInfo& info) {
  if (!info.constructors) {
    info.constructors = std::make_unique<Member>();
    info.constructors->name = "constructor";
    info.constructors->owner = &info;
    // For T(5, 6) the stack holds three values, and Dispatch computes 3 - 2 + 1 = 2 arguments.
    // MemberTitle also recognises a constructor by this value, so no other member may use it.
    info.constructors->base = 2;  // after the type table, under __call
  }
  return *info.constructors;
}

// A second property of the same name takes the place of the first in the list and destroys it, so
// pointers to the old one must not be kept.
void AddProperty(std::vector<std::unique_ptr<Property>>& list, const TypeInfo& owner,
                 std::string_view name, std::unique_ptr<Property> property) {
  property->name = std::string(name);
  property->owner = &owner;
  for (auto& p : list) {
    if (p->name == name) {
      p = std::move(property);
      return;
    }
  }
  list.push_back(std::move(property));
}

void AddOperatorForm(TypeInfo& info, LuaOperator op, std::unique_ptr<Overload> form) {
  struct OperatorShape {
    const char* event;
    const char* symbol;
    int operands;
  };
  // Indexed by the value of LuaOperator, so the rows must stay in the order of that enum.
  static constexpr OperatorShape kShapes[] = {
      {"__add", "+", 2}, {"__sub", "-", 2},       {"__mul", "*", 2},
      {"__div", "/", 2}, {"__unm", "unary -", 1}, {"__eq", "==", 2},
      {"__lt", "<", 2},  {"__le", "<=", 2},       {"__tostring", "tostring", 1},
      {"__len", "#", 1}, {"__concat", "..", 2},
  };
  const auto index = static_cast<size_t>(op);
  if (index >= std::size(kShapes)) throw std::logic_error("not a Lua operator");
  const OperatorShape& shape = kShapes[index];
  // CallOperator cuts or pads the stack to the member's operand count before dispatch, so each
  // form must take exactly that many. Lua passes a unary operand twice; the count of 1 drops the
  // copy.
  if (form->arity != shape.operands) {
    throw std::logic_error("operator '" + std::string(shape.symbol) + "' of '" +
                           info.DisplayName() + "' takes " + std::to_string(shape.operands) +
                           (shape.operands == 1 ? " operand" : " operands") + ", not " +
                           std::to_string(form->arity));
  }
  // All forms of one event share a single Member, among which DispatchOperator chooses by operand
  // types.
  Member* member = nullptr;
  for (auto& m : info.operators) {
    if (m->name == shape.event) member = m.get();
  }
  if (member == nullptr) {
    auto m = std::make_unique<Member>();
    m->name = shape.event;
    m->owner = &info;
    m->operands = shape.operands;
    m->symbol = shape.symbol;
    member = m.get();
    info.operators.push_back(std::move(m));
  }
  AddForm(*member, std::move(form));
}

void SetIndexer(TypeInfo& info, std::unique_ptr<Indexer> indexer) {
  info.indexer = std::move(indexer);
}

// Adding the same base again does nothing, and the first upcast stays.
void AddBase(TypeInfo& info, TypeInfo& base, void* (*upcast)(void*)) {
  for (const auto& link : info.bases) {
    if (link.base == &base) return;
  }
  info.bases.push_back({&base, upcast});
}

// Searches the bases depth first and converts the pointer at each step, as a base may lie at
// another address inside the object. From D through its base M to B, p becomes an M pointer and
// then a B pointer. If several paths lead to the target, the first in link order wins. Null means
// a null p or no path; `from` itself is not compared with `to`.
void* CastToSlow(const TypeInfo* from, void* p, const TypeInfo* to) {
  if (p == nullptr) return nullptr;
  for (const auto& link : from->bases) {
    void* q = link.upcast(p);
    if (link.base == to) return q;
    if (void* r = CastToSlow(link.base, q, to)) return r;
  }
  return nullptr;
}

}  // namespace scripting::detail
