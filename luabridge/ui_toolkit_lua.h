#pragma once
// Lua exposure of the UI toolkit types that a build's first screens need,
// under CS.Engine:
//   Vector2          Vector2(), Vector2(x, y); x, y
//   Color            Color(r, g, b[, a]); r, g, b, a
//   Sprite           name, width, height (read-only)
//   Resources        LoadSprite(name): the build resource name + ".png", or nil
//   UIRectangle      anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta
//   Graphic          color, raycastTarget
//   Image            sprite, type (ImageType), fillMethod (FillMethod),
//                    fillAmount, fillOrigin, preserveAspect, SetNativeSize()
//   Text             text, fontSize, alignment (TextAlignment), lineSpacing
//   CanvasGroup      alpha, interactable, blocksRaycasts, ignoreParentGroups
//   Selectable       interactable
//   Button           onClick: AddListener(fn), RemoveAllListeners(), Invoke()
// Image, Text, CanvasGroup and Button can be added from Lua
// (obj:AddComponent(CS.Engine.Button)); a graphic brings its UI rectangle.
//
// A Lua function added to a button's click is held by a disposable component
// on the button's object, so the Lua manager's shutdown (or the object's
// destruction) lets go of it before the Lua environment is disposed.

namespace luabridge {

void RegisterUIToolkitLuaTypes();

}  // namespace luabridge
