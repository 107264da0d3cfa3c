/*
 * Walks the source folder and mirrors its resources into the build, comparing bytes so that
 * unchanged copies are not rewritten.
 */
#include "tools/resource_files.h"

#include <string>

#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"
#include "engine/scene_data/scene_file.h"

namespace tools {
namespace fs = std::filesystem;

namespace {

bool IsHidden(const fs::path& relative) {
  // One dotted part is enough: Textures/.cache/a.png is hidden because of its folder.
  for (const fs::path& part : relative)
    if (part.string().starts_with('.')) return true;
  return false;
}

bool IsCode(const fs::path& file) {
  return file.extension() == ".lua" || !engine::SceneFileEnding(file.filename().string()).empty();
}

}  // namespace

CopiedResources CopyResourceFiles(const fs::path& source, const fs::path& resources_folder) {
  CopiedResources result;
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file() || IsCode(entry.path())) continue;
    // Only the part below source is tested for hidden names, so a source folder that itself lies
    // under a dotted folder still works.
    const fs::path relative = entry.path().lexically_relative(source);
    if (IsHidden(relative)) continue;
    // Counted before the comparison, so files includes copies that are already up to date.
    ++result.files;
    const std::string bytes = engine::ReadExistingFile(entry.path());
    const fs::path target = resources_folder / relative;
    if (engine::ReadWholeFile(target) == bytes) continue;
    fs::create_directories(target.parent_path());
    engine::WriteFileAtomically(target, bytes);
    ++result.written;
  }
  return result;
}

}  // namespace tools
