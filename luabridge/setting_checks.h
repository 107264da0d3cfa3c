#pragma once
// Checks of the numbers Lua gives engine settings, shared by the registration
// files that take them.

#include <cmath>
#include <stdexcept>
#include <string>

namespace luabridge {

// A setting from Lua: a finite number of at least lo.
inline float AtLeast(float value, float lo, const char* what) {
  if (!(std::isfinite(value) && value >= lo))
    throw std::invalid_argument(std::string(what) + " must be a finite number of at least " +
                                std::to_string(lo));
  return value;
}

}  // namespace luabridge
