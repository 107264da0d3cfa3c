#pragma once
// Lua exposure of the UI event forwarding (lua_event_handlers.h), directly
// under CS; each can be added with obj:AddComponent(CS.<name>):
//   the 17 Lua<Event>Handler   OnLua<Event> (read and write), their event
//                              operation (h:OnPointerClick(data)), ClearLuaEvent()
//   LuaCanvasRaycastFilter     defaultValid, OnLuaIsRaycastLocationValid (read
//                              and write), IsRaycastLocationValid(point, camera),
//                              LuaDispose()
//   TestInputModule            Touch(pos, pressed, released), Drag(pos)
// A function cannot be given to a destroyed component: nothing would release it.

namespace luabridge {

void RegisterEventForwardingLuaTypes();

}  // namespace luabridge
