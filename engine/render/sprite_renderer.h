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

constexpr auto EnumNamesOf(SpriteDrawMode) {
  return std::to_array<EnumName<SpriteDrawMode>>({{"Simple", SpriteDrawMode::Simple},
                                                  {"Sliced", SpriteDrawMode::Sliced},
                                                  {"Tiled", SpriteDrawMode::Tiled}});
}

class SpriteRenderer : public Renderer {
  M3_SCENE_SETTINGS(SpriteRenderer)

 public:
  // The sprite is listed as the member, so a loaded sprite leaves the
  // stretched size as the file gives it.
  template <class V>
  static void Settings(V& v) {
    Renderer::Settings(v);
    v("sprite", &SpriteRenderer::sprite_);
    v("color", &SpriteRenderer::color);
    v("flipX", &SpriteRenderer::flipX);
    v("flipY", &SpriteRenderer::flipY);
    v("drawMode", &SpriteRenderer::drawMode);
    v("size", &SpriteRenderer::StretchedSize, &SpriteRenderer::SetSize);
  }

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
  // The size the sliced and tiled modes draw at, kept while simple.
  Vector2 StretchedSize() const { return size_; }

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
  M3_SCENE_SETTINGS(SpriteMask)

 public:
  template <class V>
  static void Settings(V& v) {
    Renderer::Settings(v);
    v("sprite", &SpriteMask::sprite);
    v(
        "alphaCutoff", [](const SpriteMask& m) { return m.alphaCutoff; },
        &SpriteMask::SetAlphaCutoff);
  }

  Ref<Sprite> sprite;
  float alphaCutoff = 0.2f;
  // Clamped to 1; throws std::invalid_argument below 0 or for NaN.
  void SetAlphaCutoff(float cutoff);

 protected:
  std::optional<Bounds> LocalBounds() const override;
};

// The box a sprite covers in its object's space (mirrored sprites cover the
// mirrored box); nullopt for no sprite.
std::optional<Bounds> SpriteLocalBounds(const Sprite* sprite, bool flip_x = false,
                                        bool flip_y = false);

}  // namespace engine
