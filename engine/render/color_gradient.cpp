/*
 * Stores colour keys and alpha keys as two separate lists and samples both at a given time.
 * SetKeys checks and sorts its own copies before it replaces the stored lists, so a rejected call
 * leaves the gradient as it was. Sampling depends on what that step guarantees: each list has at
 * least one key and is in time order.
 */
#include "engine/render/color_gradient.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

template <class Key>
void CheckAndSort(std::vector<Key>& keys, const char* what) {
  if (keys.empty() || keys.size() > ColorGradient::kMaxKeys)
    throw std::invalid_argument(std::string("a colour gradient needs 1 to 8 ") + what +
                                " keys, not " + std::to_string(keys.size()));
  // Written as a negated range test so that a NaN time is rejected too; NaN would also break the
  // ordering the sort needs.
  for (const Key& key : keys)
    if (!(key.time >= 0 && key.time <= 1))
      throw std::invalid_argument(std::string("a colour gradient's ") + what +
                                  " key times must lie in 0..1");
  // Keys with equal times keep the order they were given in. That order matters: at exactly the
  // shared time the first of them applies, and just after it blending starts from the last, which
  // makes a hard step.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

// value(key) at t over keys sorted by time.
template <class Key, class Value, class Mix>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value (*value)(const Key&),
             Mix mix) {
  if (t <= keys.front().time) return value(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    if (mode == GradientMode::Fixed) return value(keys[i]);
    const float span = keys[i].time - keys[i - 1].time;
    // Here t lies after the previous key and no later than this one. With keys at 0.2 and 0.6, t =
    // 0.3 gives a weight of 0.1 / 0.4 = 0.25 towards the later key.
    return mix(value(keys[i - 1]), value(keys[i]), span > 0 ? (t - keys[i - 1].time) / span : 1.f);
  }
  return value(keys.back());
}

}  // namespace

ColorGradient::ColorGradient()
    : colors_{{Color{1, 1, 1, 1}, 0}, {Color{1, 1, 1, 1}, 1}}, alphas_{{1, 0}, {1, 1}} {}

void ColorGradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
  CheckAndSort(colors, "colour");
  CheckAndSort(alphas, "alpha");
  for (const ColorKey& key : colors)
    if (!std::isfinite(key.color.r) || !std::isfinite(key.color.g) || !std::isfinite(key.color.b))
      throw std::invalid_argument("a colour gradient's colours must be finite");
  for (const AlphaKey& key : alphas)
    if (!std::isfinite(key.alpha))
      throw std::invalid_argument("a colour gradient's alphas must be finite");
  colors_ = std::move(colors);
  alphas_ = std::move(alphas);
}

Color ColorGradient::Evaluate(float t) const {
  // NaN is mapped to 0 before sampling, because it would fail each comparison in Sample and end up
  // in the blend weight.
  t = std::isnan(t) ? 0.f : Clamp01(t);
  const Color rgb = Sample<ColorKey, Color>(
      colors_, t, mode, [](const ColorKey& k) { return k.color; },
      [](Color a, Color b, float k) {
        return Color{Lerp(a.r, b.r, k), Lerp(a.g, b.g, k), Lerp(a.b, b.b, k), 1};
      });
  const float alpha = Sample<AlphaKey, float>(
      alphas_, t, mode, [](const AlphaKey& k) { return k.alpha; },
      [](float a, float b, float k) { return Lerp(a, b, k); });
  return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace engine
