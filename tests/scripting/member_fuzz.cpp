/*
 * Calls the registered host types' members from Lua with fitting and wrong arguments. A Lua table,
 * __fuzz, holds the pool and the wrong values and wraps calls in pcall; the C++ side keeps these
 * tables at fixed stack slots and names their values by integers. Run fills the tables, writes
 * properties, then hands the collected members to FuzzMember, which finds fitting arguments
 * through each form's own check, spoils them in turn and calls through CallHelper. Host values
 * that calls return join the pool for later ones. An error value that is no string ends the run as
 * a LuaError.
 */
#include "tests/scripting/member_fuzz.h"

#include <lua.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "scripting/detail/runtime.h"

namespace scripting_test {
namespace {

namespace detail = scripting::detail;
using detail::Member;
using detail::Overload;
using detail::TypeInfo;

// Lua's side: the value pool, the wrong values and pcall wrappers.
constexpr const char* kHelpers = R"(
  local fuzz = {}
  __fuzz = fuzz
  function fuzz.get(o, k)
    local ok, v = pcall(function() return o[k] end)
    if ok then return v end
  end
  function fuzz.set(o, k, v) o[k] = v end
  -- A failed call must give a message; the host values a call gives join
  -- the pool (a few of each type), for the calls after it.
  function fuzz.call(f, ...)
    local results = table.pack(pcall(f, ...))
    if not results[1] then
      local e = results[2]
      if type(e) ~= "string" then
        error("an error that is a " .. type(e) .. ": " .. tostring(e), 0)
      end
      return
    end
    for i = 2, results.n do fuzz.add(results[i]) end
  end
  local fails = function() error("a callback that fails") end
  -- Values that may fit a parameter: plain ones first, so that they are the
  -- ones chosen for plain parameters.
  fuzz.pool = {false, true, 0, 1, 0.5, "", "x", {}, {1, 2}, function() end, fails}
  fuzz.wrong = table.pack(nil, false, 1, 0.5, "x", {}, fails)
  local per_type = {}
  function fuzz.add(v)
    local name = fuzz.type_of(v)
    if name == nil or (per_type[name] or 0) >= 3 then return end
    per_type[name] = (per_type[name] or 0) + 1
    fuzz.pool[#fuzz.pool + 1] = v
  end
  function fuzz.grow(samples, types)
    for i = 1, samples.n do
      local v = samples[i]
      if v ~= nil then
        if fuzz.type_of(v) then fuzz.add(v) else fuzz.pool[#fuzz.pool + 1] = v end
      end
    end
    for _, t in ipairs(types) do
      if t.make then
        local ok, v = pcall(t.table)
        if ok then fuzz.add(v) end
      end
      for _, k in ipairs(t.values) do fuzz.add(fuzz.get(t.table, k)) end
    end
    for round = 1, 2 do
      for i = 1, #fuzz.pool do
        for _, k in ipairs(fuzz.properties_of(fuzz.pool[i])) do
          fuzz.add(fuzz.get(fuzz.pool[i], k))
        end
      end
    end
    -- Wrong values of host kinds: the first object and record of the pool,
    -- an enumeration value and a type table.
    local kinds = {}
    for _, v in ipairs(fuzz.pool) do
      local kind = fuzz.kind_of(v)
      if kind and not kinds[kind] then
        kinds[kind] = true
        fuzz.wrong.n = fuzz.wrong.n + 1
        fuzz.wrong[fuzz.wrong.n] = v
      end
    end
    fuzz.wrong.n = fuzz.wrong.n + 1
    fuzz.wrong[fuzz.wrong.n] = CS
  end
)";

// Null when the value is not a host box; each caller tests for that before it reads the type.
const detail::Box* BoxAt(lua_State* L, int idx) {
  return detail::ToBox(L, idx);
}

// No result, so nil in Lua, for a value that is not a box. fuzz.add relies on this to keep plain
// results out of the pool, and counts its three values per type by this name.
int TypeOfValue(lua_State* L) {
  const detail::Box* b = BoxAt(L, 1);
  if (b == nullptr) return 0;
  lua_pushstring(L, b->type->DisplayName().c_str());
  return 1;
}

// fuzz.grow takes one value of each kind named here as a wrong value. With CS added, the seven
// plain wrong values grow to eleven at most.
int KindOfValue(lua_State* L) {
  const detail::Box* b = BoxAt(L, 1);
  if (b == nullptr) return 0;
  switch (b->type->kind) {
    case detail::TypeKind::Object:
      lua_pushliteral(L, "object");
      return 1;
    case detail::TypeKind::Value:
      lua_pushliteral(L, "record");
      return 1;
    case detail::TypeKind::Enum:
      lua_pushliteral(L, "enumeration");
      return 1;
    default:
      return 0;
  }
}

// Walks the bases as well. The set lists a name once even if a type and its base both declare it.
void CollectProperties(const TypeInfo* t, std::set<std::string>& names) {
  for (const auto& p : t->properties) names.insert(p->name);
  for (const auto& link : t->bases) CollectProperties(link.base, names);
}

// Gives an empty table, not nil, for a value that is not a box: fuzz.grow passes the result
// straight to ipairs for plain pool values too, and ipairs(nil) would raise an error.
int PropertiesOfValue(lua_State* L) {
  std::set<std::string> names;
  if (const detail::Box* b = BoxAt(L, 1)) CollectProperties(b->type, names);
  lua_createtable(L, static_cast<int>(names.size()), 0);
  lua_Integer i = 0;
  for (const std::string& name : names) {
    lua_pushstring(L, name.c_str());
    lua_rawseti(L, -2, ++i);
  }
  return 1;
}

void CollectWritable(const TypeInfo* t, std::set<std::string>& names) {
  for (const auto& p : t->properties) {
    if (p->set != nullptr) names.insert(p->name);
  }
  for (const auto& link : t->bases) CollectWritable(link.base, names);
}

// Whether the box at idx is a `type` (or derived from it).
bool IsA(lua_State* L, int idx, const TypeInfo* type) {
  const detail::Box* b = BoxAt(L, idx);
  return b != nullptr && detail::CastTo(b->type, b->ptr, type) != nullptr;
}

// One argument of a planned call: a value of the pool (from 1), one of the
// wrong values (from -1 down), or nil (0).
using Value = int;
using Values = std::vector<Value>;

// Serves a single Run. The stack slots in fuzz_, pool_ and wrong_ mean something only between
// their setting in Run and its lua_settop, and the methods that push values depend on them.
class Fuzzer {
 public:
  explicit Fuzzer(scripting::LuaEnvironment& env)
      : env_(env), L_(env.State()), core_(detail::CoreOf(L_)) {}

  MemberFuzzCounts Run(const std::string& samples, const std::function<void()>& between) {
    // The order matters: the helpers create __fuzz, Register adds to it, and both type lists must
    // be globals before the grow call, since the samples expression may read the first and grow
    // walks the second.
    env_.DoString(kHelpers, "member fuzz");
    Register("type_of", &TypeOfValue);
    Register("kind_of", &KindOfValue);
    Register("properties_of", &PropertiesOfValue);
    PushTypeNames();
    lua_setglobal(L_, "__fuzz_types");
    PushTypeList();
    lua_setglobal(L_, "__fuzz_type_list");
    env_.DoString("__fuzz.grow(" + samples + ", __fuzz_type_list) __fuzz_type_list = nil",
                  "member fuzz samples");
    // The three tables stay on the stack above this mark as absolute indexes, so later pushes do
    // not move them. With an empty stack they are slots 1, 2 and 3.
    const int top = lua_gettop(L_);
    lua_getglobal(L_, "__fuzz");
    fuzz_ = lua_gettop(L_);
    lua_getfield(L_, fuzz_, "pool");
    pool_ = lua_gettop(L_);
    lua_getfield(L_, fuzz_, "wrong");
    wrong_ = lua_gettop(L_);
    pool_size_ = static_cast<int>(lua_rawlen(L_, pool_));
    // The count comes from n and not from the table's length, because the first wrong value is nil
    // and a table with a hole has no dependable length.
    lua_getfield(L_, wrong_, "n");
    wrong_count_ = static_cast<int>(lua_tointeger(L_, -1));
    lua_pop(L_, 1);

    WriteEveryProperty();
    // Calls give objects that later calls use; the members that found no
    // fitting arguments the first time are tried once more with them.
    std::vector<Target> targets;
    for (const TypeInfo* t : detail::RegisteredTypes()) {
      if (t->kind == detail::TypeKind::Enum) continue;
      if (t->exposed && t->constructors) {
        targets.push_back({t, t->constructors.get(), Callee::Constructor});
      }
      if (t->exposed) {
        for (const auto& m : t->statics) targets.push_back({t, m.get(), Callee::Function});
      }
      // Methods are looked up on an object and need no name under CS, so they are taken for types
      // that are not exposed too.
      for (const auto& m : t->methods) targets.push_back({t, m.get(), Callee::Method});
    }
    std::vector<std::pair<Target, size_t>> again;
    for (const Target& target : targets) {
      // Counted here alone, so that the second try and the repeat after between do not count a
      // form twice.
      counts_.forms += target.member->forms.size();
      const size_t fitted = FuzzMember(target);
      if (fitted < target.member->forms.size()) {
        again.emplace_back(target, fitted);
      } else {
        counts_.fitted_forms += fitted;
      }
    }
    for (const auto& [target, first] : again) {
      const size_t fitted = FuzzMember(target);
      // A member with three forms, one fitted at first and two on the second try, adds two. The
      // larger count is taken because the second try looks for arguments afresh and may find
      // fewer.
      counts_.fitted_forms += std::max(first, fitted);
      // object_missing_ tells of the latest FuzzMember call only, so it has to be read before the
      // next one.
      if (fitted == 0 && target.callee == Callee::Method && object_missing_) {
        ++counts_.skipped_methods;
      }
    }
    if (between) {
      between();  // frames, in which objects the calls destroyed go
      const MemberFuzzCounts first = counts_;
      for (const Target& target : targets) FuzzMember(target);
      // Only the calls of the repeat are added to the result. The values are given in the order of
      // the struct's fields, so reordering those would mix up the counts.
      counts_ = {counts_.calls, first.forms, first.fitted_forms, first.skipped_methods};
    }
    // The stack slots hold the tables as firmly as the globals do; both must be cleared before the
    // collector can take the pool.
    lua_settop(L_, top);
    env_.DoString("__fuzz = nil __fuzz_types = nil", "member fuzz");  // the pool may go
    return counts_;
  }

 private:
  // Decides how the callee is reached: a constructor by calling the type table itself, a function
  // by its name in that table, a method by its name on an object, which is then also the first
  // argument.
  enum class Callee { Constructor, Function, Method };
  // Borrows its pointers from the registered types, which keep ownership and must outlive the run.
  struct Target {
    const TypeInfo* type;
    const Member* member;
    Callee callee;
  };

  // Needs kHelpers to have run: without the __fuzz table, lua_setfield would index nil outside any
  // protected call.
  void Register(const char* name, lua_CFunction f) {
    lua_getglobal(L_, "__fuzz");
    lua_pushcfunction(L_, f);
    lua_setfield(L_, -2, name);
    lua_pop(L_, 1);
  }

  void PushTypeNames() {
    lua_newtable(L_);
    lua_Integer i = 0;
    for (const TypeInfo* t : detail::RegisteredTypes()) {
      // The index rises only for names that are written, so the array has no holes for ipairs or #
      // to stop at.
      if (!t->exposed) continue;
      lua_pushstring(L_, t->full_name.c_str());
      lua_rawseti(L_, -2, ++i);
    }
  }

  // {table = <type table>, make = <has a constructor without arguments>,
  //  values = {names of class-wide values and of one enumeration member}},
  // for the types under CS and those without a name there (lists).
  void PushTypeList() {
    lua_newtable(L_);
    lua_Integer i = 0;
    for (const TypeInfo* t : detail::RegisteredTypes()) {
      lua_createtable(L_, 0, 3);
      detail::PushTypeTable(L_, core_, t);
      lua_setfield(L_, -2, "table");
      bool make = false;
      if (t->constructors) {
        // A form whose parameters are all optional counts too, such as one taking 0 to 2
        // arguments. fuzz.grow makes the call under pcall, so a constructor that fails just gives
        // no sample.
        for (const auto& f : t->constructors->forms) make = make || f->min_arity == 0;
      }
      lua_pushboolean(L_, make ? 1 : 0);
      lua_setfield(L_, -2, "make");
      lua_newtable(L_);
      lua_Integer k = 0;
      for (const auto& p : t->static_properties) {
        lua_pushstring(L_, p->name.c_str());
        lua_rawseti(L_, -2, ++k);
      }
      if (!t->enum_members.empty()) {
        lua_pushstring(L_, t->enum_members.front().first.c_str());
        lua_rawseti(L_, -2, ++k);
      }
      lua_setfield(L_, -2, "values");
      lua_rawseti(L_, -2, ++i);
    }
  }

  // For example, 3 pushes pool[3], the number 0, and -3 pushes wrong[3], the number 1. Both 0 and
  // -1 push nil, as the first wrong value is nil.
  void PushValue(Value v) {
    if (v > 0) {
      lua_rawgeti(L_, pool_, v);
    } else if (v < 0) {
      lua_rawgeti(L_, wrong_, -v);
    } else {
      lua_pushnil(L_);
    }
  }

  // Calls the helper fuzz[helper] with the values on top of the stack.
  void CallHelper(const char* helper, int nargs) {
    lua_getfield(L_, fuzz_, helper);
    // Moves the helper below its arguments, where a call expects the function: with four arguments
    // it goes from the top to index -5.
    lua_insert(L_, -nargs - 1);
    ++counts_.calls;
    // Errors of the member itself end in the pcall of fuzz.call. What fails here is the helper,
    // above all when it finds an error value that is not a string.
    if (detail::ProtectedCall(core_, L_, nargs, 0, 0) != LUA_OK) {
      // Copied before the pop, after which Lua may free the string.
      std::string message = lua_tostring(L_, -1) != nullptr ? lua_tostring(L_, -1) : "?";
      lua_pop(L_, 1);
      throw scripting::LuaError(message + " (in a call of " + what_ + ")", "");
    }
  }

  // obj[name] = each wrong value, then obj[name] read back, on the pool's objects.
  void WriteEveryProperty() {
    // The values read back may join the pool, but pool_size_ stays as it was, so the loop covers
    // only the objects present at its start.
    for (int i = 1; i <= pool_size_; ++i) {
      lua_rawgeti(L_, pool_, i);
      const detail::Box* b = BoxAt(L_, -1);
      // The box outlives the pop because the pool still refers to it.
      lua_pop(L_, 1);
      if (b == nullptr) continue;
      std::set<std::string> names;
      CollectWritable(b->type, names);
      for (const std::string& name : names) {
        what_ = b->type->DisplayName() + "." + name + " (written)";
        for (int w = 1; w <= wrong_count_; ++w) {
          lua_getfield(L_, fuzz_, "set");
          lua_rawgeti(L_, pool_, i);
          lua_pushstring(L_, name.c_str());
          PushValue(-w);
          // Four values: fuzz.set, the object, the name and the wrong value. The write thus runs
          // inside the pcall of fuzz.call.
          CallHelper("call", 4);
          lua_getfield(L_, fuzz_, "get");
          lua_rawgeti(L_, pool_, i);
          lua_pushstring(L_, name.c_str());
          CallHelper("call", 3);
        }
      }
    }
  }

  // The first position (from 1) at which `values` do not fit `form`; 0 when
  // they all do.
  int Misfit(const Overload& form, const Values& values) {
    // Only the form's check runs, not the member. Cutting the stack back to base - 1 removes the
    // values and whatever the check may have left above them.
    const int base = lua_gettop(L_) + 1;
    for (Value v : values) PushValue(v);
    const int bad = form.check(L_, base, &form);
    lua_settop(L_, base - 1);
    return bad;
  }

  // Values from the pool that fit every parameter of `form`, found one
  // position after the other.
  std::optional<Values> Fit(const Overload& form) {
    // Starts with nil everywhere, so a parameter that takes nil keeps it. If position 1 misfits,
    // pool values are tried there until the check names another position or 0; say value 12 moves
    // the misfit to 2 and value 3 then gives 0, the result is {12, 3}. This costs at most one pass
    // over the pool for each misfit, not one for each combination. A form without parameters gives
    // an empty list, which still counts as fitted.
    Values values(static_cast<size_t>(form.arity), 0);
    for (int bad = Misfit(form, values); bad != 0;) {
      const size_t at = static_cast<size_t>(bad - 1);
      int next = bad;
      for (Value v = 1; v <= pool_size_ && next == bad; ++v) {
        values[at] = v;
        next = Misfit(form, values);
      }
      if (next == bad) return std::nullopt;
      bad = next;
    }
    return values;
  }

  // A pool value that is a `type`, or 0.
  Value AnyOf(const TypeInfo* type) {
    for (Value v = 1; v <= pool_size_; ++v) {
      lua_rawgeti(L_, pool_, v);
      const bool is = IsA(L_, -1, type);
      lua_pop(L_, 1);
      if (is) return v;
    }
    return 0;
  }

  // Pushes the member's Lua function; false when there is none to reach.
  bool PushCallee(const TypeInfo& t, const Member& m, Callee callee, Value object) {
    if (callee == Callee::Constructor) {
      detail::PushTypeTable(L_, core_, &t);
      return true;
    }
    lua_getfield(L_, fuzz_, "get");
    if (callee == Callee::Function) {
      detail::PushTypeTable(L_, core_, &t);
    } else {
      PushValue(object);
    }
    lua_pushstring(L_, m.name.c_str());
    // The lookup can run host code, so it is protected. A failure leaves a message and a missing
    // member leaves nil; either way one value is on the stack, and the pop balances it.
    if (detail::ProtectedCall(core_, L_, 2, 1, 0) != LUA_OK || lua_isnil(L_, -1)) {
      lua_pop(L_, 1);
      return false;
    }
    return true;
  }

  // callee(values...) through fuzz.call.
  void Call(const TypeInfo& t, const Member& m, Callee callee, Value object, const Values& values) {
    // For a method, object serves only to look the function up; the self it receives is the first
    // of values. That is how a wrong self reaches the function of a good object. When the lookup
    // finds nothing, no call is made or counted.
    if (!PushCallee(t, m, callee, object)) return;
    for (Value v : values) PushValue(v);
    CallHelper("call", static_cast<int>(values.size()) + 1);
  }

  // Makes the calls of one member; returns how many of its forms were given
  // fitting arguments.
  size_t FuzzMember(const Target& target) {
    const TypeInfo& t = *target.type;
    const Member& m = *target.member;
    const Callee callee = target.callee;
    what_ = callee == Callee::Constructor ? "the constructor of " + t.DisplayName()
                                          : t.DisplayName() + "." + m.name;
    const bool method = callee == Callee::Method;
    pool_size_ = static_cast<int>(lua_rawlen(L_, pool_));  // calls add to it
    std::vector<std::optional<Values>> fitted;
    size_t fitted_count = 0;
    int most = 0;
    for (const auto& form : m.forms) {
      fitted.push_back(Fit(*form));
      if (fitted.back()) ++fitted_count;
      // A method's arity includes the object, which with_object adds separately: an arity of 3
      // leaves two arguments to fill.
      most = std::max(most, form->arity - (method ? 1 : 0));
    }
    object_missing_ = false;
    // The object the wrong values are given to.
    Value object = 0;
    if (method) {
      for (const auto& values : fitted) {
        // Takes the object from the first form that fitted with a real one; a 0 there is nil and
        // is passed over. AnyOf then covers methods whose object exists but whose other arguments
        // found no match.
        if (values && object == 0) object = values->front();
      }
      if (object == 0) object = AnyOf(&t);
      if (object == 0) {
        object_missing_ = true;
        return 0;
      }
    }
    auto with_object = [&](Values values) {
      if (method) values.insert(values.begin(), object);
      return values;
    };
    // The same wrong value in every argument, for every count of arguments.
    for (int w = 1; w <= wrong_count_; ++w) {
      // The parentheses matter: Values(2, -3) is two copies of -3, while braces would make the
      // list {2, -3}. For a method on object 12 the call then gets {12, -3, -3}.
      for (int n = 1; n <= most; ++n) Call(t, m, callee, object, with_object(Values(n, -w)));
      if (method) Call(t, m, callee, object, {-w});  // as the object
    }
    // One wrong value among fitting ones; the fitting ones cut short.
    for (size_t f = 0; f < m.forms.size(); ++f) {
      if (!fitted[f]) continue;
      const Values& fits = *fitted[f];
      for (size_t at = 0; at < fits.size(); ++at) {
        for (int w = 1; w <= wrong_count_; ++w) {
          // A fresh copy each time, so exactly one position is replaced. For a method, position 0
          // is the object itself. Two fitting arguments and eleven wrong values make 22 calls.
          Values values = fits;
          values[at] = -w;
          Call(t, m, callee, object, values);
        }
      }
      // Leaves out optional parameters from the end: a form taking 1 to 3 arguments is called with
      // 1 and with 2, and one without optional parameters gets no call here.
      for (int n = m.forms[f]->min_arity; n < m.forms[f]->arity; ++n) {
        Call(t, m, callee, object, Values(fits.begin(), fits.begin() + n));
      }
    }
    return fitted_count;
  }

  scripting::LuaEnvironment& env_;
  // Must stay declared before core_, whose initialiser reads it.
  lua_State* L_;
  detail::Core* core_;
  int fuzz_ = 0;
  int pool_ = 0;
  int wrong_ = 0;
  // How far Fit and AnyOf search. Refreshed at the start of each FuzzMember, so what a member's
  // calls add is first tried for the next member.
  int pool_size_ = 0;
  int wrong_count_ = 0;
  // Names the member in hand for the error CallHelper throws; it has to be set before the calls.
  std::string what_;
  bool object_missing_ = false;  // the last method fuzzed had no object to be called on
  MemberFuzzCounts counts_;
};

}  // namespace

MemberFuzzCounts CallEveryMember(scripting::LuaEnvironment& env, const std::string& samples,
                                 const std::function<void()>& between) {
  // Run clears its stack slots only when it succeeds. After an exception the caller gets its stack
  // back at this height, and the exception goes on unchanged.
  const int top = lua_gettop(env.State());
  try {
    return Fuzzer(env).Run(samples, between);
  } catch (...) {
    lua_settop(env.State(), top);
    throw;
  }
}

}  // namespace scripting_test
