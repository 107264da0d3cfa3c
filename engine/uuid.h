#pragma once
#include <string>

namespace engine {

// A new random (version 4) UUID: 36 characters, lower-case hexadecimal digits
// in groups of 8-4-4-4-12 joined by hyphens.
std::string GenerateRandomUuid();

}  // namespace engine
