#pragma once
// One registration function per package stand-in; each registers its types
// and the kinds of its components (engine/component_kinds.h).

namespace packages {

void RegisterTextRendering();
void RegisterAudioEvents();
void RegisterWebView();
void RegisterInstallTracking();

}  // namespace packages
