// Calls from Lua into bound members and operators: picking the form, and the
// errors when no form fits.

#include <stdexcept>
#include <string>

#include "scripting/detail/ref_handle.h"
#include "scripting/detail/runtime.h"
#include "scripting/lua_error.h"

namespace scripting::detail {
namespace {

std::string MemberTitle(const Member& m) {
  if (m.base == 2) return "constructor of '" + m.owner->DisplayName() + "'";
  return "'" + QualifiedName(m.owner, m.name) + "'";
}

std::string FormSignature(const Overload& f, bool skip_self) {
  std::string out = "(";
  for (size_t i = skip_self ? 1 : 0; i < f.param_names.size(); ++i) {
    if (out.size() > 1) out += ", ";
    out += f.param_names[i]();
  }
  return out + ")";
}

std::string GivenSignature(lua_State* L, int first, int last) {
  std::string out = "(";
  for (int i = first; i <= last; ++i) {
    if (i > first) out += ", ";
    out += DescribeValue(L, i);
  }
  return out + ")";
}

// The first form whose arity allows the call (left-out trailing arguments
// read as nil) and whose parameters fit.
int Dispatch(lua_State* L, const Member* m) {
  const int given = lua_gettop(L) - m->base + 1;
  for (const auto& f : m->forms) {
    if (given > f->arity || given < f->min_arity) continue;
    lua_settop(L, m->base + given - 1);  // drops what an earlier form padded
    PadMissingArguments(L, m->base, f->arity);
    if (f->check(L, m->base, f.get()) == 0) return f->call(L, m->base, f.get());
  }
  ThrowNoFit(L, *m, given);
}

// Result of an operator body when no form fits == : the default comparison
// decides, as == never fails in Lua.
constexpr int kDefaultEquality = -2;

[[noreturn]] void ThrowNoOperatorFit(lua_State* L, const Member& m) {
  std::string message = std::string("no form of operator '") + m.symbol + "' of '" +
                        m.owner->DisplayName() + "' takes " + GivenSignature(L, 1, m.operands) +
                        "; its forms are";
  for (size_t i = 0; i < m.forms.size(); ++i) {
    message += (i == 0 ? " " : ", ") + FormSignature(*m.forms[i], false);
  }
  throw std::runtime_error(message);
}

// Operands at 1 (and 2). One form is called at once, its conversion being its
// check; of several the first that fits is called.
int DispatchOperator(lua_State* L, const Member* m) {
  if (m->forms.size() == 1) {
    const Overload* f = m->forms.front().get();
    try {
      return f->call(L, 1, f);
    } catch (const BadArgument&) {
      // no fit: reported below
    }
  } else {
    for (const auto& f : m->forms) {
      if (f->check(L, 1, f.get()) == 0) return f->call(L, 1, f.get());
    }
  }
  if (m->name == "__eq") return kDefaultEquality;
  ThrowNoOperatorFit(L, *m);
}

}  // namespace

int CallOperator(lua_State* L) {
  const auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  const auto* m = static_cast<const Member*>(lua_touserdata(L, lua_upvalueindex(2)));
  // Lua gives the operands in their order (a unary one twice), so the box of
  // this metatable's type may be either of two.
  const Box* self = OwnBox(L, 1, type);
  if (self == nullptr && (m->operands < 2 || OwnBox(L, 2, type) == nullptr)) {
    RaiseBadSelf(L, 1, type, m->name.c_str());
  }
  if (self != nullptr && self->magic == kReleasedBoxMagic && m->name == "__tostring") {
    lua_pushliteral(L, "(released host value)");
    return 1;
  }
  lua_settop(L, m->operands);  // a call from Lua code may give more or fewer
  const int results = Guarded(L, [L, m] { return DispatchOperator(L, m); });
  if (results == kDefaultEquality) return BoxEq(L);
  return RaiseIfFailed(L, results);
}

void ThrowBadArgument(lua_State* L, const Overload& form, int bad) {
  const Member& m = *form.member;
  const int idx = m.base + bad - 1;
  const std::string expected = form.param_names[bad - 1]();
  if (m.has_self && bad == 1) {
    throw std::runtime_error("bad self for " + MemberTitle(m) + " (" + expected +
                             " expected, got " + DescribeValue(L, idx) +
                             "); call methods with ':'");
  }
  const int position = m.has_self ? bad - 1 : bad;
  throw std::runtime_error("bad argument #" + std::to_string(position) + " to " + MemberTitle(m) +
                           " (" + expected + " expected, got " + DescribeValue(L, idx) + ")");
}

void ThrowNoFit(lua_State* L, const Member& m, int given) {
  const int self = m.has_self ? 1 : 0;
  std::string message = "no form of " + MemberTitle(m) + " takes " +
                        GivenSignature(L, m.base + self, m.base + given - 1);
  if (m.has_self && (given == 0 || lua_type(L, m.base) != LUA_TUSERDATA)) {
    message += " on " + (given == 0 ? std::string("no value") : DescribeValue(L, m.base)) +
               " (call methods with ':')";
  }
  message += "; its forms are";
  for (size_t i = 0; i < m.forms.size(); ++i) {
    message += (i == 0 ? " " : ", ") + FormSignature(*m.forms[i], m.has_self);
  }
  throw std::runtime_error(message);
}

void PadMissingArguments(lua_State* L, int base, int arity) {
  const int missing = base + arity - 1 - lua_gettop(L);
  if (missing <= 0) return;
  if (missing > kAssuredStackSlots && !lua_checkstack(L, missing)) {
    throw ScriptError("Lua stack overflow reading missing arguments");
  }
  lua_settop(L, base + arity - 1);
}

int CallMember(lua_State* L) {
  const auto* m = static_cast<const Member*>(lua_touserdata(L, lua_upvalueindex(1)));
  return RaiseIfFailed(L, Guarded(L, [L, m] { return Dispatch(L, m); }));
}

}  // namespace scripting::detail
