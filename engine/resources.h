#pragma once
// Build resources: text assets and sprites from the build's resource folder,
// looked up by resource name. A missing resource is an absent result; one that
// is there but cannot be read whole is an error (std::runtime_error).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct TextAsset {
  std::string name;   // resource name, e.g. "a/b.lua"
  std::string bytes;  // raw file content
  const std::string& Text() const { return bytes; }
};

struct Sprite {
  std::string name;  // resource name without extension
  int width = 0;     // pixels
  int height = 0;
};

class Resources {
 public:
  explicit Resources(std::filesystem::path root);
  const std::filesystem::path& Root() const { return root_; }

  // The file root/name, exactly. Names that leave the resource folder are absent.
  std::optional<TextAsset> LoadText(const std::string& name) const;
  // The PNG file root/name + ".png"; its size comes from the PNG header.
  std::optional<Sprite> LoadSprite(const std::string& name) const;

 private:
  std::optional<std::filesystem::path> Resolve(const std::string& name) const;
  std::filesystem::path root_;
};

}  // namespace engine
