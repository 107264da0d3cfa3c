/*
 * Answers with the Lua predicate's result, or defaultValid when none is set; the copy keeps the
 * function referenced throughout the call.
 */
#include "luabridge/lua_canvas_raycast_filter.h"

namespace luabridge {

bool LuaCanvasRaycastFilter::IsRaycastLocationValid(engine::Vector2 screen_point,
                                                    engine::Camera* event_camera) {
  if (!OnLuaIsRaycastLocationValid) return defaultValid;
  const Predicate call = OnLuaIsRaycastLocationValid;  // Lua may replace the field meanwhile
  return call(screen_point, event_camera);
}

}  // namespace luabridge
