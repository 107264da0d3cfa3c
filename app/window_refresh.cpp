/*
 * Each late frame takes the window's events into the queue, feeds one share of them to the current
 * input source, then paints and shows the screen if enough real time has passed. Input is handled
 * before the gap check, so a frame that is not shown still reads its events.
 */
#include "app/window_refresh.h"

#include "app/picture.h"
#include "app/snapshot_painter.h"
#include "engine/engine.h"
#include "engine/events/current_input.h"
#include "engine/events/event_system.h"
#include "engine/events/standalone_input_module.h"
#include "engine/scene_object.h"

namespace app {
namespace {

// The navigation names of the current event system's standalone input module.
std::optional<NavigationNames> CurrentNavigation() {
  auto events = engine::EventSystem::Current();
  auto module = events ? events->Owner().GetComponent<engine::StandaloneInputModule>() : nullptr;
  if (!module) return std::nullopt;
  return NavigationNames{module->horizontalAxis, module->verticalAxis, module->submitButton,
                         module->cancelButton};
}

}  // namespace

void WindowRefresh::OnLateFrame() {
  engine::Engine& engine = Owner().OwningEngine();
  window_.TakeEvents(queue_);
  const std::shared_ptr<engine::InputSource> input = engine::CurrentInput();
  // FeedFrame keeps returning true after a close; closed_ limits the quit request to one.
  if (!closed_ && queue_.FeedFrame(input.get(), CurrentNavigation())) {
    closed_ = true;
    engine.RequestQuit();
  }
  const double now = engine.RealTimeSinceStart();
  // The first frame has no last_shown_ and is shown at once. With a gap of 0.02, a frame shown at
  // 1.00 makes 1.01 skip and 1.03 show.
  if (last_shown_ && now - *last_shown_ < least_gap_) return;
  last_shown_ = now;
  Picture picture = PaintScreen(engine);
  window_.Show(picture);
}

}  // namespace app
