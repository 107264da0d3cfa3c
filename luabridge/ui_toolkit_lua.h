#pragma once
// Lua exposure of the rest of the UI toolkit, under CS.Engine:
//   Color, Sprite, Resources (LoadSprite(name): the build resource name +
//   ".png", or nil); UI.ImageType, UI.FillMethod, UI.TextAnchor, UI.Text,
//   UI.CanvasGroup; and the parts in ui_toolkit_parts_lua.h: fonts and
//   outlines, the controls and their events, layout.
// Controls, graphics and layout components can be added from Lua
// (obj:AddComponent(CS.Engine.UI.Toggle)); a graphic brings its UI rectangle.
//
// A Lua function added to a control's event is held by a disposable component
// on the control's object, so the Lua manager's shutdown (or the object's
// destruction) lets go of it before the Lua environment is disposed.
namespace luabridge {

void RegisterUIToolkitLuaTypes();

}  // namespace luabridge
