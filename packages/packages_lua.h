#pragma once
// The Lua types of the platform packages' stand-ins: the text renderer
// (CS.TextRendering), the audio middleware (CS.AudioEvents), the in-app web
// view (CS.WebView) and the second install-attribution SDK
// (CS.InstallTracking). Register once at start-up, before the Lua environment
// is created. Their component kinds go to the engine's kinds, where the Lua
// bridge finds them: obj:AddComponent(CS.WebView.WebPanel).

namespace packages {

void RegisterLuaTypes();

}  // namespace packages
