#pragma once
// LuaCanvasRaycastFilter: a raycast filter whose answer comes from Lua, so Lua
// can make parts of a UI element transparent to pointer hits.
//
//   local f = image:AddComponent(CS.LuaCanvasRaycastFilter)
//   f.OnLuaIsRaycastLocationValid = function(screenPoint, eventCamera)
//     return screenPoint.x < 500
//   end
//
// Without a function the filter answers defaultValid: true changes nothing,
// false makes the element and everything below it transparent. A Lua error
// ends the query (the raycast counts it as false and logs it). LuaDispose,
// which the destroy step runs, lets go of the function. defaultValid is its
// one setting (copies and scene files keep it); a copy holds no function.

#include "engine/events/raycast_filter.h"
#include "engine/physics/camera.h"
#include "engine/settings_fields.h"
#include "host/disposable_behaviour.h"
#include "scripting/lua_function.h"

namespace luabridge {

class LuaCanvasRaycastFilter : public host::DisposableBehaviour, public engine::RaycastFilter {
  M3_SCENE_SETTINGS(LuaCanvasRaycastFilter)

 public:
  template <class V>
  static void Settings(V& v) {
    v("defaultValid", &LuaCanvasRaycastFilter::defaultValid);
  }

  using Predicate = scripting::LuaFunction<bool(engine::Vector2, engine::Camera*)>;

  bool defaultValid = true;
  Predicate OnLuaIsRaycastLocationValid;

  bool IsRaycastLocationValid(engine::Vector2 screen_point, engine::Camera* event_camera) override;
  void LuaDispose() override { OnLuaIsRaycastLocationValid.Reset(); }
};

}  // namespace luabridge
