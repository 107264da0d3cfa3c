// CS and its namespaces. Registering the whole surface must not make every
// environment pay for it at start: a namespace table holds only what Lua has
// read from it, and reading a missing name builds the type or namespace table
// behind it once.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "scripting/detail/runtime.h"
#include "scripting/detail/stack_check.h"
#include "scripting/lua_error.h"

namespace scripting::detail {

// One name under CS: a type, a namespace, or both (a type with nested types,
// "GameCoreConfig" and "GameCoreConfig.AssetBundleResourceType").
struct NamespaceNode {
  const TypeInfo* type = nullptr;
  std::map<std::string, NamespaceNode, std::less<>> children;
};

namespace {

std::shared_ptr<const NamespaceNode> BuildNameTree(const std::vector<const TypeInfo*>& types) {
  auto root = std::make_shared<NamespaceNode>();
  for (const TypeInfo* t : types) {
    if (!t->exposed) continue;
    NamespaceNode* node = root.get();
    std::string_view name = t->full_name;
    for (;;) {
      const size_t dot = name.find('.');
      node = &node->children[std::string(name.substr(0, dot))];
      if (dot == std::string_view::npos) break;
      name.remove_prefix(dot + 1);
    }
    node->type = t;
  }
  return root;
}

// Every environment shares one tree until a type is named again.
std::shared_ptr<const NamespaceNode> NameTree(const std::vector<const TypeInfo*>& types) {
  static std::mutex mutex;
  static std::shared_ptr<const NamespaceNode> tree;
  static size_t generation = 0;
  std::lock_guard lock(mutex);
  const size_t now = NamesGeneration();
  if (!tree || generation != now) {
    tree = BuildNameTree(types);
    generation = now;
  }
  return tree;
}

void PushName(lua_State* L, Core* core, const NamespaceNode& node);

// __index of a namespace table (upvalue 1: its node): the child of that name,
// kept in the table from then on; nil for a name nothing registered.
int NamespaceIndex(lua_State* L) {
  const auto* node = static_cast<const NamespaceNode*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (lua_type(L, 2) != LUA_TSTRING) {
    lua_pushnil(L);
    return 1;
  }
  size_t length = 0;
  const char* key = lua_tolstring(L, 2, &length);
  const auto child = node->children.find(std::string_view(key, length));
  if (child == node->children.end()) {
    lua_pushnil(L);
    return 1;
  }
  const int results = Guarded(L, [L, &child] {
    PushName(L, CoreOf(L), child->second);
    return 1;
  });
  if (results < 0) return lua_error(L);
  lua_pushvalue(L, 2);
  lua_pushvalue(L, -2);
  lua_rawset(L, 1);  // ns[key] = the new table
  return 1;
}

void PushNamespaceTable(lua_State* L, const NamespaceNode& node) {
  lua_createtable(L, 0, static_cast<int>(node.children.size()));
  lua_createtable(L, 0, 1);
  lua_pushlightuserdata(L, const_cast<NamespaceNode*>(&node));
  lua_pushcclosure(L, &NamespaceIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
}

// Pushes the table of `node`: its type table, with the nested names placed in
// it (never over a class-wide member of the same name), or a namespace table.
void PushName(lua_State* L, Core* core, const NamespaceNode& node) {
  if (!lua_checkstack(L, 10)) throw ScriptError("Lua stack overflow building CS");
  const StackCheck check(L, 1);
  if (node.type == nullptr) {
    PushNamespaceTable(L, node);
    return;
  }
  PushTypeTable(L, core, node.type);
  for (const auto& [name, child] : node.children) {
    lua_pushlstring(L, name.data(), name.size());
    if (lua_rawget(L, -2) != LUA_TNIL) {
      lua_pop(L, 1);
      continue;
    }
    lua_pop(L, 1);
    lua_pushlstring(L, name.data(), name.size());
    PushName(L, core, child);
    lua_rawset(L, -3);
  }
}

}  // namespace

void BuildNamespace(lua_State* L, Core* core, const std::vector<const TypeInfo*>& types) {
  Zone zone(core);
  const StackCheck check(L, 0);
  auto tree = NameTree(types);
  core->namespaces = tree;
  PushNamespaceTable(L, *tree);  // [cs]
  lua_pushvalue(L, -1);
  lua_setglobal(L, "CS");
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);  // [cs, package.loaded]
  lua_pushvalue(L, -2);
  lua_setfield(L, -2, "CS");
  lua_pop(L, 2);
}

}  // namespace scripting::detail
