/*
 * Turns a bundle's curve into an asset object of its own under the same name, refusing one already
 * destroyed.
 */
#include "ui/curve_asset.h"

#include <stdexcept>

namespace ui {

engine::Ref<CurveAsset> CurveAsset::FromBundle(const engine::BundleCurve& asset) {
  if (asset.IsDestroyed())
    throw std::invalid_argument("the curve asset \"" + asset.Name() + "\" has been unloaded");
  auto made = std::make_shared<CurveAsset>(asset.Value());
  made->SetName(asset.Name());
  return made;
}

}  // namespace ui
