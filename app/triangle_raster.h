#pragma once
// Fills triangles of a canvas mesh into a picture: colours interpolated across
// the triangle, optionally times a texture sampled bilinearly, blended source
// over. Pixels are covered when their centres are inside; an edge shared by
// two triangles covers each pixel once, so a quad at half alpha shows no seam.
// A pixel mask, when given, keeps the triangles to its open pixels.

#include "app/picture.h"
#include "app/pixel_mask.h"
#include "engine/assets/texture.h"
#include "engine/math.h"

namespace app {

struct RasterVertex {
  engine::Vector2 position;  // screen pixels, y upwards
  engine::Color color;       // not premultiplied
  engine::Vector2 uv;        // texture coordinates, (0, 0) bottom-left
};

// texture may be null: the colours alone; clip may be null: every pixel. A
// clip has the picture's size.
void FillTriangle(Picture& picture, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c, const engine::Texture* texture,
                  const PixelMask* clip = nullptr);

}  // namespace app
