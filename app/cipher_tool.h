#pragma once
// Ciphering of Lua files for a build's resources, with the build's own key
// (the "cryptKey" of its config.json). The same operation deciphers.

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Installs the cipher key of build_folder/config.json (the whole file is
// checked, as at start-up). Throws host::BuildConfigError.
void UseKeyOfBuild(const std::filesystem::path& build_folder);

// Ciphers one file into another, written whole and replaced atomically.
void CipherFile(const std::filesystem::path& input, const std::filesystem::path& output);

// Ciphers every "*.lua" file under source_folder into resources_folder at the
// same relative path (a/b.lua -> resources/a/b.lua, the resource of module
// a.b). Returns the relative paths written, sorted.
std::vector<std::string> CipherTree(const std::filesystem::path& source_folder,
                                    const std::filesystem::path& resources_folder);

}  // namespace app
