#include "engine/component_kinds.h"

#include <map>

namespace engine {
namespace {

// Filled at start-up, on the main thread, before any lookup.
std::map<std::string, ComponentKind, std::less<>>& Kinds() {
  static std::map<std::string, ComponentKind, std::less<>> kinds;
  return kinds;
}

}  // namespace

void AddComponentKind(ComponentKind kind) {
  std::string name = kind.full_name;
  Kinds().try_emplace(std::move(name), std::move(kind));
}

const ComponentKind* FindComponentKind(std::string_view full_name) {
  auto& kinds = Kinds();
  auto it = kinds.find(full_name);
  return it == kinds.end() ? nullptr : &it->second;
}

}  // namespace engine
