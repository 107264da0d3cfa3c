#pragma once
// The files of a source folder that are not code (images, texts, skeletons):
// a build loads them as resources at their relative path, so `m3pack build`
// puts them into the build's resources/ as they are, beside the ciphered
// modules.

#include <cstddef>
#include <filesystem>

namespace tools {

struct CopiedResources {
  size_t files = 0;    // files of the source folder that are resources
  size_t written = 0;  // of them, files whose copy in the build changed
};

// Copies every regular file under `source` that is neither a Lua module
// (*.lua) nor a scene file to `resources_folder` at its relative path
// (Textures/demo/gem.png stays Textures/demo/gem.png). Files and folders whose
// name starts with "." are left out. A copy that already holds the bytes is
// left alone; others are written whole and replaced atomically. Files of the
// build that are not in `source` stay.
CopiedResources CopyResourceFiles(const std::filesystem::path& source,
                                  const std::filesystem::path& resources_folder);

}  // namespace tools
