#pragma once
// The demo's gem sprites, drawn with cairo: six cut stones of distinct shape
// and colour, each a faceted outline (facets shaded by a light from the top
// left), a lighter table in the middle, a rim and a highlight, on a clear
// background. Written as PNG files "<name>.png" into a folder that
// `m3pack bundle` takes as a bundle source.

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct GemStyle {
  std::string name;             // the file and asset name, "gem_red"
  std::vector<double> outline;  // vertex angles in degrees, 0 = up, clockwise
  std::vector<double> radii;    // each vertex's distance from the centre, 0..1
  double red, green, blue;      // the stone's base colour, 0..1
  double lowered = 0;           // the outline's shift down, a fraction of its reach
};

// The six gems, in the order of the board's gem codes (2 to 7).
const std::vector<GemStyle>& DemoGemStyles();

inline constexpr int kDefaultGemSide = 96;
inline constexpr int kMinGemSide = 16;
inline constexpr int kMaxGemSide = 1024;

// The PNG file of one gem, `side` x `side` pixels. Throws
// std::invalid_argument for a side outside kMinGemSide..kMaxGemSide.
std::string DrawGemPng(const GemStyle& style, int side);

// Writes every gem of DemoGemStyles() into `folder` (made if missing), each
// file whole and replaced atomically; the files written, in style order.
std::vector<std::filesystem::path> WriteGemSprites(const std::filesystem::path& folder, int side);

}  // namespace tools
