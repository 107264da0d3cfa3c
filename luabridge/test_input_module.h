#pragma once
// TestInputModule: the standalone input module with two operations that inject
// a simulated finger 0 at a screen position, for scripted taps and drags.
//
//   Touch(pos, true, true)    a complete tap: down (and potential drag), up, click
//   Touch(pos, true, false)   the press only; Touch(pos, false, true) the release
//   Touch(pos, false, false)  refreshes finger 0's record (position, what is
//                             under it) and sends nothing
//   Drag(pos)                 drag to the nearest drag receiver above what is
//                             under pos; no begin-drag or end-drag
//
// Both turn on the input's simulateMouseWithTouches. They need an event system
// on the module's object, like any input module.

#include "engine/events/standalone_input_module.h"
#include "engine/settings_fields.h"

namespace luabridge {

class TestInputModule : public engine::StandaloneInputModule {
  M3_SCENE_SETTINGS(TestInputModule)

 public:
  // Nothing of its own beyond the standalone module's.
  template <class V>
  static void Settings(V& v) {
    StandaloneInputModule::Settings(v);
  }

  void Touch(engine::Vector2 pos, bool pressed, bool released);
  void Drag(engine::Vector2 pos);

 private:
  // Finger 0's record, refreshed for a touch just begun at pos. Held by the
  // caller: a receiver may make the module forget its records.
  engine::Ref<engine::PointerEventData> SimulatedTouch(engine::Vector2 pos);
};

}  // namespace luabridge
