#pragma once
// Build resources: text assets and sprites from the build's resource folder,
// looked up by resource name. A missing resource is an absent result; one that
// is there but cannot be read whole is an error (std::runtime_error). A sprite
// file that is read but does not decode is absent, with an error line in the log.
// A Resources is a light handle on its folder: Engine::BuildResources makes
// one on the engine's resource root. Absence is silent, as the module loaders
// want it; a handle from ReportingMissing() logs one line naming each resource
// asked for and not found (what Lua's loads use).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/object.h"

namespace engine {

class Sprite;

struct TextAsset {
  std::string name;   // resource name, e.g. "a/b.lua"
  std::string bytes;  // raw file content
  const std::string& Text() const { return bytes; }
};

class Resources {
 public:
  explicit Resources(std::filesystem::path root);
  const std::filesystem::path& Root() const { return root_; }
  // The same folder; a load that finds nothing logs a line naming the resource.
  Resources ReportingMissing() const;

  // The file root/name, exactly. Names that leave the resource folder are absent.
  std::optional<TextAsset> LoadText(const std::string& name) const;
  // The PNG file root/name + ".png" as a sprite of the whole image, named
  // name, pivot in the centre, 100 pixels per unit; null when absent.
  Ref<Sprite> LoadSprite(const std::string& name) const;

 private:
  std::optional<std::filesystem::path> Resolve(const std::string& name) const;
  std::optional<std::string> ReadFile(const std::string& file_name) const;
  void NoteMissing(const char* load, const std::string& name) const;
  std::filesystem::path root_;
  bool report_missing_ = false;
};

}  // namespace engine
