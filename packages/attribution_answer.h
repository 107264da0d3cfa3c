#pragma once
// Holds the attribution callback until the frame after Start, then gives it
// the desktop's answer once. It lives on the "Install Tracking" scene object
// (kept across scenes) and lets go of the callback when the app quits or the
// object is destroyed.

#include "engine/component.h"
#include "packages/text_map.h"
#include "scripting/lua_function.h"

namespace packages {

class AttributionAnswer : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "Install Tracking";

  // Replaces a callback still waiting.
  void Schedule(scripting::LuaFunction<void(TextMap)> callback, TextMap answer);

 protected:
  void OnFrame() override;
  void OnQuit() override { callback_.Reset(); }
  void OnDestroy() override { callback_.Reset(); }

 private:
  scripting::LuaFunction<void(TextMap)> callback_;
  TextMap answer_;
  uint64_t due_frame_ = 0;
};

}  // namespace packages
