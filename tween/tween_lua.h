#pragma once

namespace tweening {

// The tweening library under CS.Tweening: Tweens (the entry point), Tween,
// PropertyTween, TweenSequence, the enumerations, and the shortcut
// operations (Tweening.Shortcuts) on transforms, scene objects, UI
// rectangles, canvas groups, graphics, images and texts.
void RegisterLuaTypes();

}  // namespace tweening
