#pragma once
// One registration function per package stand-in; each adds the component
// kinds it registers to `kinds`.

#include <vector>

#include "packages/component_kind.h"

namespace packages {

void RegisterTextRendering(std::vector<ComponentKind>& kinds);
void RegisterAudioEvents(std::vector<ComponentKind>& kinds);
void RegisterWebView(std::vector<ComponentKind>& kinds);
void RegisterInstallTracking();

}  // namespace packages
