#include "luabridge/event_forwarding_lua.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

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
    t.Property(
        field_name, [field](const H& h) { return h.*field; },
        [field, field_name](H& h, F function) {
          RefuseIfDestroyed(h, field_name, function);
          h.*field = std::move(function);
        });
    t.Method(operation_name, operation);
  });
}

void RegisterForwardingFamily() {
  RegisterComponentType<host::LuaEventHandler>("LuaEventHandler", LuaAdding::Refused, [](auto& t) {
    t.template Base<engine::ui::UIBehaviour>();
    t.Method("ClearLuaEvent", &host::LuaEventHandler::ClearLuaEvent);
  });

  using P = PointerEventFunction;
  using B = BaseEventFunction;
  RegisterForwarder<LuaPointerEnterHandler, P>(
      "LuaPointerEnterHandler", "OnLuaPointerEnter", &LuaPointerEnterHandler::OnLuaPointerEnter,
      "OnPointerEnter", &LuaPointerEnterHandler::OnPointerEnter);
  RegisterForwarder<LuaPointerExitHandler, P>(
      "LuaPointerExitHandler", "OnLuaPointerExit", &LuaPointerExitHandler::OnLuaPointerExit,
      "OnPointerExit", &LuaPointerExitHandler::OnPointerExit);
  RegisterForwarder<LuaPointerDownHandler, P>(
      "LuaPointerDownHandler", "OnLuaPointerDown", &LuaPointerDownHandler::OnLuaPointerDown,
      "OnPointerDown", &LuaPointerDownHandler::OnPointerDown);
  RegisterForwarder<LuaPointerUpHandler, P>("LuaPointerUpHandler", "OnLuaPointerUp",
                                            &LuaPointerUpHandler::OnLuaPointerUp, "OnPointerUp",
                                            &LuaPointerUpHandler::OnPointerUp);
  RegisterForwarder<LuaPointerClickHandler, P>(
      "LuaPointerClickHandler", "OnLuaPointerClick", &LuaPointerClickHandler::OnLuaPointerClick,
      "OnPointerClick", &LuaPointerClickHandler::OnPointerClick);
  RegisterForwarder<LuaInitializePotentialDragHandler, P>(
      "LuaInitializePotentialDragHandler", "OnLuaInitializePotentialDrag",
      &LuaInitializePotentialDragHandler::OnLuaInitializePotentialDrag, "OnInitializePotentialDrag",
      &LuaInitializePotentialDragHandler::OnInitializePotentialDrag);
  RegisterForwarder<LuaBeginDragHandler, P>("LuaBeginDragHandler", "OnLuaBeginDrag",
                                            &LuaBeginDragHandler::OnLuaBeginDrag, "OnBeginDrag",
                                            &LuaBeginDragHandler::OnBeginDrag);
  RegisterForwarder<LuaDragHandler, P>("LuaDragHandler", "OnLuaDrag", &LuaDragHandler::OnLuaDrag,
                                       "OnDrag", &LuaDragHandler::OnDrag);
  RegisterForwarder<LuaEndDragHandler, P>("LuaEndDragHandler", "OnLuaEndDrag",
                                          &LuaEndDragHandler::OnLuaEndDrag, "OnEndDrag",
                                          &LuaEndDragHandler::OnEndDrag);
  RegisterForwarder<LuaDropHandler, P>("LuaDropHandler", "OnLuaDrop", &LuaDropHandler::OnLuaDrop,
                                       "OnDrop", &LuaDropHandler::OnDrop);
  RegisterForwarder<LuaScrollHandler, P>("LuaScrollHandler", "OnLuaScroll",
                                         &LuaScrollHandler::OnLuaScroll, "OnScroll",
                                         &LuaScrollHandler::OnScroll);
  RegisterForwarder<LuaUpdateSelectedHandler, B>("LuaUpdateSelectedHandler", "OnLuaUpdateSelected",
                                                 &LuaUpdateSelectedHandler::OnLuaUpdateSelected,
                                                 "OnUpdateSelected",
                                                 &LuaUpdateSelectedHandler::OnUpdateSelected);
  RegisterForwarder<LuaSelectHandler, B>("LuaSelectHandler", "OnLuaSelect",
                                         &LuaSelectHandler::OnLuaSelect, "OnSelect",
                                         &LuaSelectHandler::OnSelect);
  RegisterForwarder<LuaDeselectHandler, B>("LuaDeselectHandler", "OnLuaDeselect",
                                           &LuaDeselectHandler::OnLuaDeselect, "OnDeselect",
                                           &LuaDeselectHandler::OnDeselect);
  RegisterForwarder<LuaMoveHandler, AxisEventFunction>(
      "LuaMoveHandler", "OnLuaMove", &LuaMoveHandler::OnLuaMove, "OnMove", &LuaMoveHandler::OnMove);
  RegisterForwarder<LuaSubmitHandler, B>("LuaSubmitHandler", "OnLuaSubmit",
                                         &LuaSubmitHandler::OnLuaSubmit, "OnSubmit",
                                         &LuaSubmitHandler::OnSubmit);
  RegisterForwarder<LuaCancelHandler, B>("LuaCancelHandler", "OnLuaCancel",
                                         &LuaCancelHandler::OnLuaCancel, "OnCancel",
                                         &LuaCancelHandler::OnCancel);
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
          RefuseIfDestroyed(f, "OnLuaIsRaycastLocationValid", predicate);
          f.OnLuaIsRaycastLocationValid = std::move(predicate);
        });
    t.Method("IsRaycastLocationValid", &Filter::IsRaycastLocationValid, scripting::Nullable<2>);
    t.Method("LuaDispose", &Filter::LuaDispose);
  });

  RegisterComponentType<TestInputModule>("TestInputModule", LuaAdding::Allowed, [](auto& t) {
    t.template Base<engine::StandaloneInputModule>();
    t.Method("Touch", &TestInputModule::Touch);
    t.Method("Drag", &TestInputModule::Drag);
  });
}

}  // namespace luabridge
