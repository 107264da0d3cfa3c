/*
 * Ties a ValueTrack to the life of a tween: the start is captured once, each Show applies the
 * eased share, and Release drops the track. A start taken early by ComeFrom sets captured_, so
 * Startup does not read the property again.
 */
#include "tween/property_tween.h"

#include <cmath>

#include "engine/engine.h"

namespace tweening {

PropertyTween::PropertyTween(std::shared_ptr<ValueTrack> track, double duration)
    : track_(std::move(track)), duration_(std::isfinite(duration) && duration > 0 ? duration : 0) {}

void PropertyTween::ComeFrom() {
  if (!IsActive() || Started() || captured_ || Target().Gone()) return;
  const auto track = track_;
  bool ok = false;
  engine::Engine::Guard("Tween start values", [&] {
    // Captured before Apply writes, since that write replaces the current value, which is where
    // the change has to end.
    track->Capture(Relative(), true);
    captured_ = true;
    track->Apply(0, 0);
    ok = true;
  });
  if (!ok) Kill();
}

void PropertyTween::Startup() {
  if (captured_) return;
  // A target destroyed before the start: nothing is read from it.
  if (Target().Gone()) {
    Kill();
    return;
  }
  const auto track = track_;
  track->Capture(Relative(), false);
  captured_ = true;
}

void PropertyTween::Show(double, float eased, int increments, bool) {
  if (Target().Gone()) {
    Kill();
    return;
  }
  const auto track = track_;
  track->Apply(eased, increments);
}

void PropertyTween::Release(bool) {
  track_.reset();
}

}  // namespace tweening
