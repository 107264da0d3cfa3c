#include "engine/resources.h"

#include <array>
#include <fstream>

#include "engine/whole_file.h"

namespace engine {
namespace {

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> Resources::Resolve(const std::string& name) const {
  if (root_.empty() || name.empty()) return std::nullopt;
  std::filesystem::path relative(name);
  if (relative.is_absolute()) return std::nullopt;
  for (auto& part : relative)
    if (part == "..") return std::nullopt;
  return root_ / relative;
}

std::optional<TextAsset> Resources::LoadText(const std::string& name) const {
  auto path = Resolve(name);
  if (!path) return std::nullopt;
  // A folder holds resources and is none itself; anything else that is there
  // must read whole.
  std::error_code ec;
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
  std::array<unsigned char, 24> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(std::begin(kSignature), std::end(kSignature), header.begin()))
    return std::nullopt;
  return Sprite{name, static_cast<int>(BigEndian32(&header[16])),
                static_cast<int>(BigEndian32(&header[20]))};
}

}  // namespace engine
