#pragma once
// The registration functions of the UI toolkit's parts, each in its own file;
// RegisterEngineUILuaTypes and RegisterUIToolkitLuaTypes call them.

namespace luabridge {

// CS.Engine.Events: event records, raycast results and their list, raycasters,
// the event system, input modules, and EventRouting (Execute,
// ExecuteHierarchy, GetEventHandler, CanHandle by EventKind or by the named
// handler kinds such as EventRouting.pointerClickHandler).
void RegisterEventSystemLuaTypes();
// CS.Engine.UI: Toggle, ToggleGroup, Slider, ScrollBar, ScrollRectangle, Dropdown
// (with DropdownOption), InputField, and their events.
void RegisterUIControlsLuaTypes();
// CS.Engine.UI: LayoutElement, HorizontalLayoutGroup, VerticalLayoutGroup,
// GridLayoutGroup, LayoutRebuilder, CanvasScaler; CS.Engine.RectOffset.
void RegisterUILayoutLuaTypes();
// CS.Engine.UI: Font, FontStyle, the wrap modes, Outline.
void RegisterUIGraphicsLuaTypes();

}  // namespace luabridge
