#pragma once
// The common base of the UI toolkit's behaviours: canvases, canvas groups,
// graphics, controls and the event receivers built on them.

#include "engine/component.h"

namespace engine::ui {

class UIBehaviour : public Behaviour {};

}  // namespace engine::ui
