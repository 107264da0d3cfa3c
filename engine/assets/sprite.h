#pragma once
// A sprite: a rectangle of a texture with a pivot, drawn at pixels_per_unit
// texture pixels per unit (100: one UI unit per pixel on a reference canvas).

#include <string>

#include "engine/assets/texture.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Sprite : public Object {
 public:
  // The pixels per unit at which a sprite's pixel shows as one UI unit.
  static constexpr float kReferencePixelsPerUnit = 100;

  // rect is in texture pixels and must lie inside the texture; pivot is
  // normalized within rect; border (left, bottom, right, top, in pixels) marks
  // the edges that stay unstretched when the sprite is drawn sliced. Throws
  // std::invalid_argument for a rectangle outside the texture, a border wider
  // than the rectangle or a pixels-per-unit that is not positive.
  Sprite(std::string name, Ref<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
         float pixels_per_unit = 100, Vector4 border = {});
  // The whole texture, pivot in the centre.
  static Ref<Sprite> WholeTexture(std::string name, Ref<Texture> texture);

  // Null once the sprite is destroyed.
  const Ref<Texture>& GetTexture() const { return texture_; }
  // Whether there are pixels to draw: neither the sprite nor its texture was
  // destroyed.
  bool HasPixels() const { return texture_ && !texture_->IsDestroyed(); }
  Rect TextureRect() const { return rect_; }
  Vector2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixels_per_unit_; }
  Vector4 Border() const { return border_; }
  // Size in pixels (of the rectangle).
  float Width() const { return rect_.width; }
  float Height() const { return rect_.height; }
  Vector2 Size() const { return rect_.Size(); }
  // The rectangle in texture coordinates (0..1); empty without pixels.
  Rect UVRect() const;

 private:
  // Lets go of the texture; the rectangle, pivot and border stay.
  void ReleaseContents() override { texture_.reset(); }

  Ref<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixels_per_unit_;
  Vector4 border_;
};

}  // namespace engine
