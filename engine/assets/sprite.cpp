/*
 * Builds a sprite as a checked rectangle of a texture and converts that rectangle to texture
 * coordinates. The constructor holds the geometry checks, so WholeTexture only supplies a
 * rectangle covering the texture.
 */
#include "engine/assets/sprite.h"

#include <stdexcept>

namespace engine {

Sprite::Sprite(std::string name, Ref<Texture> texture, Rect rect, Vector2 pivot,
               float pixels_per_unit, Vector4 border)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixels_per_unit_(pixels_per_unit),
      border_(border) {
  SetName(std::move(name));
  // Tests the member, since the parameter has been moved from.
  if (!texture_) throw std::invalid_argument("a sprite needs a texture");
  // Written as a negated "all hold" so that a NaN, which fails every comparison, is refused too.
  if (!(rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
        rect.XMax() <= float(texture_->Width()) && rect.YMax() <= float(texture_->Height())))
    throw std::invalid_argument("a sprite's rectangle must lie inside its texture");
  if (!(pixels_per_unit > 0 && std::isfinite(pixels_per_unit)))
    throw std::invalid_argument("a sprite's pixels per unit must be positive");
  if (!IsFinite(pivot)) throw std::invalid_argument("a sprite's pivot must be finite");
  if (!(border.x >= 0 && border.y >= 0 && border.z >= 0 && border.w >= 0 &&
        border.x + border.z <= rect.width && border.y + border.w <= rect.height))
    throw std::invalid_argument("a sprite's border must fit inside its rectangle");
}

Ref<Sprite> Sprite::WholeTexture(std::string name, Ref<Texture> texture) {
  // Needed before the constructor's own check, because the next line already reads the texture's
  // size.
  if (!texture) throw std::invalid_argument("a sprite needs a texture");
  Rect rect{0, 0, float(texture->Width()), float(texture->Height())};
  return std::make_shared<Sprite>(std::move(name), std::move(texture), rect);
}

Rect Sprite::UVRect() const {
  if (!HasPixels()) return {};
  float w = float(texture_->Width()), h = float(texture_->Height());
  // A 64 x 32 rectangle at (128, 0) in a 256 x 128 texture gives {0.5, 0, 0.25, 0.25}.
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
