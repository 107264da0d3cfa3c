/*
 * Loads text files and PNG sprites from below one root folder. Both loaders first pass the name
 * through Resolve, and a name it turns down ends as an absent result. Text is read whole, while a
 * sprite needs just the start of its file.
 */
#include "engine/resources.h"

#include <array>
#include <fstream>

#include "engine/png_header.h"
#include "engine/relative_path.h"
#include "engine/whole_file.h"

namespace engine {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> Resources::Resolve(const std::string& name) const {
  return ResolveInside(root_, name);
}

std::optional<TextAsset> Resources::LoadText(const std::string& name) const {
  auto path = Resolve(name);
  if (!path) return std::nullopt;
  // A folder holds resources and is none itself; anything else that is there
  // must read whole.
  std::error_code ec;
  // A failed lookup gives false here instead of throwing, which leaves the outcome to the read
  // below.
  if (std::filesystem::is_directory(*path, ec)) return std::nullopt;
  auto bytes = ReadWholeFile(*path);
  if (!bytes) return std::nullopt;
  return TextAsset{name, std::move(*bytes)};
}

std::optional<Sprite> Resources::LoadSprite(const std::string& name) const {
  auto path = Resolve(name + ".png");
  if (!path) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  // The pixel size is in the header, so no image data is read or decoded.
  std::array<char, kPngHeaderSize> header{};
  if (!in.read(header.data(), header.size())) return std::nullopt;
  const auto size = ReadPngSize(std::string_view(header.data(), header.size()));
  if (!size) return std::nullopt;
  return Sprite{name, size->width, size->height};
}

}  // namespace engine
