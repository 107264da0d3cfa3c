#pragma once
// Scene files as text people read and diff: two-space indents, one key per
// line, short arrays of plain values (a position, a colour) on one line, keys
// in the order they were put in.

#include <string>

#include "engine/scene_data/json_settings_codec.h"

namespace engine {

std::string SceneJsonText(const SceneJson& json);

}  // namespace engine
