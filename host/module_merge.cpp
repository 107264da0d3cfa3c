#include "host/module_merge.h"

namespace host {
namespace {

// Tables nested deeper than this are not paired: their new versions are put
// in whole, as new values.
constexpr int kMaxPairDepth = 64;
// Slots a level of the walks needs on the stack.
constexpr int kStackPerLevel = 8;

// Only Lua stack indices and no C++ objects with destructors: a Lua error
// (out of memory) may unwind through these frames.
class Merge {
 public:
  Merge(lua_State* L, int replaced) : L(L), replaced_(replaced) {
    lua_newtable(L);
    partner_ = lua_gettop(L);  // new table -> old table
    lua_newtable(L);
    claimed_ = lua_gettop(L);  // old table -> true
    lua_newtable(L);
    seen_ = lua_gettop(L);  // tables and functions the walk entered
    lua_newtable(L);
    foreign_ = lua_gettop(L);  // tables the walk leaves alone
  }

  void Run(int old, int fresh) {
    MarkForeign(old);
    Pair(old, fresh, 0);
    // Every pair gets its new fields; then what they hold is walked.
    lua_pushnil(L);
    while (lua_next(L, partner_) != 0) {  // [new, old]
      Update(lua_gettop(L), lua_gettop(L) - 1);
      lua_pop(L, 1);
    }
    lua_pushnil(L);
    while (lua_next(L, partner_) != 0) {
      WalkContents(lua_gettop(L), 0);
      lua_pop(L, 1);
    }
    RetargetFields(LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    RetargetTable(lua_gettop(L));
    lua_pop(L, 1);
  }

 private:
  bool Has(int set, int value) {
    lua_pushvalue(L, value);
    const bool has = lua_rawget(L, set) != LUA_TNIL;
    lua_pop(L, 1);
    return has;
  }
  void Put(int set, int key, int value) {
    lua_pushvalue(L, key);
    lua_pushvalue(L, value);
    lua_rawset(L, set);
  }
  void Mark(int set, int key) {
    lua_pushvalue(L, key);
    lua_pushboolean(L, 1);
    lua_rawset(L, set);
  }

  // The global table, package.loaded and every module in it but the one
  // being reloaded (`self`): the chunk's functions reach them through
  // upvalues, and they are no part of this module.
  void MarkForeign(int self) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    Mark(foreign_, lua_gettop(L));
    lua_pop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    const int loaded = lua_gettop(L);
    Mark(foreign_, loaded);
    lua_pushnil(L);
    while (lua_next(L, loaded) != 0) {
      if (lua_istable(L, -1) && !lua_rawequal(L, -1, self)) Mark(foreign_, lua_gettop(L));
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }

  void Pair(int old, int fresh, int depth) {
    if (lua_rawequal(L, old, fresh) || Has(partner_, fresh) || Has(claimed_, old)) return;
    Put(partner_, fresh, old);
    Mark(claimed_, old);
    if (depth >= kMaxPairDepth) return;
    luaL_checkstack(L, kStackPerLevel, "module reload: tables nested too deeply");
    lua_pushnil(L);
    while (lua_next(L, fresh) != 0) {  // [key, value]
      if (lua_istable(L, -1)) {
        lua_pushvalue(L, -2);
        if (lua_rawget(L, old) == LUA_TTABLE) Pair(lua_gettop(L), lua_gettop(L) - 1, depth + 1);
        lua_pop(L, 1);
      }
      lua_pop(L, 1);
    }
    if (lua_getmetatable(L, fresh)) {
      if (lua_getmetatable(L, old)) {
        Pair(lua_gettop(L), lua_gettop(L) - 1, depth + 1);
        lua_pop(L, 1);
      }
      lua_pop(L, 1);
    }
  }

  // Pushes the value at index, or its old partner when it is a new table of
  // a pair.
  void PushTranslated(int index) {
    lua_pushvalue(L, index);
    if (!lua_istable(L, -1)) return;
    lua_pushvalue(L, -1);
    if (lua_rawget(L, partner_) == LUA_TNIL) {
      lua_pop(L, 1);
    } else {
      lua_remove(L, -2);
    }
  }

  void Update(int old, int fresh) {
    luaL_checkstack(L, kStackPerLevel, "module reload: out of stack");
    // Keys the new version lacks go. Clearing a field while traversing the
    // table is allowed.
    lua_pushnil(L);
    while (lua_next(L, old) != 0) {  // [key, value]
      lua_pop(L, 1);
      lua_pushvalue(L, -1);
      if (lua_rawget(L, fresh) == LUA_TNIL) {
        lua_pushvalue(L, -2);
        lua_pushnil(L);
        lua_rawset(L, old);
      }
      lua_pop(L, 1);
    }
    lua_pushnil(L);
    while (lua_next(L, fresh) != 0) {  // [key, value]
      const int value = lua_gettop(L);
      PushTranslated(value - 1);  // key
      const int key = lua_gettop(L);
      PushTranslated(value);
      const int translated = lua_gettop(L);
      lua_pushvalue(L, key);
      if (lua_rawget(L, old) == LUA_TFUNCTION && lua_isfunction(L, translated) &&
          !lua_rawequal(L, -1, translated))
        Put(replaced_, lua_gettop(L), translated);
      lua_pop(L, 1);
      lua_pushvalue(L, key);
      lua_pushvalue(L, translated);
      lua_rawset(L, old);
      lua_settop(L, value - 1);
    }
    if (lua_getmetatable(L, fresh)) {
      PushTranslated(lua_gettop(L));
      lua_setmetatable(L, old);
      lua_pop(L, 1);
    } else {
      lua_pushnil(L);
      lua_setmetatable(L, old);
    }
  }

  // Replaces a value at index that is a new table of a pair by its partner
  // through set(); true when it did.
  bool IsPaired(int index) { return lua_istable(L, index) && Has(partner_, index); }

  void PushPartner(int index) {
    lua_pushvalue(L, index);
    lua_rawget(L, partner_);
  }

  // Fields of a table that hold a new table of a pair get its partner; the
  // other values are walked.
  void WalkContents(int table, int depth) {
    luaL_checkstack(L, kStackPerLevel, "module reload: out of stack");
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {  // [key, value]
      if (IsPaired(lua_gettop(L))) {
        lua_pushvalue(L, -2);
        PushPartner(lua_gettop(L) - 1);
        lua_rawset(L, table);  // an existing field: allowed while traversing
      } else {
        Walk(lua_gettop(L), depth + 1);
      }
      lua_pop(L, 1);
    }
    if (lua_getmetatable(L, table)) {
      if (IsPaired(lua_gettop(L))) {
        PushPartner(lua_gettop(L));
        lua_setmetatable(L, table);
      } else {
        Walk(lua_gettop(L), depth + 1);
      }
      lua_pop(L, 1);
    }
  }

  void Walk(int index, int depth) {
    const int type = lua_type(L, index);
    if (type != LUA_TTABLE && type != LUA_TFUNCTION) return;
    if (Has(seen_, index) || Has(foreign_, index) || Has(claimed_, index)) return;
    Mark(seen_, index);
    if (depth >= kMaxPairDepth * 4) return;
    if (type == LUA_TTABLE) {
      WalkContents(index, depth);
      return;
    }
    luaL_checkstack(L, kStackPerLevel, "module reload: out of stack");
    for (int n = 1; lua_getupvalue(L, index, n) != nullptr; ++n) {
      if (IsPaired(lua_gettop(L))) {
        PushPartner(lua_gettop(L));
        lua_setupvalue(L, index, n);
      } else {
        Walk(lua_gettop(L), depth + 1);
      }
      lua_pop(L, 1);
    }
  }

  // The direct fields of a table that hold a new table of a pair.
  void RetargetTable(int table) {
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
      if (IsPaired(lua_gettop(L))) {
        lua_pushvalue(L, -2);
        PushPartner(lua_gettop(L) - 1);
        lua_rawset(L, table);
      }
      lua_pop(L, 1);
    }
  }
  void RetargetFields(int holder, lua_Integer slot) {
    lua_rawgeti(L, holder, slot);
    RetargetTable(lua_gettop(L));
    lua_pop(L, 1);
  }

  lua_State* L;
  int replaced_;
  int partner_ = 0, claimed_ = 0, seen_ = 0, foreign_ = 0;
};

}  // namespace

void MergeModuleTable(lua_State* L, int old, int fresh, int replaced) {
  old = lua_absindex(L, old);
  fresh = lua_absindex(L, fresh);
  replaced = lua_absindex(L, replaced);
  luaL_checkstack(L, 16, "module reload: out of stack");
  const int top = lua_gettop(L);
  Merge(L, replaced).Run(old, fresh);
  lua_settop(L, top);
}

}  // namespace host
