/*
 * Keeps a list of sprites for lookup by name and can cut that list from a texture grid. The
 * constructor, which FromGrid also ends in, passes each sprite through Add, whose refusal of nulls
 * lets GetSprite dereference entries unchecked.
 */
#include "engine/render/sprite_atlas.h"

#include <stdexcept>
#include <utility>

namespace engine {

SpriteAtlas::SpriteAtlas(std::string name, std::vector<Ref<Sprite>> sprites) {
  SetName(std::move(name));
  for (auto& sprite : sprites) Add(std::move(sprite));
}

Ref<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
  for (const auto& sprite : sprites_)
    if (sprite->Name() == name) return sprite;
  return nullptr;
}

void SpriteAtlas::Add(Ref<Sprite> sprite) {
  if (!sprite) throw std::invalid_argument("a sprite atlas cannot hold a null sprite");
  if (GetSprite(sprite->Name()))
    throw std::invalid_argument("the sprite atlas \"" + Name() + "\" already has a sprite \"" +
                                sprite->Name() + "\"");
  sprites_.push_back(std::move(sprite));
}

Ref<SpriteAtlas> SpriteAtlas::FromGrid(std::string name, Ref<Texture> texture, int columns,
                                       int rows, float pixels_per_unit) {
  if (!texture) throw std::invalid_argument("a sprite atlas grid needs a texture");
  if (columns < 1 || rows < 1)
    throw std::invalid_argument("a sprite atlas grid needs at least one column and one row");
  // The division is in whole pixels: a width of 100 over 3 columns gives cells of 33 and leaves 1
  // pixel unused at the right.
  const float w = float(texture->Width() / columns), h = float(texture->Height() / rows);
  if (w < 1 || h < 1)
    throw std::invalid_argument("a sprite atlas grid's cells must be a pixel or more");
  std::vector<Ref<Sprite>> sprites;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      // Rows count from the top but y from the bottom: with height 64 and 2 rows, row 0 starts at
      // y = 32 and row 1 at 0.
      const float y = float(texture->Height()) - float(row + 1) * h;
      sprites.push_back(std::make_shared<Sprite>(name + "_" + std::to_string(sprites.size()),
                                                 texture, Rect{float(column) * w, y, w, h},
                                                 Vector2{0.5f, 0.5f}, pixels_per_unit));
    }
  // The name is moved only now, as the loop needed it for each sprite.
  return std::make_shared<SpriteAtlas>(std::move(name), std::move(sprites));
}

}  // namespace engine
