// Host values in Lua: boxes, their metatables, the type tables under CS and
// the release queue fed by the collector.

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/detail/runtime.h"
#include "scripting/detail/stack_check.h"
#include "scripting/lua_error.h"

namespace scripting::detail {
namespace {

// ---- Metamethods of boxes -------------------------------------------------
//
// Each has the TypeInfo of its metatable as upvalue 1 and checks that its
// self is a box of exactly that type before it reads more than the box
// header: Lua code can reach a metamethod (debug.getmetatable) and call it
// with any value. __index, __newindex and __len reach a box only through a
// property or the indexer, which check their self the same way.

const TypeInfo* MetatableType(lua_State* L) {
  return static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
}

}  // namespace

// A plain Lua error: nothing here owns a C++ object.
void RaiseBadSelf(lua_State* L, int idx, const TypeInfo* type, const char* event) {
  const std::string& name = type->DisplayName();
  const Box* b = ToAnyBox(L, idx);
  luaL_error(L, "bad self for '%s' of '%s' (%s expected, got %s%s)", event, name.c_str(),
             name.c_str(), b != nullptr && b->magic == kReleasedBoxMagic ? "released " : "",
             b != nullptr ? b->type->DisplayName().c_str() : luaL_typename(L, idx));
  std::abort();  // luaL_error does not return
}

namespace {

// Collector hooks: they only queue; Tick releases.

int ObjectGc(lua_State* L) {
  const TypeInfo* type = MetatableType(L);
  Box* b = OwnBox(L, 1, type);
  if (b == nullptr || type->kind != TypeKind::Object) RaiseBadSelf(L, 1, type, "__gc");
  if (b->magic == kReleasedBoxMagic) return 0;  // released by an earlier call
  auto* box = static_cast<ObjectBox*>(b);
  try {
    CoreOf(L)->pending_releases.push_back(std::move(box->owner));
  } catch (...) {
    // Out of memory for the queue: release here rather than leak.
  }
  box->owner.~shared_ptr();
  box->magic = kReleasedBoxMagic;
  return 0;
}

int ValueGc(lua_State* L) {
  const TypeInfo* type = MetatableType(L);
  Box* box = OwnBox(L, 1, type);
  if (box == nullptr || type->kind != TypeKind::Value) RaiseBadSelf(L, 1, type, "__gc");
  if (box->magic == kReleasedBoxMagic) return 0;
  try {
    if (type->value_move_out != nullptr) {
      CoreOf(L)->pending_releases.push_back(type->value_move_out(box->ptr));
    }
  } catch (...) {
    // Out of memory for the queue: the copy is destroyed here instead.
  }
  if (type->value_destroy != nullptr) type->value_destroy(box->ptr);
  box->magic = kReleasedBoxMagic;
  return 0;
}

}  // namespace

// Comparison and text.

// Lua passes the operands in their order, whichever one's metatable gave
// __eq, so either may be the box of this type.
int BoxEq(lua_State* L) {
  const TypeInfo* type = MetatableType(L);
  if (OwnBox(L, 1, type) == nullptr && OwnBox(L, 2, type) == nullptr) {
    RaiseBadSelf(L, 1, type, "__eq");
  }
  Box* a = ToBox(L, 1);
  Box* b = ToBox(L, 2);
  bool equal = false;
  if (a != nullptr && b != nullptr) {
    if (a->type->kind == TypeKind::Enum && b->type->kind == TypeKind::Enum) {
      equal =
          a->type == b->type && static_cast<EnumBox*>(a)->value == static_cast<EnumBox*>(b)->value;
    } else if (a->type->kind == TypeKind::Value && a->type == b->type && a->type->value_equal) {
      // A record's operator== is host code: it runs inside the guard.
      return RaiseIfFailed(L, Guarded(L, [L, a, b] {
                             lua_pushboolean(L, a->type->value_equal(a->ptr, b->ptr) ? 1 : 0);
                             return 1;
                           }));
    } else {
      equal = a->identity == b->identity;
    }
  }
  lua_pushboolean(L, equal ? 1 : 0);
  return 1;
}

namespace {

int BoxToString(lua_State* L) {
  const TypeInfo* t = MetatableType(L);
  Box* b = OwnBox(L, 1, t);
  if (b == nullptr) RaiseBadSelf(L, 1, t, "__tostring");
  if (b->magic == kReleasedBoxMagic) {
    lua_pushliteral(L, "(released host value)");
    return 1;
  }
  if (t->kind == TypeKind::Enum) {
    const int64_t v = static_cast<EnumBox*>(b)->value;
    for (const auto& [name, value] : t->enum_members) {
      if (value == v) {
        lua_pushlstring(L, name.data(), name.size());
        return 1;
      }
    }
    lua_pushfstring(L, "%s(%I)", t->DisplayName().c_str(), static_cast<lua_Integer>(v));
  } else if (t->kind == TypeKind::Value) {
    lua_pushstring(L, t->DisplayName().c_str());
  } else {
    lua_pushfstring(L, "%s: %p", t->DisplayName().c_str(), b->identity);
  }
  return 1;
}

int TypeToString(lua_State* L) {
  const auto* t = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  lua_pushfstring(L, "host type %s", t->DisplayName().c_str());
  return 1;
}

// ---- Member access on objects and values --------------------------------

// Host code behind a property or the indexer, inside the guard.
int GetProperty(lua_State* L, const Property* p) {
  return RaiseIfFailed(L, Guarded(L, [L, p] { return p->get(L, p); }));
}

int UseIndexer(lua_State* L, const Indexer* indexer, Indexer::Fn Indexer::*use) {
  return RaiseIfFailed(L, Guarded(L, [=] { return (indexer->*use)(L, indexer); }));
}

// __index with properties: upvalue 1 maps names to methods (functions) or
// properties (light userdata); upvalue 2 is the Indexer or null.
int ObjectIndex(lua_State* L) {
  if (lua_type(L, 2) == LUA_TSTRING) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
      const auto* p = static_cast<const Property*>(lua_touserdata(L, -1));
      lua_pop(L, 1);
      return GetProperty(L, p);
    }
    return 1;  // a method, or nil for unknown names
  }
  if (const auto* indexer = static_cast<const Indexer*>(lua_touserdata(L, lua_upvalueindex(2)))) {
    return UseIndexer(L, indexer, &Indexer::get);
  }
  lua_pushnil(L);
  return 1;
}

// Writes the string key at stack index 2 through the property it names in the
// map at `properties`; `owner` starts the error texts ("'T'", "host type 'T'").
int SetNamedProperty(lua_State* L, int properties, const TypeInfo* type, const char* owner) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, properties) == LUA_TLIGHTUSERDATA) {
    const auto* p = static_cast<const Property*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (p->set == nullptr) {
      return luaL_error(L, "'%s.%s' is read-only", type->DisplayName().c_str(), p->name.c_str());
    }
    return RaiseIfFailed(L, Guarded(L, [L, p] { return p->set(L, p); }));
  }
  return luaL_error(L, "%s'%s' has no writable member '%s'", owner, type->DisplayName().c_str(),
                    lua_tostring(L, 2));
}

// __newindex: upvalue 1 maps names to properties; upvalue 2 is the Indexer
// or null; upvalue 3 the TypeInfo.
int ObjectNewIndex(lua_State* L) {
  const auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(3)));
  if (lua_type(L, 2) == LUA_TSTRING) return SetNamedProperty(L, lua_upvalueindex(1), type, "");
  if (const auto* indexer = static_cast<const Indexer*>(lua_touserdata(L, lua_upvalueindex(2)))) {
    return UseIndexer(L, indexer, &Indexer::set);
  }
  return luaL_error(L, "'%s' has no member %s", type->DisplayName().c_str(), luaL_typename(L, 2));
}

int ObjectLen(lua_State* L) {
  return UseIndexer(L, static_cast<const Indexer*>(lua_touserdata(L, lua_upvalueindex(1))),
                    &Indexer::count);
}

// Class-wide members: upvalue 1 maps names to static properties (the
// methods are in the type table itself); __newindex has the TypeInfo as
// upvalue 2.
int StaticIndex(lua_State* L) {
  if (lua_type(L, 2) == LUA_TSTRING) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
      const auto* p = static_cast<const Property*>(lua_touserdata(L, -1));
      lua_pop(L, 1);
      return GetProperty(L, p);
    }
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

int StaticNewIndex(lua_State* L) {
  const auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
  if (lua_type(L, 2) == LUA_TSTRING) {
    return SetNamedProperty(L, lua_upvalueindex(1), type, "host type ");
  }
  return luaL_error(L, "host type '%s' has no member %s", type->DisplayName().c_str(),
                    luaL_typename(L, 2));
}

int EnumNewIndex(lua_State* L) {
  const auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  return luaL_error(L, "the members of enumeration '%s' are read-only",
                    type->DisplayName().c_str());
}

int NoConstructor(lua_State* L) {
  const auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  return luaL_error(L, "host type '%s' has no constructor", type->DisplayName().c_str());
}

// One form: its own trampoline; several: the dispatcher that picks one.
void PushMemberClosure(lua_State* L, const Member* m) {
  if (m->forms.size() == 1) {
    lua_pushlightuserdata(L, m->forms.front().get());
    lua_pushcclosure(L, m->forms.front()->direct, 1);
    return;
  }
  lua_pushlightuserdata(L, const_cast<Member*>(m));
  lua_pushcclosure(L, &CallMember, 1);
}

// Fills `index` (methods and properties) and `setters` from the type and its
// bases; the most-derived declaration of a name wins. Each step pushes one
// value and stores or pops it: the stack ends as it began.
bool CollectInstanceMembers(lua_State* L, const TypeInfo* t, int index, int setters,
                            const Indexer** indexer) {
  const StackCheck check(L, 0);
  bool has_properties = false;
  for (const auto& m : t->methods) {
    if (lua_getfield(L, index, m->name.c_str()) == LUA_TNIL) {
      lua_pop(L, 1);
      PushMemberClosure(L, m.get());
      lua_setfield(L, index, m->name.c_str());
    } else {
      lua_pop(L, 1);
    }
  }
  for (const auto& p : t->properties) {
    has_properties = true;
    if (lua_getfield(L, index, p->name.c_str()) == LUA_TNIL) {
      lua_pop(L, 1);
      lua_pushlightuserdata(L, p.get());
      lua_setfield(L, index, p->name.c_str());
      lua_pushlightuserdata(L, p.get());
      lua_setfield(L, setters, p->name.c_str());
    } else {
      lua_pop(L, 1);
    }
  }
  if (*indexer == nullptr && t->indexer) *indexer = t->indexer.get();
  for (const auto& link : t->bases) {
    has_properties |= CollectInstanceMembers(L, link.base, index, setters, indexer);
  }
  return has_properties;
}

// Fills the type table (methods) and `props` (properties) from the type and
// its bases; the stack ends as it began.
void CollectStaticMembers(lua_State* L, const TypeInfo* t, int table, int props) {
  const StackCheck check(L, 0);
  for (const auto& m : t->statics) {
    if (lua_getfield(L, table, m->name.c_str()) == LUA_TNIL) {
      lua_pop(L, 1);
      PushMemberClosure(L, m.get());
      lua_setfield(L, table, m->name.c_str());
    } else {
      lua_pop(L, 1);
    }
  }
  for (const auto& p : t->static_properties) {
    if (lua_getfield(L, props, p->name.c_str()) == LUA_TNIL) {
      lua_pop(L, 1);
      lua_pushlightuserdata(L, p.get());
      lua_setfield(L, props, p->name.c_str());
    } else {
      lua_pop(L, 1);
    }
  }
  for (const auto& link : t->bases) CollectStaticMembers(L, link.base, table, props);
}

// Sets the operator metamethods of `from` and its bases in the metatable at
// `mt` of boxes of `t`, replacing the defaults (__eq, __tostring, __len); the
// most-derived declaration of an operator wins.
void SetOperators(lua_State* L, const TypeInfo* t, const TypeInfo* from, int mt,
                  std::vector<const char*>* done = nullptr) {
  const StackCheck check(L, 0);
  std::vector<const char*> events;
  if (done == nullptr) done = &events;
  for (const auto& op : from->operators) {
    bool seen = false;
    for (const char* e : *done) seen |= op->name == e;
    if (seen || op->forms.empty()) continue;
    done->push_back(op->name.c_str());
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(t));
    lua_pushlightuserdata(L, op.get());
    lua_pushcclosure(L, &CallOperator, 2);
    lua_setfield(L, mt, op->name.c_str());
  }
  for (const auto& link : from->bases) SetOperators(L, t, link.base, mt, done);
}

// Pushes fn with the TypeInfo as its upvalue.
void PushTypeClosure(lua_State* L, lua_CFunction fn, const TypeInfo* t) {
  lua_pushlightuserdata(L, const_cast<TypeInfo*>(t));
  lua_pushcclosure(L, fn, 1);
}

// Leaves the metatable of boxes of `t` on the stack.
void BuildMetatable(lua_State* L, const TypeInfo* t) {
  const StackCheck check(L, 1);
  lua_createtable(L, 0, 8);
  const int mt = lua_gettop(L);  // [mt]
  lua_pushstring(L, t->DisplayName().c_str());
  lua_setfield(L, mt, "__name");
  lua_pushboolean(L, 0);  // getmetatable gives false, setmetatable refuses
  lua_setfield(L, mt, "__metatable");
  PushTypeClosure(L, &BoxEq, t);
  lua_setfield(L, mt, "__eq");
  PushTypeClosure(L, &BoxToString, t);
  lua_setfield(L, mt, "__tostring");
  if (t->kind == TypeKind::Enum) return;

  lua_newtable(L);
  const int index = lua_gettop(L);  // [mt, index]
  lua_newtable(L);
  const int setters = lua_gettop(L);  // [mt, index, setters]
  const Indexer* indexer = nullptr;
  const bool has_properties = CollectInstanceMembers(L, t, index, setters, &indexer);
  if (has_properties || indexer != nullptr) {
    lua_pushvalue(L, index);
    lua_pushlightuserdata(L, const_cast<Indexer*>(indexer));
    lua_pushcclosure(L, &ObjectIndex, 2);
  } else {
    lua_pushvalue(L, index);  // methods only: the VM looks them up itself
  }
  lua_setfield(L, mt, "__index");
  lua_pushvalue(L, setters);
  lua_pushlightuserdata(L, const_cast<Indexer*>(indexer));
  lua_pushlightuserdata(L, const_cast<TypeInfo*>(t));
  lua_pushcclosure(L, &ObjectNewIndex, 3);
  lua_setfield(L, mt, "__newindex");
  if (indexer != nullptr) {
    lua_pushlightuserdata(L, const_cast<Indexer*>(indexer));
    lua_pushcclosure(L, &ObjectLen, 1);
    lua_setfield(L, mt, "__len");
  }
  lua_settop(L, mt);  // [mt]: the closures hold index and setters
  SetOperators(L, t, t, mt);

  if (t->kind == TypeKind::Object) {
    PushTypeClosure(L, &ObjectGc, t);
    lua_setfield(L, mt, "__gc");
  } else if (t->kind == TypeKind::Value && t->value_destroy != nullptr) {
    PushTypeClosure(L, &ValueGc, t);
    lua_setfield(L, mt, "__gc");
  }
}

// Leaves the table reached through CS on the stack: the class-wide methods
// in the table itself, properties, enumeration members and the constructor
// behind its metatable.
void BuildTypeTable(lua_State* L, const TypeInfo* t) {
  const StackCheck check(L, 1);
  lua_newtable(L);
  const int table = lua_gettop(L);  // [table]
  lua_createtable(L, 0, 6);
  const int mt = lua_gettop(L);  // [table, mt]
  lua_pushstring(L, t->DisplayName().c_str());
  lua_setfield(L, mt, "__name");
  lua_pushboolean(L, 0);
  lua_setfield(L, mt, "__metatable");
  PushTypeClosure(L, &TypeToString, t);
  lua_setfield(L, mt, "__tostring");

  if (t->kind == TypeKind::Enum) {
    lua_newtable(L);
    const int members = lua_gettop(L);  // [table, mt, members]
    for (const auto& [name, value] : t->enum_members) {
      PushEnum(L, t, value);
      lua_setfield(L, members, name.c_str());
    }
    lua_setfield(L, mt, "__index");  // [table, mt]
    PushTypeClosure(L, &EnumNewIndex, t);
    lua_setfield(L, mt, "__newindex");
  } else {
    lua_newtable(L);
    const int props = lua_gettop(L);  // [table, mt, props]
    CollectStaticMembers(L, t, table, props);
    lua_pushvalue(L, props);
    lua_pushcclosure(L, &StaticIndex, 1);
    lua_setfield(L, mt, "__index");
    lua_pushvalue(L, props);
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(t));
    lua_pushcclosure(L, &StaticNewIndex, 2);
    lua_setfield(L, mt, "__newindex");
    lua_settop(L, mt);  // [table, mt]
    if (t->constructors && !t->constructors->forms.empty()) {
      PushMemberClosure(L, t->constructors.get());
    } else {
      PushTypeClosure(L, &NoConstructor, t);
    }
    lua_setfield(L, mt, "__call");
  }
  lua_setmetatable(L, table);  // [table]
}

Core::TypeSlot& SlotOf(Core* core, const TypeInfo* t) {
  if (core->types.size() <= static_cast<size_t>(t->id)) core->types.resize(t->id + 1);
  return core->types[t->id];
}

// Host memory is reported to the collector in steps of this size.
constexpr size_t kHostBytesPerStep = 64 * 1024;

// Lua's collector paces itself by the memory Lua allocates; a box is a few
// dozen bytes while the host object behind it (a list of records, say) may
// hold kilobytes. Unreported, dead boxes pile up between collections, keeping
// their host memory, and the collection that finally finds them pauses for a
// long time. Reported as if Lua had allocated it, host memory advances the
// collector as Lua's own garbage does.
void ReportHostMemory(lua_State* L, Core* core) {
  const size_t kb = core->unreported_host_bytes / 1024;
  core->unreported_host_bytes %= 1024;
  // Not while Lua code has stopped the collector (or from inside a finaliser,
  // where lua_gc answers -1).
  if (lua_gc(L, LUA_GCISRUNNING) != 1) return;
  lua_gc(L, LUA_GCSTEP, static_cast<int>(kb < INT_MAX ? kb : INT_MAX));
}

// The type among t and its bases (depth first) that declared DestroyedWhen.
const TypeInfo* DestroyedRootOf(const TypeInfo* t) {
  if (t->destroyed != nullptr) return t;
  for (const auto& link : t->bases)
    if (const TypeInfo* root = DestroyedRootOf(link.base)) return root;
  return nullptr;
}

}  // namespace

void RefuseDestroyedSlow(const Box* b, const TypeInfo* to) {
  // The declaring type's own bases serve a destroyed object too.
  const TypeInfo* root = b->type->destroyed_root;
  if (CastToSlow(root, const_cast<void*>(static_cast<const ObjectBox*>(b)->as_destroyed_root),
                 to) != nullptr)
    return;
  throw std::runtime_error("this " + b->type->DisplayName() + " was destroyed");
}

void EnsureType(lua_State* L, Core* core, const TypeInfo* t) {
  if (SlotOf(core, t).metatable != LUA_NOREF) return;
  if (t->kind == TypeKind::Unregistered) ThrowNotRegistered(*t);
  // Registration is over by now: every base has declared what it declares.
  t->destroyed_root = t->kind == TypeKind::Object ? DestroyedRootOf(t) : nullptr;
  Zone zone(core);
  // Building uses a few slots per base level; callers may be near their limit.
  if (!lua_checkstack(L, 30)) throw ScriptError("Lua stack overflow building a host type");
  const StackCheck check(L, 0);  // each part goes to the registry as it is built
  if (t->kind != TypeKind::Static) {
    BuildMetatable(L, t);
    SlotOf(core, t).metatable = luaL_ref(L, LUA_REGISTRYINDEX);
  } else {
    SlotOf(core, t).metatable = LUA_REFNIL;  // no instances
  }
  if (t->kind == TypeKind::Enum) {
    lua_newtable(L);
    SlotOf(core, t).enum_cache = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  BuildTypeTable(L, t);
  SlotOf(core, t).type_table = luaL_ref(L, LUA_REGISTRYINDEX);
}

void PushMetatable(lua_State* L, Core* core, const TypeInfo* t) {
  const size_t id = static_cast<size_t>(t->id);
  if (id >= core->types.size() || core->types[id].metatable == LUA_NOREF) EnsureType(L, core, t);
  lua_rawgeti(L, LUA_REGISTRYINDEX, core->types[id].metatable);
}

void PushTypeTable(lua_State* L, Core* core, const TypeInfo* t) {
  EnsureType(L, core, t);
  lua_rawgeti(L, LUA_REGISTRYINDEX, core->types[t->id].type_table);
}

void PushObject(lua_State* L, const TypeInfo* type, void* ptr, const void* identity,
                std::shared_ptr<void> owner) {
  Core* core = CoreOf(L);
  if (type->kind != TypeKind::Object) ThrowNotRegistered(*type);
  const StackCheck check(L, 1);
  lua_rawgeti(L, LUA_REGISTRYINDEX, core->identity_cache);  // [cache]
  if (lua_rawgetp(L, -1, identity) == LUA_TUSERDATA) {      // [cache, cached]
    Box* cached = ToBox(L, -1);
    if (cached != nullptr && CastTo(cached->type, cached->ptr, type) != nullptr) {
      lua_remove(L, -2);  // [cached]
      return;
    }
  }
  lua_pop(L, 1);                                              // [cache]
  void* memory = lua_newuserdatauv(L, sizeof(ObjectBox), 0);  // [cache, box]
  auto* box = new (memory) ObjectBox{};
  box->magic = kBoxMagic;
  box->type = type;
  box->ptr = ptr;
  box->identity = identity;
  box->owner = std::move(owner);
  PushMetatable(L, core, type);
  if (type->destroyed_root != nullptr)
    box->as_destroyed_root = CastTo(type, ptr, type->destroyed_root);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, -3, identity);  // cache[identity] = box
  lua_remove(L, -2);             // [box]
  if (type->host_bytes != nullptr) {
    core->unreported_host_bytes += type->host_bytes(ptr);
    if (core->unreported_host_bytes >= kHostBytesPerStep) ReportHostMemory(L, core);
  }
}

NewBox NewValue(lua_State* L, const TypeInfo* type) {
  if (type->kind != TypeKind::Value) ThrowNotRegistered(*type);
  constexpr size_t kLuaAlign = alignof(std::max_align_t) < 8 ? alignof(std::max_align_t) : 8;
  const size_t extra = type->value_align > kLuaAlign ? type->value_align : 0;
  char* memory =
      static_cast<char*>(lua_newuserdatauv(L, sizeof(Box) + type->value_size + extra, 0));
  uintptr_t storage = reinterpret_cast<uintptr_t>(memory + sizeof(Box));
  const uintptr_t align = type->value_align;
  storage = (storage + align - 1) & ~(align - 1);
  auto* box = reinterpret_cast<Box*>(memory);
  box->magic = 0;  // not a box until FinishValue
  return {box, reinterpret_cast<void*>(storage)};
}

void FinishValue(lua_State* L, const TypeInfo* type, NewBox made) {
  Box* box = made.box;
  box->magic = kBoxMagic;
  box->type = type;
  box->ptr = made.storage;
  box->identity = made.storage;
  PushMetatable(L, CoreOf(L), type);
  lua_setmetatable(L, -2);
}

void PushEnum(lua_State* L, const TypeInfo* type, int64_t value) {
  Core* core = CoreOf(L);
  if (type->kind != TypeKind::Enum) ThrowNotRegistered(*type);
  EnsureType(L, core, type);
  const StackCheck check(L, 1);
  lua_rawgeti(L, LUA_REGISTRYINDEX, core->types[type->id].enum_cache);         // [cache]
  if (lua_rawgeti(L, -1, static_cast<lua_Integer>(value)) == LUA_TUSERDATA) {  // [cache, box]
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  void* memory = lua_newuserdatauv(L, sizeof(EnumBox), 0);  // [cache, box]
  auto* box = new (memory) EnumBox{};
  box->magic = kBoxMagic;
  box->type = type;
  box->value = value;
  box->ptr = &box->value;
  box->identity = box;
  PushMetatable(L, core, type);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_rawseti(L, -3, static_cast<lua_Integer>(value));  // cache[value] = box
  lua_remove(L, -2);                                    // [box]
}

}  // namespace scripting::detail
