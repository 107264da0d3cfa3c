/*
 * Passes each frame's clock delta and frame number to Tweens while this is the current driver, and
 * reports its own destruction there.
 */
#include "tween/tween_driver.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "tween/tweens.h"

namespace tweening {

void TweenDriver::OnFrame() {
  if (!Tweens::IsCurrentDriver(this)) return;
  const engine::ClockReading& clock = Owner().OwningEngine().Clock();
  Tweens::Update(clock.delta, clock.frame_count);
}

void TweenDriver::OnDestroy() {
  Tweens::DriverGone(this);
}

}  // namespace tweening
