#pragma once
// The input that game code reads: the input source of the current event
// system's input module, the one the runner and the input scripts drive.

#include <memory>

#include "engine/events/input_source.h"

namespace engine {

// Null when there is no event system with an input module; readers then see
// no touches, no buttons held and the mouse at the origin.
std::shared_ptr<InputSource> CurrentInput();

}  // namespace engine
