#pragma once
// A colour that changes over a 0..1 range (a particle's life, for one): colour
// keys and alpha keys, each at a time in 0..1, blended between neighbours or
// held until the next key.

#include <utility>
#include <vector>

#include "engine/enum_names.h"
#include "engine/math.h"

namespace engine {

struct ColorKey {
  Color color;  // its alpha is ignored: the alpha keys give alpha
  float time = 0;
  template <class V>
  static void Settings(V& v) {
    v("color", &ColorKey::color);
    v("time", &ColorKey::time);
  }
  ColorKey() = default;
  ColorKey(Color c, float t) : color(c), time(t) {}
};

struct AlphaKey {
  float alpha = 1;
  float time = 0;
  template <class V>
  static void Settings(V& v) {
    v("alpha", &AlphaKey::alpha);
    v("time", &AlphaKey::time);
  }
  AlphaKey() = default;
  AlphaKey(float a, float t) : alpha(a), time(t) {}
};

enum class GradientMode {
  Blend,  // linear between the neighbouring keys
  Fixed,  // the value of the first key at or after the time
};

constexpr auto EnumNamesOf(GradientMode) {
  return std::to_array<EnumName<GradientMode>>(
      {{"Blend", GradientMode::Blend}, {"Fixed", GradientMode::Fixed}});
}

class ColorGradient {
 public:
  // Opaque white throughout.
  ColorGradient();

  // As a settings record; each list goes through SetKeys' checks.
  template <class V>
  static void Settings(V& v) {
    v("mode", &ColorGradient::mode);
    v("colorKeys", &ColorGradient::ColorKeys, &ColorGradient::SetColorKeys);
    v("alphaKeys", &ColorGradient::AlphaKeys, &ColorGradient::SetAlphaKeys);
  }

  // Both lists replace the old ones, sorted by time. Throws
  // std::invalid_argument for an empty list, more than kMaxKeys keys, or a
  // time outside 0..1 or a value that is not finite.
  void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
  const std::vector<ColorKey>& ColorKeys() const { return colors_; }
  const std::vector<AlphaKey>& AlphaKeys() const { return alphas_; }
  void SetColorKeys(std::vector<ColorKey> colors) { SetKeys(std::move(colors), alphas_); }
  void SetAlphaKeys(std::vector<AlphaKey> alphas) { SetKeys(colors_, std::move(alphas)); }

  GradientMode mode = GradientMode::Blend;

  // The colour at time t, clamped to 0..1; before the first key its value,
  // after the last key its value.
  Color Evaluate(float t) const;

  static constexpr size_t kMaxKeys = 8;

 private:
  std::vector<ColorKey> colors_;
  std::vector<AlphaKey> alphas_;
};

}  // namespace engine
