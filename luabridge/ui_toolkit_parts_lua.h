#pragma once
// The registration functions of the UI toolkit's parts, each in its own file;
// RegisterUIToolkitLuaTypes calls them.

namespace luabridge {

// CS.Engine.UI: Toggle, ToggleGroup, Slider, ScrollBar, ScrollRectangle, Dropdown
// (with DropdownOption), InputField, and their events.
void RegisterUIControlsLuaTypes();
// CS.Engine.UI: LayoutElement, HorizontalLayoutGroup, VerticalLayoutGroup,
// GridLayoutGroup, LayoutRebuilder, CanvasScaler; CS.Engine.RectOffset.
void RegisterUILayoutLuaTypes();
// CS.Engine.UI: Font, FontStyle, the wrap modes, Outline.
void RegisterUIGraphicsLuaTypes();

}  // namespace luabridge
