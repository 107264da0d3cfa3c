/*
 * Turns a Lua type table into the engine's component kind and applies that kind's own functions to
 * a scene object. KindOfTypeTable finds a candidate by name and then proves its identity; the get
 * and add functions below it dereference the resulting ComponentType without a check, so its kind
 * must not be null.
 */
#include "luabridge/component_types.h"

#include <stdexcept>

namespace luabridge {
namespace {

// Whether the table at idx is CS.<full_name>, reached from package.loaded.CS
// by raw gets.
bool IsTypeTableOf(lua_State* L, int idx, std::string_view full_name) {
  // Returns with its values still on the stack, up to three at once, so the caller restores the
  // top. idx must be absolute, since each push shifts relative positions.
  lua_pushliteral(L, LUA_LOADED_TABLE);
  if (lua_rawget(L, LUA_REGISTRYINDEX) != LUA_TTABLE) return false;
  lua_pushliteral(L, "CS");
  if (lua_rawget(L, -2) != LUA_TTABLE) return false;
  // "Engine.BoxCollider" takes two rounds: "Engine" first, then "BoxCollider", where no dot is
  // left and the loop ends.
  while (true) {
    const size_t dot = full_name.find('.');
    const std::string_view part = full_name.substr(0, dot);
    lua_pushlstring(L, part.data(), part.size());
    if (lua_rawget(L, -2) != LUA_TTABLE) return false;
    lua_remove(L, -2);
    if (dot == std::string_view::npos) break;
    full_name.remove_prefix(dot + 1);
  }
  return lua_rawequal(L, idx, -1) != 0;
}

}  // namespace

const ComponentKind* KindOfTypeTable(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TTABLE || !lua_checkstack(L, 4)) return nullptr;
  idx = lua_absindex(L, idx);
  const int top = lua_gettop(L);
  // Type tables carry their type's full name in their metatable.
  const ComponentKind* kind = nullptr;
  if (lua_getmetatable(L, idx) != 0) {
    lua_pushliteral(L, "__name");
    if (lua_rawget(L, -2) == LUA_TSTRING) {
      size_t length = 0;
      const char* name = lua_tolstring(L, -1, &length);
      // The view points into a string Lua owns, so the lookup happens before the stack is reset.
      kind = engine::FindComponentKind(std::string_view(name, length));
    }
  }
  lua_settop(L, top);
  // Any table can carry that name; only the one under CS is the type.
  if (kind != nullptr && !IsTypeTableOf(L, idx, kind->full_name)) kind = nullptr;
  lua_settop(L, top);
  return kind;
}

std::shared_ptr<engine::Component> GetComponentOfType(const engine::SceneObject& object,
                                                      ComponentType type) {
  return type.kind->get(object);
}

std::vector<std::shared_ptr<engine::Component>> GetComponentsOfType(
    const engine::SceneObject& object, ComponentType type) {
  std::vector<std::shared_ptr<engine::Component>> found;
  // Without an `is` test components cannot be checked singly, so such a kind yields one result at
  // most.
  if (type.kind->is == nullptr) {
    if (auto one = type.kind->get(object)) found.push_back(std::move(one));
    return found;
  }
  for (auto& c : object.Components())
    if (!c->IsDestroyed() && type.kind->is(*c)) found.push_back(c);
  return found;
}

std::shared_ptr<engine::Component> AddComponentOfType(engine::SceneObject& object,
                                                      ComponentType type) {
  if (type.kind->add == nullptr)
    throw std::runtime_error("AddComponent: " + type.kind->full_name + " cannot be added this way");
  if (object.IsDestroyed())
    throw std::runtime_error("AddComponent: the scene object \"" + object.Name() +
                             "\" was destroyed");
  return type.kind->add(object);
}

}  // namespace luabridge
