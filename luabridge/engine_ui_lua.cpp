#include "luabridge/engine_ui_lua.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/base_input_module.h"
#include "engine/events/event_routing.h"
#include "engine/events/event_system.h"
#include "engine/events/pointer_input_module.h"
#include "engine/events/raycaster.h"
#include "engine/events/standalone_input_module.h"
#include "engine/physics/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_rectangle.h"
#include "luabridge/button_click_listeners.h"
#include "luabridge/component_types.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using ObjectRef = Ref<SceneObject>;

void RegisterUIToolkit() {
  using namespace engine::ui;
  RegisterComponentType<UIBehaviour>("Engine.UI.UIBehaviour", LuaAdding::Refused,
                                     [](auto& t) { t.template Base<engine::Behaviour>(); });

  // An object has at most one rectangle: adding gives the one it has.
  scripting::RegisterHostType<UIRectangle>("Engine.UI.UIRectangle", [](auto& t) {
    t.template Base<engine::Component>();
    t.Property("anchorMin", &UIRectangle::AnchorMin, &UIRectangle::SetAnchorMin);
    t.Property("anchorMax", &UIRectangle::AnchorMax, &UIRectangle::SetAnchorMax);
    t.Property("pivot", &UIRectangle::Pivot, &UIRectangle::SetPivot);
    t.Property("anchoredPosition", &UIRectangle::AnchoredPosition,
               &UIRectangle::SetAnchoredPosition);
    t.Property("sizeDelta", &UIRectangle::SizeDelta, &UIRectangle::SetSizeDelta);
    t.Property("offsetMin", &UIRectangle::OffsetMin, &UIRectangle::SetOffsetMin);
    t.Property("offsetMax", &UIRectangle::OffsetMax, &UIRectangle::SetOffsetMax);
    t.Property("rect", &UIRectangle::LocalRect);
    t.Method("ContainsScreenPoint", &UIRectangle::ContainsScreenPoint);
  });
  AddComponentKind(
      {"Engine.UI.UIRectangle",
       [](const SceneObject& o) -> Ref<engine::Component> { return o.GetComponent<UIRectangle>(); },
       [](SceneObject& o) -> Ref<engine::Component> { return UIRectangle::Of(o); }});

  RegisterComponentType<Canvas>("Engine.UI.Canvas", LuaAdding::Allowed, [](auto& t) {
    t.template Base<UIBehaviour>();
    t.Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder);
    t.Property("scaleFactor", &Canvas::ScaleFactor, &Canvas::SetScaleFactor);
    t.Property("isRootCanvas", &Canvas::IsRootCanvas);
    t.Property("rectangle", [](const Canvas& c) { return &c.Rectangle(); });
  });

  RegisterComponentType<Graphic>("Engine.UI.Graphic", LuaAdding::Refused, [](auto& t) {
    t.template Base<UIBehaviour>();
    t.Property("color", &Graphic::GetColor, &Graphic::SetColor);
    t.Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
    t.Property("rectangle", [](const Graphic& g) { return &g.Rectangle(); });
  });
  RegisterComponentType<Image>("Engine.UI.Image", LuaAdding::Allowed, [](auto& t) {
    t.template Base<Graphic>();
    t.Property("sprite", &Image::GetSprite, &Image::SetSprite);
    t.Property("type", &Image::Type, &Image::SetType);
    t.Property("fillMethod", &Image::GetFillMethod, &Image::SetFillMethod);
    t.Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
    t.Property("fillOrigin", &Image::FillOrigin, &Image::SetFillOrigin);
    t.Property("preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect);
    t.Method("SetNativeSize", &Image::SetNativeSize);
  });
  RegisterComponentType<GraphicRaycaster>("Engine.UI.GraphicRaycaster", LuaAdding::Allowed,
                                          [](auto& t) { t.template Base<engine::Raycaster>(); });

  // A button's click event; its Lua listeners are let go at shutdown.
  scripting::RegisterHostType<ButtonClickedEvent>("Engine.UI.ButtonClickedEvent", [](auto& t) {
    t.Method("AddListener", &ButtonClickedEvent::AddListener);
    t.Method("RemoveListener", &ButtonClickedEvent::RemoveListener);
    t.Method("RemoveAllListeners", &ButtonClickedEvent::RemoveAllListeners);
    t.Method("Invoke", &ButtonClickedEvent::Invoke);
    t.Property("listenerCount", &ButtonClickedEvent::ListenerCount);
  });

  RegisterComponentType<Selectable>("Engine.UI.Selectable", LuaAdding::Refused, [](auto& t) {
    t.template Base<UIBehaviour>();
    t.Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable);
    t.Method("IsInteractable", &Selectable::IsInteractable);
    t.Property("rectangle", [](const Selectable& s) { return &s.Rectangle(); });
  });
  RegisterComponentType<Button>("Engine.UI.Button", LuaAdding::Allowed, [](auto& t) {
    t.template Base<Selectable>();
    t.Property("onClick", [](const std::shared_ptr<Button>& button) {
      return std::make_shared<ButtonClickedEvent>(button);
    });
    t.Method("Click", &Button::Click);
  });
}

void RegisterEventRecords() {
  using engine::AxisEventData;
  using engine::BaseEventData;
  using engine::PointerEventData;
  using SystemRef = Ref<engine::EventSystem>;

  scripting::RegisterEnum<engine::PointerButton>("Engine.PointerButton",
                                                 {{"Left", engine::PointerButton::Left},
                                                  {"Right", engine::PointerButton::Right},
                                                  {"Middle", engine::PointerButton::Middle}});
  scripting::RegisterEnum<engine::MoveDirection>("Engine.MoveDirection",
                                                 {{"Left", engine::MoveDirection::Left},
                                                  {"Up", engine::MoveDirection::Up},
                                                  {"Right", engine::MoveDirection::Right},
                                                  {"Down", engine::MoveDirection::Down},
                                                  {"None", engine::MoveDirection::None}});

  scripting::RegisterValueType<engine::RaycastResult>("Engine.RaycastResult", [](auto& t) {
    using R = engine::RaycastResult;
    t.Constructor();
    t.Field("object", &R::object);
    t.Field("module", &R::module);
    t.Field("distance", &R::distance);
    t.Field("index", &R::index);
    t.Field("depth", &R::depth);
    t.Field("sortingLayer", &R::sortingLayer);
    t.Field("sortingOrder", &R::sortingOrder);
    t.Field("worldPosition", &R::worldPosition);
    t.Field("worldNormal", &R::worldNormal);
    t.Field("screenPosition", &R::screenPosition);
    t.Property("isValid", &R::IsValid);
  });

  scripting::RegisterHostType<BaseEventData>("Engine.BaseEventData", [](auto& t) {
    t.template Constructor<SystemRef>();
    t.Property("used", &BaseEventData::Used);
    t.Method("Use", &BaseEventData::Use);
    t.Method("Reset", &BaseEventData::Reset);
    t.Property("selectedObject", &BaseEventData::SelectedObject, &BaseEventData::SetSelectedObject);
    t.Property("currentInputModule", &BaseEventData::CurrentInputModule);
  });

  scripting::RegisterHostType<PointerEventData>("Engine.PointerEventData", [](auto& t) {
    using P = PointerEventData;
    t.template Base<BaseEventData>();
    t.template Constructor<SystemRef>();
    t.Field("pointerEnter", &P::pointerEnter);
    t.Field("rawPointerPress", &P::rawPointerPress);
    t.Field("pointerDrag", &P::pointerDrag);
    t.Field("pointerClick", &P::pointerClick);
    t.Property("pointerPress", &P::PointerPress, &P::SetPointerPress);
    t.Property("lastPress", &P::LastPress);
    t.Field("pointerCurrentRaycast", &P::pointerCurrentRaycast);
    t.Field("pointerPressRaycast", &P::pointerPressRaycast);
    t.Field("hovered", &P::hovered);
    t.Field("eligibleForClick", &P::eligibleForClick);
    t.Field("pointerId", &P::pointerId);
    t.Field("position", &P::position);
    t.Field("delta", &P::delta);
    t.Field("pressPosition", &P::pressPosition);
    t.Field("clickTime", &P::clickTime);
    t.Field("clickCount", &P::clickCount);
    t.Field("scrollDelta", &P::scrollDelta);
    t.Field("useDragThreshold", &P::useDragThreshold);
    t.Field("dragging", &P::dragging);
    t.Field("button", &P::button);
    t.Method("IsPointerMoving", &P::IsPointerMoving);
    t.Method("IsScrolling", &P::IsScrolling);
    t.Property("enterEventCamera", &P::EnterEventCamera);
    t.Property("pressEventCamera", &P::PressEventCamera);
  });

  scripting::RegisterHostType<AxisEventData>("Engine.AxisEventData", [](auto& t) {
    t.template Base<BaseEventData>();
    t.template Constructor<SystemRef>();
    t.Field("moveVector", &AxisEventData::moveVector);
    t.Field("moveDir", &AxisEventData::moveDir);
  });
}

void RegisterEventSystem() {
  using engine::EventKind;
  using engine::EventSystem;
  scripting::RegisterEnum<EventKind>(
      "Engine.EventKind", {{"PointerEnter", EventKind::PointerEnter},
                           {"PointerExit", EventKind::PointerExit},
                           {"PointerDown", EventKind::PointerDown},
                           {"PointerUp", EventKind::PointerUp},
                           {"PointerClick", EventKind::PointerClick},
                           {"InitializePotentialDrag", EventKind::InitializePotentialDrag},
                           {"BeginDrag", EventKind::BeginDrag},
                           {"Drag", EventKind::Drag},
                           {"EndDrag", EventKind::EndDrag},
                           {"Drop", EventKind::Drop},
                           {"Scroll", EventKind::Scroll},
                           {"UpdateSelected", EventKind::UpdateSelected},
                           {"Select", EventKind::Select},
                           {"Deselect", EventKind::Deselect},
                           {"Move", EventKind::Move},
                           {"Submit", EventKind::Submit},
                           {"Cancel", EventKind::Cancel}});

  RegisterComponentType<engine::Raycaster>("Engine.Raycaster", LuaAdding::Refused, [](auto& t) {
    t.template Base<engine::Behaviour>();
    t.Property("eventCamera", &engine::Raycaster::EventCamera);
    t.Property("sortOrderPriority", &engine::Raycaster::SortOrderPriority);
    t.Property("renderOrderPriority", &engine::Raycaster::RenderOrderPriority);
  });

  RegisterComponentType<EventSystem>("Engine.EventSystem", LuaAdding::Allowed, [](auto& t) {
    t.template Base<engine::Behaviour>();
    t.StaticProperty("current", &EventSystem::Current);
    t.Property("currentSelectedObject", &EventSystem::CurrentSelectedObject);
    t.Method("SetSelectedObject",
             [](EventSystem& s, const ObjectRef& o) { s.SetSelectedObject(o); });
    t.Method("SetSelectedObject",
             [](EventSystem& s, const ObjectRef& o, engine::BaseEventData& data) {
               s.SetSelectedObject(o, data);
             });
    t.Field("firstSelectedObject", &EventSystem::firstSelectedObject);
    t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    t.Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
    t.Property("alreadySelecting", &EventSystem::AlreadySelecting);
    t.Property("currentInputModule", &EventSystem::CurrentInputModule);
    t.Method("IsPointerOverObject", [](const EventSystem& s) { return s.IsPointerOverObject(); });
    t.Method("IsPointerOverObject", &EventSystem::IsPointerOverObject);
    t.Method("RaycastAll", [](const EventSystem& s, engine::PointerEventData& data) {
      std::vector<engine::RaycastResult> results;
      s.RaycastAll(data, results);
      return results;
    });
  });

  RegisterComponentType<engine::BaseInputModule>(
      "Engine.BaseInputModule", LuaAdding::Refused, [](auto& t) {
        t.template Base<engine::Behaviour>();
        t.Property("eventSystem", &engine::BaseInputModule::OwningEventSystem);
      });
  RegisterComponentType<engine::PointerInputModule>(
      "Engine.PointerInputModule", LuaAdding::Refused, [](auto& t) {
        t.template Base<engine::BaseInputModule>();
        t.Method("PointerData", &engine::PointerInputModule::PointerData);
      });
  RegisterComponentType<engine::StandaloneInputModule>(
      "Engine.StandaloneInputModule", LuaAdding::Allowed, [](auto& t) {
        using M = engine::StandaloneInputModule;
        t.template Base<engine::PointerInputModule>();
        t.Field("horizontalAxis", &M::horizontalAxis);
        t.Field("verticalAxis", &M::verticalAxis);
        t.Field("submitButton", &M::submitButton);
        t.Field("cancelButton", &M::cancelButton);
        t.Field("inputActionsPerSecond", &M::inputActionsPerSecond);
        t.Field("repeatDelay", &M::repeatDelay);
      });

  // Passing an event on from Lua, by kind.
  using engine::EventRouting;
  scripting::RegisterStaticClass("Engine.EventRouting", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Execute",
                   [](const ObjectRef& target, engine::BaseEventData& data, EventKind kind) {
                     return EventRouting::Execute(target, data, kind);
                   });
    t.StaticMethod("ExecuteHierarchy",
                   [](const ObjectRef& root, engine::BaseEventData& data, EventKind kind) {
                     return EventRouting::ExecuteHierarchy(root, data, kind);
                   });
    t.StaticMethod("GetEventHandler", [](const ObjectRef& start, EventKind kind) {
      return EventRouting::GetEventHandler(start, kind);
    });
    t.StaticMethod("CanHandle", [](const ObjectRef& object, EventKind kind) {
      return EventRouting::CanHandle(object.get(), kind);
    });
  });
}

}  // namespace

void RegisterEngineUILuaTypes() {
  RegisterUIToolkit();
  RegisterEventRecords();
  RegisterEventSystem();
}

}  // namespace luabridge
