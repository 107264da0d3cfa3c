#include "ui/fps_display.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/ui/text.h"

namespace ui {

void FpsDisplay::OnBeforeFirstFrame() {
  StartRoutine(WarmUp());
}

engine::Routine FpsDisplay::WarmUp() {
  co_await engine::WaitSeconds{kWarmUpSeconds};
  _started = true;
}

void FpsDisplay::OnFrame() {
  if (!_started) return;
  const double duration = Owner().OwningEngine().Clock().smooth_delta;
  // Truncated toward zero; a zero duration (a clock that has not moved) reads as no rate.
  const int32_t fps =
      duration > 0 ? static_cast<int32_t>(std::min(1.0 / duration, 2147483647.0)) : 0;
  _lowestFps = std::min(_lowestFps, fps);
  auto text = Owner().GetComponent<engine::ui::Text>();
  if (!text) throw std::logic_error("FpsDisplay: \"" + Owner().Name() + "\" has no UI text");
  text->SetText("Fps: " + std::to_string(fps) + ", Lowest: " + std::to_string(_lowestFps));
}

}  // namespace ui
