/*
 * Registers the UI event handlers, the raycast filter and the test input module with Lua. The
 * handlers are stamped out from one macro list over a shared template, and they inherit from a
 * base type that Lua can see but not add. Both setters that store a Lua function, in the handlers
 * and in the filter, pass through the same check first, so no function is stored after a component
 * has been destroyed.
 */
#include "luabridge/event_forwarding_lua.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/events/event_kinds.h"
#include "engine/events/standalone_input_module.h"
#include "luabridge/component_types.h"
#include "luabridge/lua_canvas_raycast_filter.h"
#include "luabridge/lua_event_handlers.h"
#include "luabridge/test_input_module.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

// The release in the destroy step has run already; a function stored now
// would keep the Lua environment from closing.
template <class F>
void RefuseIfDestroyed(const engine::Component& component, std::string_view field,
                       const F& function) {
  // Assigning nil stays allowed after destruction, because an empty function keeps nothing alive
  // in Lua.
  if (component.IsDestroyed() && function)
    throw std::runtime_error(component.KindName() + "." + std::string(field) +
                             ": the component was destroyed");
}

// One member of the forwarding family: its function field and its event
// operation.
template <class H, class F, class Operation>
void RegisterForwarder(std::string_view name, std::string_view field_name, F H::*field,
                       std::string_view operation_name, Operation operation) {
  RegisterComponentType<H>(name, LuaAdding::Allowed, [&](auto& t) {
    t.template Base<host::LuaEventHandler>();
    // The accessors copy field and field_name because they are called long after this function has
    // returned. field_name is only a view, so its text must outlive the registration; the macro
    // below passes string literals.
    t.Property(
        field_name, [field](const H& h) { return h.*field; },
        [field, field_name](H& h, F function) {
          RefuseIfDestroyed(h, field_name, function);
          h.*field = std::move(function);
        });
    t.Method(operation_name, operation).Named({"eventData"});
  });
}

void RegisterForwardingFamily() {
  RegisterComponentType<host::LuaEventHandler>("LuaEventHandler", LuaAdding::Refused, [](auto& t) {
    t.template Base<engine::ui::UIBehaviour>();
    t.Method("ClearLuaEvent", &host::LuaEventHandler::ClearLuaEvent);
  });

// For the kind PointerClick this registers LuaPointerClickHandler under that name, with the
// function field OnLuaPointerClick and the operation OnPointerClick. The class members must follow
// this naming, or the expansion does not compile. The record argument is not used here.
#define M3_REGISTER_FORWARDER(kind, record)                                           \
  RegisterForwarder<Lua##kind##Handler>("Lua" #kind "Handler", "OnLua" #kind,         \
                                        &Lua##kind##Handler::OnLua##kind, "On" #kind, \
                                        &Lua##kind##Handler::On##kind);
  M3_EVENT_KINDS(M3_REGISTER_FORWARDER)
#undef M3_REGISTER_FORWARDER
}

}  // namespace

void RegisterEventForwardingLuaTypes() {
  RegisterForwardingFamily();

  using Filter = LuaCanvasRaycastFilter;
  RegisterComponentType<Filter>("LuaCanvasRaycastFilter", LuaAdding::Allowed, [](auto& t) {
    t.template Base<engine::Behaviour>();
    t.Field("defaultValid", &Filter::defaultValid);
    t.Property(
        "OnLuaIsRaycastLocationValid",
        [](const Filter& f) { return f.OnLuaIsRaycastLocationValid; },
        [](Filter& f, Filter::Predicate predicate) {
          // Runs before the assignment, so a refused function leaves the field as it was.
          RefuseIfDestroyed(f, "OnLuaIsRaycastLocationValid", predicate);
          f.OnLuaIsRaycastLocationValid = std::move(predicate);
        });
    t.Method("IsRaycastLocationValid", &Filter::IsRaycastLocationValid, scripting::Nullable<2>)
        .Named({"screenPoint", "eventCamera"});
    t.Method("LuaDispose", &Filter::LuaDispose);
  });

  RegisterComponentType<TestInputModule>("TestInputModule", LuaAdding::Allowed, [](auto& t) {
    t.template Base<engine::StandaloneInputModule>();
    t.Method("Touch", &TestInputModule::Touch).Named({"position", "pressed", "released"});
    t.Method("Drag", &TestInputModule::Drag).Named({"position"});
  });
}

}  // namespace luabridge
