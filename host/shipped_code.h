#pragma once
// What the build and the code update ship: Lua modules and the scene files
// beside them (prefabs "<name>.prefab.json", scenes "<name>.scene.json"),
// all ciphered. One lookup for both: the code store (downloaded code, unless
// the build ignores CDN code), then the build's resources.

#include <optional>
#include <string>

namespace host {

// store_key names the file in the code store (a module path, or a scene
// file's path with its ending); resource_name in the build's resources.
// The whole file deciphered; nothing when neither has it. A file that is
// there but cannot be read throws std::runtime_error.
std::optional<std::string> ReadShippedCode(const std::string& store_key,
                                           const std::string& resource_name);

}  // namespace host
