/*
 * Exposes the arranging side of the UI toolkit to Lua: rectangles, canvases, canvas groups, layout
 * elements and groups, and the canvas scaler. Properties go straight to the engine's getters and
 * setters, while small lambdas adapt the calls whose shape does not suit Lua, such as out
 * parameters and references. Bases are registered ahead of the types built on them, starting with
 * UIBehaviour, so the helpers at the end run in a deliberate order. LayoutRebuilder is the one
 * entry without instances; through it a script asks the engine to lay out a rectangle.
 */
#include "luabridge/engine_lua.h"

#include "engine/rect_offset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_rectangle.h"
#include "luabridge/component_types.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using namespace engine::ui;
using engine::Ref;
using engine::SceneObject;

// UIBehaviour goes first because Canvas below, and later LayoutElement, LayoutGroup and
// CanvasScaler, name it as their base.
void RegisterCanvases() {
  RegisterComponentType<UIBehaviour>("Engine.UI.UIBehaviour", LuaAdding::Refused,
                                     [](auto& t) { t.template Base<engine::Behaviour>(); });

  // An object has at most one rectangle: adding gives the one it has.
  scripting::RegisterHostType<UIRectangle>("Engine.UI.UIRectangle", [](auto& t) {
    // The base is Component, not Behaviour, so a rectangle has none of the members that the other
    // UI types get from UIBehaviour.
    t.template Base<engine::Component>();
    t.Property("anchorMin", &UIRectangle::AnchorMin, &UIRectangle::SetAnchorMin);
    t.Property("anchorMax", &UIRectangle::AnchorMax, &UIRectangle::SetAnchorMax);
    t.Property("pivot", &UIRectangle::Pivot, &UIRectangle::SetPivot);
    t.Property("anchoredPosition", &UIRectangle::AnchoredPosition,
               &UIRectangle::SetAnchoredPosition);
    t.Property("sizeDelta", &UIRectangle::SizeDelta, &UIRectangle::SetSizeDelta);
    t.Property("offsetMin", &UIRectangle::OffsetMin, &UIRectangle::SetOffsetMin);
    t.Property("offsetMax", &UIRectangle::OffsetMax, &UIRectangle::SetOffsetMax);
    // Has no setter; a script changes the rectangle through the anchor, pivot, position, size and
    // offset properties above.
    t.Property("rect", &UIRectangle::LocalRect);
    t.Method("ContainsScreenPoint", &UIRectangle::ContainsScreenPoint).Named({"screenPoint"});
    // The screen point in the rectangle's local plane (relative to its
    // pivot, as rect is); nil when the plane is seen edge-on. One handler on
    // a board finds the cell under a tap with it.
    t.Method(
         "ScreenPointToLocalPoint",
         [](const UIRectangle& r, engine::Vector2 screen_point) -> std::optional<engine::Vector2> {
           // The engine reports success as a bool and writes the point through its second
           // argument. The optional joins the two: false becomes nil and local is never read, true
           // returns the point. A script therefore has to test for nil before it reads x or y.
           engine::Vector2 local;
           if (!r.ScreenPointToLocalPoint(screen_point, local)) return std::nullopt;
           return local;
         })
        .Named({"screenPoint"});
  });
  // RegisterHostType above binds the members and takes no LuaAdding argument, so adding a
  // rectangle by name is set up in this separate step, under the same Lua name. The two strings
  // must stay equal.
  engine::AddComponentKind(
      engine::ComponentKindOf<UIRectangle>("Engine.UI.UIRectangle", engine::AddingByName::Allowed));

  // Registered before Canvas, whose renderMode property hands out values of this enum.
  scripting::RegisterEnum<RenderMode>("Engine.UI.RenderMode", EnumNamesOf(RenderMode{}));
  RegisterComponentType<Canvas>("Engine.UI.Canvas", LuaAdding::Allowed, [](auto& t) {
    t.template Base<UIBehaviour>();
    t.Property("renderMode", &Canvas::GetRenderMode, &Canvas::SetRenderMode);
    t.Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder);
    t.Property("scaleFactor", &Canvas::ScaleFactor, &Canvas::SetScaleFactor);
    t.Property("isRootCanvas", &Canvas::IsRootCanvas);
    // Gives scripts a pointer to the canvas's own rectangle, so they can go from a canvas to its
    // size and anchors.
    t.Property("rectangle", [](const Canvas& c) { return &c.Rectangle(); });
  });
}

void RegisterCanvasGroup() {
  using engine::ui::CanvasGroup;
  // Built on Behaviour directly, unlike the other component types here that scripts can add, which
  // reach it through UIBehaviour.
  RegisterComponentType<CanvasGroup>("Engine.UI.CanvasGroup", LuaAdding::Allowed, [](auto& t) {
    t.template Base<engine::Behaviour>();
    t.Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
    t.Property("interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable);
    t.Property("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
    t.Property("ignoreParentGroups", &CanvasGroup::IgnoreParentGroups,
               &CanvasGroup::SetIgnoreParentGroups);
  });
}

// The sizes are plain settings here, each with a getter and a setter. On a LayoutGroup the
// properties named minWidth, preferredWidth, minHeight and preferredHeight can be read but not
// written.
void RegisterLayoutElement() {
  RegisterComponentType<LayoutElement>("Engine.UI.LayoutElement", LuaAdding::Allowed, [](auto& t) {
    using E = LayoutElement;
    t.template Base<UIBehaviour>();
    t.Property("ignoreLayout", &E::IgnoreLayout, &E::SetIgnoreLayout);
    t.Property("minWidth", &E::MinWidth, &E::SetMinWidth);
    t.Property("minHeight", &E::MinHeight, &E::SetMinHeight);
    t.Property("preferredWidth", &E::PreferredWidth, &E::SetPreferredWidth);
    t.Property("preferredHeight", &E::PreferredHeight, &E::SetPreferredHeight);
    t.Property("flexibleWidth", &E::FlexibleWidth, &E::SetFlexibleWidth);
    t.Property("flexibleHeight", &E::FlexibleHeight, &E::SetFlexibleHeight);
  });
}

void RegisterLayoutGroups() {
  RegisterComponentType<LayoutGroup>("Engine.UI.LayoutGroup", LuaAdding::Refused, [](auto& t) {
    t.template Base<UIBehaviour>();
    t.Property("padding", &LayoutGroup::Padding, &LayoutGroup::SetPadding);
    t.Property("childAlignment", &LayoutGroup::ChildAlignment, &LayoutGroup::SetChildAlignment);
    // SizeOf covers two axes and several kinds of size in one call, so each of the four lambdas
    // fixes one pair: width means Axis::Horizontal and height means Axis::Vertical, each with Min
    // or Preferred. They ask the group at every read and have no setter.
    t.Property("minWidth",
               [](const LayoutGroup& g) { return g.SizeOf(Axis::Horizontal, LayoutSize::Min); });
    t.Property("preferredWidth", [](const LayoutGroup& g) {
      return g.SizeOf(Axis::Horizontal, LayoutSize::Preferred);
    });
    t.Property("minHeight",
               [](const LayoutGroup& g) { return g.SizeOf(Axis::Vertical, LayoutSize::Min); });
    t.Property("preferredHeight", [](const LayoutGroup& g) {
      return g.SizeOf(Axis::Vertical, LayoutSize::Preferred);
    });
  });
  // Lua knows this type as HorizontalOrVerticalLayoutGroup, while the C++ class is
  // LinearLayoutGroup. Scripts cannot add it; it carries the members shared by the two groups
  // below.
  RegisterComponentType<LinearLayoutGroup>(
      "Engine.UI.HorizontalOrVerticalLayoutGroup", LuaAdding::Refused, [](auto& t) {
        using G = LinearLayoutGroup;
        t.template Base<LayoutGroup>();
        t.Property("spacing", &G::Spacing, &G::SetSpacing);
        t.Property("childControlWidth", &G::ChildControlWidth, &G::SetChildControlWidth);
        t.Property("childControlHeight", &G::ChildControlHeight, &G::SetChildControlHeight);
        t.Property("childForceExpandWidth", &G::ChildForceExpandWidth,
                   &G::SetChildForceExpandWidth);
        t.Property("childForceExpandHeight", &G::ChildForceExpandHeight,
                   &G::SetChildForceExpandHeight);
      });
  // This type and the vertical one add no members of their own. A script that sets spacing on
  // either reaches LinearLayoutGroup, and padding comes from LayoutGroup one step further up.
  RegisterComponentType<HorizontalLayoutGroup>(
      "Engine.UI.HorizontalLayoutGroup", LuaAdding::Allowed,
      [](auto& t) { t.template Base<LinearLayoutGroup>(); });
  RegisterComponentType<VerticalLayoutGroup>("Engine.UI.VerticalLayoutGroup", LuaAdding::Allowed,
                                             [](auto& t) { t.template Base<LinearLayoutGroup>(); });

  // The three grid enums come before GridLayoutGroup, whose startCorner, startAxis and constraint
  // properties use them.
  scripting::RegisterEnum<GridCorner>("Engine.UI.GridCorner", EnumNamesOf(GridCorner{}));
  scripting::RegisterEnum<GridAxis>("Engine.UI.GridAxis", EnumNamesOf(GridAxis{}));
  scripting::RegisterEnum<GridConstraint>("Engine.UI.GridConstraint",
                                          EnumNamesOf(GridConstraint{}));
  RegisterComponentType<GridLayoutGroup>(
      "Engine.UI.GridLayoutGroup", LuaAdding::Allowed, [](auto& t) {
        using G = GridLayoutGroup;
        t.template Base<LayoutGroup>();
        t.Property("cellSize", &G::CellSize, &G::SetCellSize);
        // A separate property from the spacing of the linear groups, because GridLayoutGroup
        // derives from LayoutGroup directly.
        t.Property("spacing", &G::Spacing, &G::SetSpacing);
        t.Property("startCorner", &G::StartCorner, &G::SetStartCorner);
        t.Property("startAxis", &G::StartAxis, &G::SetStartAxis);
        t.Property("constraint", &G::Constraint, &G::SetConstraint);
        t.Property("constraintCount", &G::ConstraintCount, &G::SetConstraintCount);
      });

  // A static class has functions but no instances. Both functions take the UIRectangle itself, not
  // the layout group beside it, and their named parameters differ: layoutRoot for the first and
  // rect for the second.
  scripting::RegisterStaticClass("Engine.UI.LayoutRebuilder", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("ForceRebuildLayoutImmediate", [](UIRectangle& rect) {
       LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
     }).Named({"layoutRoot"});
    t.StaticMethod("MarkLayoutForRebuild", [](UIRectangle& rect) {
       LayoutRebuilder::MarkLayoutForRebuild(rect);
     }).Named({"rect"});
  });
}

void RegisterCanvasScaler() {
  scripting::RegisterEnum<ScaleMode>("Engine.UI.ScaleMode", EnumNamesOf(ScaleMode{}));
  RegisterComponentType<CanvasScaler>("Engine.UI.CanvasScaler", LuaAdding::Allowed, [](auto& t) {
    using S = CanvasScaler;
    t.template Base<UIBehaviour>();
    t.Property("uiScaleMode", &S::Mode, &S::SetMode);
    // Bound to the scaler's ConstantScaleFactor. Canvas has a scaleFactor as well, which goes to a
    // different setter on a different component, so the two must not be mixed up when editing.
    t.Property("scaleFactor", &S::ConstantScaleFactor, &S::SetConstantScaleFactor);
    t.Property("referenceResolution", &S::ReferenceResolution, &S::SetReferenceResolution);
    t.Property("matchWidthOrHeight", &S::MatchWidthOrHeight, &S::SetMatchWidthOrHeight);
    t.Method("ScaleFactorFor", &S::ScaleFactorFor);
  });
}

}  // namespace

// RegisterCanvases has to stay first, since it registers the UIBehaviour base that the later
// helpers build on.
void RegisterEngineUILayoutLuaTypes() {
  RegisterCanvases();
  RegisterCanvasGroup();
  RegisterLayoutElement();
  RegisterLayoutGroups();
  RegisterCanvasScaler();
}

}  // namespace luabridge
