#pragma once
// Draws a sprite on a scene object outside the UI, at the sprite's pixels per
// unit: tinted, optionally mirrored, whole (simple) or stretched to a size
// (sliced: borders kept; tiled: repeated). The headless engine keeps these
// settings and the world box they cover; it draws nothing itself.

#include <utility>

#include "engine/assets/sprite.h"
#include "engine/render/renderer.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
 public:
  const Ref<Sprite>& GetSprite() const { return sprite_; }
  // Also takes the sprite's size (in units) as the drawn size.
  void SetSprite(Ref<Sprite> sprite);

  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;

  // In units: the sprite's own size when simple, the stretched size otherwise.
  Vector2 Size() const;
  // Used by the sliced and tiled modes; throws std::invalid_argument for a
  // negative or non-finite size.
  void SetSize(Vector2 size);

 protected:
  std::optional<Bounds> LocalBounds() const override;

 private:
  Ref<Sprite> sprite_;
  Vector2 size_;
};

// Limits where sprites show to a sprite's shape: pixels of the mask's sprite
// with alpha above the cut-off. Nothing is masked in the headless engine;
// the settings are kept.
class SpriteMask : public Renderer {
 public:
  Ref<Sprite> sprite;
  float alphaCutoff = 0.2f;

 protected:
  std::optional<Bounds> LocalBounds() const override;
};

// The box a sprite covers in its object's space (mirrored sprites cover the
// mirrored box); nullopt for no sprite.
std::optional<Bounds> SpriteLocalBounds(const Sprite* sprite, bool flip_x = false,
                                        bool flip_y = false);

}  // namespace engine
