/*
 * Keeps the registered component kinds in two process-wide tables: one owns them by full name, the
 * other points into it by exact C++ type. AddComponentKind fills both, and the lookups hand out
 * pointers to the stored entries. Those stay valid because map nodes do not move and nothing here
 * erases them.
 */
#include "engine/component_kinds.h"

#include <map>
#include <typeindex>
#include <unordered_map>

namespace engine {
namespace {

// Filled at start-up, on the main thread, before any lookup.
std::map<std::string, ComponentKind, std::less<>>& Kinds() {
  static std::map<std::string, ComponentKind, std::less<>> kinds;
  return kinds;
}

std::unordered_map<std::type_index, const ComponentKind*>& KindsByType() {
  static std::unordered_map<std::type_index, const ComponentKind*> kinds;
  return kinds;
}

}  // namespace

void AddComponentKind(ComponentKind kind) {
  std::string name = kind.full_name;
  auto [it, added] = Kinds().try_emplace(std::move(name), std::move(kind));
  // When two names share a type, the first one registered answers for it.
  if (added && it->second.type != nullptr) KindsByType().try_emplace(*it->second.type, &it->second);
}

std::vector<const ComponentKind*> AllComponentKinds() {
  std::vector<const ComponentKind*> all;
  for (const auto& [name, kind] : Kinds()) all.push_back(&kind);
  return all;
}

const ComponentKind* FindComponentKindOf(const Component& component) {
  auto& kinds = KindsByType();
  auto it = kinds.find(std::type_index(typeid(component)));
  return it == kinds.end() ? nullptr : it->second;
}

const ComponentKind* FindComponentKind(std::string_view full_name) {
  auto& kinds = Kinds();
  auto it = kinds.find(full_name);
  return it == kinds.end() ? nullptr : &it->second;
}

}  // namespace engine
