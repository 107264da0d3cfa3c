#pragma once
// A named set of sprites packed from one or more textures, looked up by
// sprite name. The sprites are the atlas's own: GetSprite gives the sprite
// itself, not a copy.

#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/object.h"

namespace engine {

class SpriteAtlas : public Object {
 public:
  // Throws std::invalid_argument for a null sprite or two of one name.
  SpriteAtlas(std::string name, std::vector<Ref<Sprite>> sprites);

  int SpriteCount() const { return static_cast<int>(sprites_.size()); }
  // Null when the atlas has no sprite of that name.
  Ref<Sprite> GetSprite(const std::string& name) const;
  const std::vector<Ref<Sprite>>& Sprites() const { return sprites_; }
  // The same checks as the constructor.
  void Add(Ref<Sprite> sprite);

  // A grid of equal cells over a texture, cut left to right, then top row
  // down, named "<prefix>_0", "<prefix>_1", ...; throws std::invalid_argument
  // for a cell count below 1 or cells smaller than a pixel.
  static Ref<SpriteAtlas> FromGrid(std::string name, Ref<Texture> texture, int columns, int rows,
                                   float pixels_per_unit = 100);

 private:
  std::vector<Ref<Sprite>> sprites_;
};

}  // namespace engine
