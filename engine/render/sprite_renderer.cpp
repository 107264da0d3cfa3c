/*
 * Works out the local boxes that sprites and sprite masks cover, and checks the settings passed to
 * its setters. SpriteLocalBounds gives the box at the sprite's natural size; the mask uses it as
 * it is, while the renderer rescales it by the stored size in the stretched modes.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

std::optional<Bounds> SpriteLocalBounds(const Sprite* sprite, bool flip_x, bool flip_y) {
  if (!sprite) return std::nullopt;
  const float ppu = sprite->PixelsPerUnit();
  const Vector2 size = sprite->Size() / ppu;
  // The pivot sits at the object's origin.
  Vector2 center = Scale(Vector2{0.5f, 0.5f} - sprite->Pivot(), size);
  // Mirroring turns about the pivot, so just the centre moves: pivot (0, 0) and size 2 by 1 give
  // centre (1, 0.5), or (-1, 0.5) when flipped in x.
  if (flip_x) center.x = -center.x;
  if (flip_y) center.y = -center.y;
  return Bounds{ToVector3(center), ToVector3(size * 0.5f)};
}

void SpriteRenderer::SetSprite(Ref<Sprite> sprite) {
  sprite_ = std::move(sprite);
  if (sprite_) size_ = sprite_->Size() / sprite_->PixelsPerUnit();
}

Vector2 SpriteRenderer::Size() const {
  if (drawMode == SpriteDrawMode::Simple && sprite_)
    return sprite_->Size() / sprite_->PixelsPerUnit();
  return size_;
}

void SpriteRenderer::SetSize(Vector2 size) {
  if (!IsFinite(size) || size.x < 0 || size.y < 0)
    throw std::invalid_argument("a sprite renderer's size must be finite and 0 or more");
  size_ = size;
}

std::optional<Bounds> SpriteRenderer::LocalBounds() const {
  auto bounds = SpriteLocalBounds(sprite_.get(), flipX, flipY);
  if (!bounds || drawMode == SpriteDrawMode::Simple) return bounds;
  // Stretched around the pivot: the box scales by the drawn size over the sprite's.
  const Vector2 own = ToVector2(bounds->Size());
  // A side of zero length gets factor 0, which avoids dividing by zero.
  const Vector2 k{own.x > 0 ? size_.x / own.x : 0, own.y > 0 ? size_.y / own.y : 0};
  return Bounds{ToVector3(Scale(ToVector2(bounds->center), k)), ToVector3(size_ * 0.5f)};
}

void SpriteMask::SetAlphaCutoff(float cutoff) {
  // The negated test also catches NaN, which fails the comparison.
  if (!(cutoff >= 0)) throw std::invalid_argument("a sprite mask's alphaCutoff must be 0 or more");
  alphaCutoff = std::min(cutoff, 1.0f);
}

std::optional<Bounds> SpriteMask::LocalBounds() const {
  return SpriteLocalBounds(sprite.get());
}

}  // namespace engine
