#pragma once
// The Lua types of the platform packages' stand-ins: the text renderer
// (CS.TextRendering), the audio middleware (CS.AudioEvents), the in-app web
// view (CS.WebView) and the second install-attribution SDK
// (CS.InstallTracking). Register once at start-up, before the Lua environment
// is created, handing over the Lua bridge's registration of component kinds
// so that Lua can add the components:
//
//   packages::RegisterLuaTypes(luabridge::AddComponentKind);

#include <utility>
#include <vector>

#include "packages/component_kind.h"

namespace packages {

// Registers the types; the component kinds Lua may add, for the caller.
std::vector<ComponentKind> RegisterTypes();

template <class AddComponentKind>
void RegisterLuaTypes(AddComponentKind add_component_kind) {
  for (ComponentKind& kind : RegisterTypes())
    add_component_kind({std::move(kind.full_name), kind.get, kind.add});
}

}  // namespace packages
