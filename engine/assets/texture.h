#pragma once
// A 2D texture: RGBA pixels, 8 bits per channel, decoded from and encoded to
// PNG. Rows are stored bottom row first, so pixel (x, y) has y growing upwards
// like UI coordinates and texture coordinates. Pixels written are seen at once
// by whoever reads them (the snapshot painter); there is no GPU copy to update.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Texture : public Object {
 public:
  // The largest texture: its longest side, and its most pixels (256 MiB of
  // them). Larger sizes, as Lua or a PNG file may ask for, are refused before
  // anything is allocated.
  static constexpr int kMaxSide = 16384;
  static constexpr int64_t kMaxPixels = int64_t{1} << 26;

  // pixels holds width * height * 4 bytes, bottom row first; throws
  // std::invalid_argument when the size does not match, is not positive or
  // is beyond kMaxSide or kMaxPixels.
  Texture(int width, int height, std::vector<uint8_t> pixels);
  // Every pixel clear black (0, 0, 0, 0); the same size checks, made first.
  Texture(int width, int height);

  // Empty when a texture can have that size, otherwise why not.
  static std::string SizeProblem(int64_t width, int64_t height);

  // Decodes a PNG file's bytes (any colour type, converted to RGBA); throws
  // std::runtime_error with the decoder's reason when they are no PNG image.
  static Ref<Texture> FromPng(std::string_view bytes);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Throws std::out_of_range outside the texture.
  Color32 PixelAt(int x, int y) const;
  void SetPixelAt(int x, int y, Color32 pixel);

  // Replaces size and pixels with a PNG file's; on failure (FromPng's errors)
  // the texture stays as it was.
  void LoadPng(std::string_view bytes);
  // The pixels as a PNG file (RGBA, 8 bits per channel).
  std::string EncodePng() const;

 protected:
  // Every pixel clear black, size kept.
  void ClearPixels();
  // Destroyed: no pixels, 0 by 0.
  void ReleaseContents() override;

 private:
  // Throws std::out_of_range outside the texture.
  size_t PixelOffset(int x, int y) const;

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
