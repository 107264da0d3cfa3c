// Calls from Lua into bound members: picking the form, and the errors when
// no form fits.

#include <stdexcept>
#include <string>

#include "scripting/detail/runtime.h"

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

[[noreturn]] void ThrowBadArgument(lua_State* L, const Member& m, const Overload& f, int bad) {
  const int idx = m.base + bad - 1;
  const std::string expected = f.param_names[bad - 1]();
  if (m.has_self && bad == 1) {
    throw std::runtime_error("bad self for " + MemberTitle(m) + " (" + expected +
                             " expected, got " + DescribeValue(L, idx) +
                             "); call methods with ':'");
  }
  const int position = m.has_self ? bad - 1 : bad;
  throw std::runtime_error("bad argument #" + std::to_string(position) + " to " + MemberTitle(m) +
                           " (" + expected + " expected, got " + DescribeValue(L, idx) + ")");
}

[[noreturn]] void ThrowNoFit(lua_State* L, const Member& m, int given) {
  const int self = m.has_self ? 1 : 0;
  std::string message = "no form of " + MemberTitle(m) + " takes " +
                        GivenSignature(L, m.base + self, m.base + given - 1);
  if (m.has_self && (given == 0 || lua_type(L, m.base) != LUA_TUSERDATA)) {
    message += " on " + DescribeValue(L, m.base) + " (call methods with ':')";
  }
  message += "; its forms are";
  for (size_t i = 0; i < m.forms.size(); ++i) {
    message += (i == 0 ? " " : ", ") + FormSignature(*m.forms[i], m.has_self);
  }
  throw std::runtime_error(message);
}

int Dispatch(lua_State* L, const void* data) {
  const auto* m = static_cast<const Member*>(data);
  const int base = m->base;
  const int given = lua_gettop(L) - base + 1;
  if (m->forms.size() == 1) {
    // One form: convert and call in one pass; a misfit is found before the
    // host is called.
    const Overload* f = m->forms.front().get();
    if (f->arity != given) ThrowNoFit(L, *m, given);
    try {
      return f->call(L, base, f);
    } catch (const BadArgument& bad) {
      ThrowBadArgument(L, *m, *f, bad.position);
    }
  }
  for (const auto& f : m->forms) {
    if (f->arity == given && f->check(L, base, f.get()) == 0) return f->call(L, base, f.get());
  }
  ThrowNoFit(L, *m, given);
}

// Pushes "where: message" for the failed call (running in the zone).
void PushError(lua_State* L, const char* message) {
  lua_settop(L, 0);
  luaL_where(L, 1);
  lua_pushstring(L, message);
  lua_concat(L, 2);
}

}  // namespace

int ReportCurrentException(lua_State* L, const Overload* form) noexcept {
  try {
    try {
      throw;
    } catch (const BadArgument& bad) {
      ThrowBadArgument(L, *form->member, *form, bad.position);
    }
  } catch (const std::exception& e) {
    PushError(L, e.what());
  } catch (...) {
    PushError(L, "unknown host error");
  }
  return -1;
}

int ReportNoFit(lua_State* L, const Overload* form) noexcept {
  try {
    ThrowNoFit(L, *form->member, lua_gettop(L) - form->member->base + 1);
  } catch (const std::exception& e) {
    PushError(L, e.what());
  } catch (...) {
    PushError(L, "unknown host error");
  }
  return -1;
}

int CallMember(lua_State* L) {
  return RaiseIfFailed(L, RunGuarded(L, &Dispatch, lua_touserdata(L, lua_upvalueindex(1))));
}

}  // namespace scripting::detail
