/*
 * Turns a prefab or scene name into objects: the name plus a fixed ending gives a file name,
 * ReadSceneFile fetches the text, and the engine's scene data code parses it. A prefab is parsed
 * during the call that asks for it. Scenes go through a finder set on the engine's scene
 * directory, which parses the file when asked for a name and returns a builder that creates the
 * objects later.
 */
#include "host/scene_files.h"

#include <stdexcept>

#include "engine/engine.h"
#include "engine/io/relative_path.h"
#include "engine/io/whole_file.h"
#include "engine/log.h"
#include "engine/scene_data/scene_assets.h"
#include "engine/scene_directory.h"
#include "host/lua_manager.h"
#include "host/shipped_code.h"

namespace host {
namespace {

// Scene files come from where the modules come from: a source folder given
// to the runner (plain), or else the shipped code (ciphered).
std::optional<std::string> ReadSceneFile(const std::string& file_name) {
  // A C path ends at the first NUL byte, so such a name could open a different file than the one
  // asked for.
  if (file_name.find('\0') != std::string::npos) return std::nullopt;
  if (auto source = LuaManager::SourceFolder()) {
    auto file = engine::ResolveInside(source->Folder(), file_name);
    // With a source folder set, a file missing there is reported as missing; the shipped code is
    // not tried as well.
    return file ? engine::ReadWholeFile(*file) : std::nullopt;
  }
  return ReadShippedCode(file_name, file_name);
}

}  // namespace

std::shared_ptr<engine::Prefab> LoadPrefab(const std::string& name) {
  const std::string file_name = name + std::string(engine::kPrefabFileEnding);
  auto text = ReadSceneFile(file_name);
  if (!text) {
    engine::Log::Error("no prefab named \"" + name + "\" (" + file_name + ")");
    return nullptr;
  }
  return engine::Prefab::FromText(*text, file_name,
                                  engine::ResourceAssets(engine::Engine::Current()));
}

void FindScenesInSceneFiles(engine::Engine& engine) {
  engine.Scenes().SetSceneFinder([](const std::string& name) -> engine::SceneDirectory::Builder {
    const std::string file_name = name + std::string(engine::kSceneFileEnding);
    auto text = ReadSceneFile(file_name);
    if (!text) return {};
    std::shared_ptr<const engine::SceneFile> file;
    try {
      file = std::make_shared<engine::SceneFile>(engine::ParseSceneFile(*text, file_name));
    } catch (const engine::SceneDataError& e) {
      throw std::invalid_argument(e.Line(file_name));
    }
    // The builder shares ownership of the parsed file, which therefore outlives the finder call
    // and is not parsed again when the builder runs.
    return [file](engine::Engine& e) {
      try {
        engine::BuildSceneObjects(e, *file, nullptr, engine::ResourceAssets(e));
      } catch (const engine::SceneDataError& error) {
        engine::Log::Error(error.Line(file->source));
      }
    };
  });
}

}  // namespace host
