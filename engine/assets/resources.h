#pragma once
// Build resources: text assets and sprites from the build's resource folder,
// looked up by resource name. A missing resource is an absent result; one that
// is there but cannot be read whole is an error (std::runtime_error). A sprite
// file that is read but does not decode is absent, with an error line in the log.
// A Resources is a light handle on its folder: Engine::BuildResources makes
// one on the engine's resource root.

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

  // The file root/name, exactly. Names that leave the resource folder are absent.
  std::optional<TextAsset> LoadText(const std::string& name) const;
  // The PNG file root/name + ".png" as a sprite of the whole image, named
  // name, pivot in the centre, 100 pixels per unit; null when absent.
  Ref<Sprite> LoadSprite(const std::string& name) const;

 private:
  std::optional<std::filesystem::path> Resolve(const std::string& name) const;
  std::optional<std::string> ReadFile(const std::string& file_name) const;
  std::filesystem::path root_;
};

}  // namespace engine
