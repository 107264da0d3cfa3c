/*
 * Exposes the core of the UI toolkit to Lua in one pass: the base behaviour, rectangles, canvases,
 * images, raycasting, selectables and buttons, followed by the event system types. Registration
 * walks down the inheritance chains, so Graphic precedes MaskableGraphic and Image, and Selectable
 * precedes Button. Most calls from scripts go straight to one component; Select is different, as
 * it passes the component's object to the current event system. Clicks are exposed through an
 * event type that is registered before the button that offers it.
 */
#include "luabridge/engine_ui_lua.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/events/event_system.h"
#include "engine/events/raycaster.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/maskable_graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_rectangle.h"
#include "luabridge/component_types.h"
#include "luabridge/ui_event_listeners.h"
#include "luabridge/ui_toolkit_parts_lua.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using ObjectRef = Ref<SceneObject>;

// The order of the calls matters to anyone adding a type: a new entry belongs after its base and
// after the enum or event type that its properties use.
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
  // The kind holds a name, a way to find the component and a way to add it. The finder takes the
  // object as const and so just looks, while the adder may change it and goes through
  // UIRectangle::Of. The written return types turn both results into Ref<Component>, the common
  // type the table works with.
  AddComponentKind(
      {"Engine.UI.UIRectangle",
       [](const SceneObject& o) -> Ref<engine::Component> { return o.GetComponent<UIRectangle>(); },
       [](SceneObject& o) -> Ref<engine::Component> { return UIRectangle::Of(o); }});

  // The names are listed by hand, so an enumerator added to RenderMode stays unknown to scripts
  // until it gets a row here.
  scripting::RegisterEnum<RenderMode>("Engine.UI.RenderMode",
                                      {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                       {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                       {"WorldSpace", RenderMode::WorldSpace}});
  RegisterComponentType<Canvas>("Engine.UI.Canvas", LuaAdding::Allowed, [](auto& t) {
    t.template Base<UIBehaviour>();
    t.Property("renderMode", &Canvas::GetRenderMode, &Canvas::SetRenderMode);
    t.Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder);
    t.Property("scaleFactor", &Canvas::ScaleFactor, &Canvas::SetScaleFactor);
    t.Property("isRootCanvas", &Canvas::IsRootCanvas);
    t.Property("rectangle", [](const Canvas& c) { return &c.Rectangle(); });
  });

  // Not addable from Lua; it is here so that Image inherits color, raycastTarget and the rest
  // through MaskableGraphic.
  RegisterComponentType<Graphic>("Engine.UI.Graphic", LuaAdding::Refused, [](auto& t) {
    t.template Base<UIBehaviour>();
    t.Property("color", &Graphic::GetColor, &Graphic::SetColor);
    t.Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
    t.Property("rectangle", [](const Graphic& g) { return &g.Rectangle(); });
    t.Property("canvas", &Graphic::OwningCanvas);
    t.Method("RebuildMesh", &Graphic::RebuildMesh);
  });
  RegisterComponentType<MaskableGraphic>(
      "Engine.UI.MaskableGraphic", LuaAdding::Refused, [](auto& t) {
        t.template Base<Graphic>();
        t.Property("maskable", &MaskableGraphic::Maskable, &MaskableGraphic::SetMaskable);
      });
  RegisterComponentType<Image>("Engine.UI.Image", LuaAdding::Allowed, [](auto& t) {
    t.template Base<MaskableGraphic>();
    // The nil mark lets a script clear the sprite by assigning nil.
    t.Property("sprite", &Image::GetSprite, &Image::SetSprite, scripting::Nullable<1>);
    t.Property("type", &Image::Type, &Image::SetType);
    t.Property("fillMethod", &Image::GetFillMethod, &Image::SetFillMethod);
    t.Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
    t.Property("fillOrigin", &Image::FillOrigin, &Image::SetFillOrigin);
    t.Property("fillClockwise", &Image::FillClockwise, &Image::SetFillClockwise);
    t.Property("preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect);
    t.Method("SetNativeSize", &Image::SetNativeSize);
  });
  RegisterComponentType<GraphicRaycaster>(
      "Engine.UI.GraphicRaycaster", LuaAdding::Allowed, [](auto& t) {
        t.template Base<engine::Raycaster>();
        t.Method("Raycast", [](GraphicRaycaster& r, engine::PointerEventData& data,
                               const scripting::HostList<engine::RaycastResult>& results) {
          // A nil list arrives as an empty handle. Checking it first turns the mistake into an
          // error with a clear message instead of a null dereference in the call below.
          if (!results) throw std::invalid_argument("Raycast needs a list of raycast results");
          r.Raycast(data, *results);
        });
      });

  // Both this call and UIEventOf<Button> below take Button as their template argument, which ties
  // the Lua event type to the onClick property.
  RegisterUIEventType<Button>("Engine.UI.ButtonClickedEvent");
  RegisterComponentType<Selectable>("Engine.UI.Selectable", LuaAdding::Refused, [](auto& t) {
    t.template Base<UIBehaviour>();
    // This is the flag a script can set; IsInteractable is a separate query with its own engine
    // method. Button inherits both.
    t.Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable);
    t.Method("IsInteractable", &Selectable::IsInteractable);
    t.Property("rectangle", [](const Selectable& s) { return &s.Rectangle(); });
    // Selection belongs to the scene object, so the owner is passed and not the Selectable. When
    // no event system is current, the call returns without doing anything and without an error, so
    // a script cannot tell from it whether the selection changed.
    t.Method("Select", [](const Selectable& s) {
      if (auto system = engine::EventSystem::Current()) system->SetSelectedObject(s.OwnerRef());
    });
  });
  RegisterComponentType<Button>("Engine.UI.Button", LuaAdding::Allowed, [](auto& t) {
    t.template Base<Selectable>();
    // UIEventOf adapts the OnClick member into an accessor for the event; no setter is passed, so
    // the property is for reaching the event, not for replacing it.
    t.Property("onClick", UIEventOf<Button>(&Button::OnClick));
    t.Method("Click", &Button::Click);
  });
}

}  // namespace

// The entry point declared in the header; the event system types are registered after the toolkit,
// by a function from another part of the bridge.
void RegisterEngineUILuaTypes() {
  RegisterUIToolkit();
  RegisterEventSystemLuaTypes();
}

}  // namespace luabridge
