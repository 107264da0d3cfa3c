/*
 * Exposes input and the event system to Lua: touches, mouse and buttons, event records,
 * raycasters, input modules, and the routing of events to handlers. A script can build an event
 * record, have the event system raycast with it, and pass it on to an object by handler kind.
 * Input reads go to whichever source is current at the call and give zero, false or empty values
 * when there is none, except that GetTouch and wrong mouse button numbers throw. The registration
 * functions hold no state and run from input through records and the event system to routing.
 */
#include "luabridge/engine_lua.h"

#include <cctype>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/events/base_input_module.h"
#include "engine/events/current_input.h"
#include "engine/events/event_kinds.h"
#include "engine/events/event_routing.h"
#include "engine/events/event_system.h"
#include "engine/events/pointer_input_module.h"
#include "engine/events/raycaster.h"
#include "engine/events/standalone_input_module.h"
#include "engine/physics/camera.h"
#include "luabridge/component_types.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using engine::Ref;
using engine::SceneObject;
using ObjectRef = Ref<SceneObject>;
using Results = scripting::HostList<engine::RaycastResult>;
using engine::Vector3;

void RegisterInput() {
  using engine::TouchPhase;
  using engine::TouchRecord;
  // The value handed to EnumNamesOf serves only to select the enum by its type; the two enums of
  // the event records are registered the same way.
  scripting::RegisterEnum<TouchPhase>("Engine.TouchPhase", EnumNamesOf(TouchPhase{}));
  scripting::RegisterValueType<TouchRecord>("Engine.Touch", [](auto& t) {
    t.Constructor();
    t.Field("fingerId", &TouchRecord::fingerId);
    t.Field("position", &TouchRecord::position);
    t.Field("deltaPosition", &TouchRecord::deltaPosition);
    t.Field("phase", &TouchRecord::phase);
  });
  using engine::CurrentInput;
  scripting::RegisterStaticClass("Engine.Input", [](scripting::StaticClassBuilder& t) {
    // There may be no input source, so the members below fetch CurrentInput() once per call and
    // test it before use. Holding it in a local makes the test and the read concern the same
    // source.
    t.StaticProperty("touchCount", [] {
      auto input = CurrentInput();
      return input ? input->TouchCount() : 0;
    });
    t.StaticProperty("touchSupported", [] {
      auto input = CurrentInput();
      return input && input->touchSupported;
    });
    t.StaticProperty("mousePresent", [] {
      auto input = CurrentInput();
      return input && input->mousePresent;
    });
    t.StaticMethod("GetTouch", [](int64_t index) {
      auto input = CurrentInput();
      // The list is taken once, so the range check and the read see the same touches. Without a
      // source it is empty, and even index 0 then throws with "no touch 0 (0 touches)".
      auto touches = input ? input->Touches() : std::vector<TouchRecord>{};
      if (index < 0 || index >= static_cast<int64_t>(touches.size()))
        throw std::out_of_range("GetTouch: no touch " + std::to_string(index) + " (" +
                                std::to_string(touches.size()) + " touches)");
      return touches[static_cast<size_t>(index)];
    });
    // Without a source this is an empty list, so a script can loop over it without a test.
    t.StaticProperty("touches", [] {
      auto input = CurrentInput();
      return input ? input->Touches() : std::vector<TouchRecord>{};
    });
    // Handed out as a Vector3, while mouseScrollDelta stays a Vector2.
    t.StaticProperty("mousePosition", [] {
      auto input = CurrentInput();
      return input ? engine::ToVector3(input->MousePosition()) : Vector3{};
    });
    t.StaticProperty("mouseScrollDelta", [] {
      auto input = CurrentInput();
      return input ? input->MouseScrollDelta() : engine::Vector2{};
    });
    // Buttons other than 0, 1 and 2 are an error even without an input source.
    auto button = [](bool (engine::InputSource::*read)(int) const) {
      return [read](int b) {
        if (b < 0 || b > 2)
          throw std::invalid_argument("mouse button " + std::to_string(b) + " is not 0, 1 or 2");
        auto input = CurrentInput();
        // The && stops before the member call when there is no source, so the result is false and
        // the null source is not dereferenced.
        return input && ((*input).*read)(b);
      };
    };
    t.StaticMethod("IsMouseButtonHeld", button(&engine::InputSource::IsMouseButtonHeld));
    t.StaticMethod("WasMouseButtonPressed", button(&engine::InputSource::WasMouseButtonPressed));
    t.StaticMethod("WasMouseButtonReleased", button(&engine::InputSource::WasMouseButtonReleased));
    t.StaticMethod("GetAxisRaw", [](const std::string& name) {
      auto input = CurrentInput();
      return input ? input->GetAxisRaw(name) : 0.0f;
    });
    // The same pattern as button, for queries by name. There is no check here: the name goes to
    // the source as it is.
    auto named = [](bool (engine::InputSource::*read)(const std::string&) const) {
      return [read](const std::string& name) {
        auto input = CurrentInput();
        return input && ((*input).*read)(name);
      };
    };
    t.StaticMethod("GetButton", named(&engine::InputSource::GetButton));
    t.StaticMethod("GetButtonDown", named(&engine::InputSource::GetButtonDown));
    t.StaticMethod("GetButtonUp", named(&engine::InputSource::GetButtonUp));
  });
}

void RegisterEventRecords() {
  using engine::AxisEventData;
  using engine::BaseEventData;
  using engine::PointerEventData;
  using SystemRef = Ref<engine::EventSystem>;

  scripting::RegisterEnum<engine::PointerButton>("Engine.Events.PointerButton",
                                                 EnumNamesOf(engine::PointerButton{}));
  scripting::RegisterEnum<engine::MoveDirection>("Engine.Events.MoveDirection",
                                                 EnumNamesOf(engine::MoveDirection{}));

  // A value type with a constructor, so scripts can create results themselves as well as read
  // those from a raycast.
  scripting::RegisterValueType<engine::RaycastResult>("Engine.Events.RaycastResult", [](auto& t) {
    using R = engine::RaycastResult;
    t.Constructor();
    // object and module are references and may be assigned nil.
    t.Field("object", &R::object, scripting::Nullable<1>);
    t.Field("module", &R::module, scripting::Nullable<1>);
    t.Field("distance", &R::distance);
    t.Field("index", &R::index);
    t.Field("depth", &R::depth);
    t.Field("sortingLayer", &R::sortingLayer);
    t.Field("sortingOrder", &R::sortingOrder);
    t.Field("worldPosition", &R::worldPosition);
    t.Field("worldNormal", &R::worldNormal);
    t.Field("screenPosition", &R::screenPosition);
    t.Property("isValid", &R::IsValid);
    t.Method("Clear", &R::Clear);
  });
  // CS.Engine.Events.RaycastResultList(): what RaycastAll fills.
  scripting::RegisterListType<engine::RaycastResult>("Engine.Events.RaycastResultList");

  // Registered as a host type, not as a value type like RaycastResult: Use and Reset change the
  // record itself, and the routing methods below take it by reference.
  scripting::RegisterHostType<BaseEventData>("Engine.Events.BaseEventData", [](auto& t) {
    // The event system argument may be nil, so a record can be made without one; the two derived
    // records allow the same.
    t.template Constructor<SystemRef>(scripting::Nullable<1>);
    t.Property("used", &BaseEventData::Used);
    t.Method("Use", &BaseEventData::Use);
    t.Method("Reset", &BaseEventData::Reset);
    t.Property("selectedObject", &BaseEventData::SelectedObject, &BaseEventData::SetSelectedObject,
               scripting::Nullable<1>);
    t.Property("currentInputModule", &BaseEventData::CurrentInputModule);
  });

  scripting::RegisterHostType<PointerEventData>("Engine.Events.PointerEventData", [](auto& t) {
    using P = PointerEventData;
    t.template Base<BaseEventData>();
    t.template Constructor<SystemRef>(scripting::Nullable<1>);
    t.Field("pointerEnter", &P::pointerEnter, scripting::Nullable<1>);
    t.Field("rawPointerPress", &P::rawPointerPress, scripting::Nullable<1>);
    t.Field("pointerDrag", &P::pointerDrag, scripting::Nullable<1>);
    t.Field("pointerClick", &P::pointerClick, scripting::Nullable<1>);
    // pointerPress goes through its accessors, unlike the plain fields around it, so an assignment
    // from Lua runs the engine's setter. lastPress can only be read.
    t.Property("pointerPress", &P::PointerPress, &P::SetPointerPress, scripting::Nullable<1>);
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

  scripting::RegisterHostType<AxisEventData>("Engine.Events.AxisEventData", [](auto& t) {
    t.template Base<BaseEventData>();
    t.template Constructor<SystemRef>(scripting::Nullable<1>);
    // moveVector and moveDir are separate fields, and assigning one leaves the other as it was, so
    // a script that fills in a record sets both.
    t.Field("moveVector", &AxisEventData::moveVector);
    t.Field("moveDir", &AxisEventData::moveDir);
  });
}

// The utility's name of a handler kind: pointerClickHandler for PointerClick.
std::string HandlerName(engine::EventKind kind) {
  std::string name = engine::EventKindName(kind);
  // tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char first.
  name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  return name + "Handler";
}

void RegisterEventSystem() {
  using engine::EventKind;
  using engine::EventSystem;
// M3_EVENT_KINDS applies the given macro to the kinds in its list, so PointerClick becomes
// {"PointerClick", EventKind::PointerClick}. The second macro argument is ignored here. A kind
// added to that list appears in the Lua enum without a change in this function.
#define M3_EVENT_KIND_MEMBER(kind, record) {#kind, EventKind::kind},
  scripting::RegisterEnum<EventKind>("Engine.Events.EventKind",
                                     {M3_EVENT_KINDS(M3_EVENT_KIND_MEMBER)});
#undef M3_EVENT_KIND_MEMBER

  RegisterComponentType<engine::Raycaster>(
      "Engine.Events.Raycaster", LuaAdding::Refused, [](auto& t) {
        t.template Base<engine::Behaviour>();
        t.Property("eventCamera", &engine::Raycaster::EventCamera);
        t.Property("sortOrderPriority", &engine::Raycaster::SortOrderPriority);
        t.Property("renderOrderPriority", &engine::Raycaster::RenderOrderPriority);
      });

  RegisterComponentType<EventSystem>("Engine.Events.EventSystem", LuaAdding::Allowed, [](auto& t) {
    t.template Base<engine::Behaviour>();
    t.StaticProperty("current", &EventSystem::Current);
    t.Property("currentSelectedObject", &EventSystem::CurrentSelectedObject);
    // Nil is accepted as the object, for selecting nothing. The second overload also passes the
    // script's own event record to the engine.
    t.Method(
        "SetSelectedObject", [](EventSystem& s, const ObjectRef& o) { s.SetSelectedObject(o); },
        scripting::Nullable<1>);
    t.Method(
        "SetSelectedObject",
        [](EventSystem& s, const ObjectRef& o, engine::BaseEventData& data) {
          s.SetSelectedObject(o, data);
        },
        scripting::Nullable<1>);
    t.Field("firstSelectedObject", &EventSystem::firstSelectedObject, scripting::Nullable<1>);
    t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    t.Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
    t.Property("alreadySelecting", &EventSystem::AlreadySelecting);
    t.Property("currentInputModule", &EventSystem::CurrentInputModule);
    // A member pointer does not carry default arguments, so the call without an argument needs its
    // own lambda. The next line binds the form that takes one.
    t.Method("IsPointerOverObject", [](const EventSystem& s) { return s.IsPointerOverObject(); });
    t.Method("IsPointerOverObject", &EventSystem::IsPointerOverObject);
    // Fills the given list (emptied first), best hit first; without one, a new list.
    t.Method(
        "RaycastAll",
        [](const EventSystem& s, engine::PointerEventData& data, const Results& results) {
          // A list from the caller is shared, not copied, so the hits show up in the script's own
          // list and the same list is returned. Reusing one list saves making a new one per call,
          // and the clear keeps hits of an earlier call out of the result.
          Results out = results ? results : scripting::MakeHostList<engine::RaycastResult>();
          out->clear();
          s.RaycastAll(data, *out);
          return out;
        },
        scripting::Nullable<2>);
  });

  // The input modules form a chain: BaseInputModule, PointerInputModule, StandaloneInputModule.
  // The first two are there as bases and refuse to be added from Lua; only the last can be added.
  RegisterComponentType<engine::BaseInputModule>(
      "Engine.Events.BaseInputModule", LuaAdding::Refused, [](auto& t) {
        t.template Base<engine::Behaviour>();
        t.Property("eventSystem", &engine::BaseInputModule::OwningEventSystem);
      });
  RegisterComponentType<engine::PointerInputModule>(
      "Engine.Events.PointerInputModule", LuaAdding::Refused, [](auto& t) {
        t.template Base<engine::BaseInputModule>();
        t.Method("PointerData", &engine::PointerInputModule::PointerData);
      });
  RegisterComponentType<engine::StandaloneInputModule>(
      "Engine.Events.StandaloneInputModule", LuaAdding::Allowed, [](auto& t) {
        using M = engine::StandaloneInputModule;
        t.template Base<engine::PointerInputModule>();
        // The axis and button settings are plain fields, so a script can change them on an
        // existing module.
        t.Field("horizontalAxis", &M::horizontalAxis);
        t.Field("verticalAxis", &M::verticalAxis);
        t.Field("submitButton", &M::submitButton);
        t.Field("cancelButton", &M::cancelButton);
        t.Field("inputActionsPerSecond", &M::inputActionsPerSecond);
        t.Field("repeatDelay", &M::repeatDelay);
      });
}

void RegisterEventExecution() {
  using engine::EventKind;
  using engine::EventRouting;
  // Passing an event on from Lua, by handler kind.
  scripting::RegisterStaticClass(
      "Engine.Events.EventRouting", [](scripting::StaticClassBuilder& t) {
        // Relies on the kinds being numbered from 0 without gaps up to kEventKindCount - 1. The
        // constants hold EventKind values, so EventRouting.pointerClickHandler and the enum's
        // PointerClick are interchangeable as the kind argument below.
        for (int i = 0; i < engine::kEventKindCount; ++i) {
          const auto kind = static_cast<EventKind>(i);
          t.Constant(HandlerName(kind), kind);
        }
        // The record is passed by reference, so a change made to it on the way, such as Use, shows
        // in the script's own record afterwards.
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
          // CanHandle takes a raw pointer; the script's reference keeps the object alive during
          // the call.
          return EventRouting::CanHandle(object.get(), kind);
        });
      });
}

}  // namespace

// The records are registered before the event system and the routing, whose methods take them as
// arguments.
void RegisterEngineEventsLuaTypes() {
  RegisterInput();
  RegisterEventRecords();
  RegisterEventSystem();
  RegisterEventExecution();
}

}  // namespace luabridge
