/*
 * Validates a scaler's settings and turns a screen size into a scale factor, either fixed or
 * blended from the width and height ratios.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>
#include <stdexcept>

#include "engine/hierarchy_version.h"
#include "engine/scene_object.h"

namespace engine::ui {

void CanvasScaler::OnCreate() {
  NoteHierarchyChanged();
}

void CanvasScaler::OnDestroy() {
  NoteHierarchyChanged();
}

void CanvasScaler::SetConstantScaleFactor(float factor) {
  if (!(factor > 0) || !std::isfinite(factor))
    throw std::invalid_argument("a canvas scaler's factor must be positive");
  constant_factor_ = factor;
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
  // The setters keep both reference sides positive and finite, which ScaleFactorFor relies on when
  // it divides by them and takes logarithms.
  if (!(resolution.x > 0 && resolution.y > 0) || !IsFinite(resolution))
    throw std::invalid_argument("a reference resolution must have a positive width and height");
  reference_ = resolution;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  if (std::isnan(match)) throw std::invalid_argument("a match factor must be a number");
  match_ = Clamp01(match);
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return constant_factor_;
  if (!(screen.x > 0 && screen.y > 0)) return 1;
  // Blending the logarithms makes the factor symmetric: a screen twice as wide
  // and half as tall as the reference scales by 1 at match 0.5.
  double log_width = std::log2(double(screen.x) / reference_.x);
  double log_height = std::log2(double(screen.y) / reference_.y);
  // For a 720 by 1280 reference and a 1440 by 1280 screen the logarithms are 1 and 0, so the
  // factor is 2 at match 0, about 1.41 at 0.5 and 1 at match 1.
  return static_cast<float>(std::exp2(log_width + (log_height - log_width) * match_));
}

}  // namespace engine::ui
