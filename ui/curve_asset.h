#pragma once
// An asset object holding one animation curve, `curve`, that Lua reads and
// writes. It is made from a curve or from a bundle's curve asset.

#include <utility>

#include "engine/assets/bundle_assets.h"
#include "engine/curve.h"
#include "engine/object.h"

namespace ui {

class CurveAsset : public engine::Object {
 public:
  CurveAsset() = default;
  explicit CurveAsset(engine::Curve c) : curve(std::move(c)) {}
  // Named like the bundle asset; throws std::invalid_argument when it has
  // been unloaded.
  static engine::Ref<CurveAsset> FromBundle(const engine::BundleCurve& asset);

  engine::Curve curve;

 private:
  // Destroyed: the curve has no keys.
  void ReleaseContents() override { curve = {}; }
};

}  // namespace ui
