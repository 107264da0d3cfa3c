#pragma once
// Scales a root canvas to the screen. With a constant pixel size the scale is
// a fixed factor. Scaling with the screen size compares the screen with a
// reference resolution and blends the width and height ratios in log space by
// the match factor (0: match the width, 1: match the height), so a canvas that
// matches the height is always reference-height units tall.

#include "engine/math.h"
#include "engine/settings_fields.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

constexpr auto EnumNamesOf(ScaleMode) {
  return std::to_array<EnumName<ScaleMode>>(
      {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
       {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
}

class CanvasScaler : public UIBehaviour {
 public:
  M3_SCENE_SETTINGS(CanvasScaler)

 public:
  template <class V>
  static void Settings(V& v) {
    using S = CanvasScaler;
    v("uiScaleMode", &S::mode_);
    v("scaleFactor", &S::ConstantScaleFactor, &S::SetConstantScaleFactor);
    v("referenceResolution", &S::ReferenceResolution, &S::SetReferenceResolution);
    v("matchWidthOrHeight", &S::MatchWidthOrHeight, &S::SetMatchWidthOrHeight);
  }

  ScaleMode Mode() const { return mode_; }
  void SetMode(ScaleMode mode) { mode_ = mode; }
  // The factor of ConstantPixelSize; throws std::invalid_argument unless positive.
  float ConstantScaleFactor() const { return constant_factor_; }
  void SetConstantScaleFactor(float factor);
  // Throws std::invalid_argument unless both sides are positive.
  Vector2 ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(Vector2 resolution);
  // Clamped to 0..1; throws std::invalid_argument for NaN.
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);

  // The scale factor for a screen of that size; a screen without a positive
  // size scales by 1.
  float ScaleFactorFor(Vector2 screen) const;

 protected:
  // A canvas keeps the scaler on its object; these tell it to look again.
  void OnCreate() override;
  void OnDestroy() override;

 private:
  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  float constant_factor_ = 1;
  Vector2 reference_{720, 1280};
  float match_ = 0;
};

}  // namespace engine::ui
