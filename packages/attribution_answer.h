#pragma once
// Holds the attribution callback until the frame after Start, then gives it
// the desktop's answer once. It lives on the "Install Tracking" scene object
// (kept across scenes) and lets go of the callback when the Lua manager shuts
// down, the app quits or the object is destroyed.

#include "engine/component.h"
#include "packages/text_map.h"
#include "scripting/lua_function.h"
#include "scripting/lua_reference_holder.h"

namespace packages {

class AttributionAnswer : public engine::Behaviour, public scripting::LuaReferenceHolder {
 public:
  static constexpr const char* kObjectName = "Install Tracking";

  // Replaces a callback still waiting.
  void Schedule(scripting::LuaFunction<void(TextMap)> callback, TextMap answer);
  void ReleaseLuaReferences() override { callback_.Reset(); }

 protected:
  void OnFrame() override;
  void OnQuit() override { ReleaseLuaReferences(); }
  void OnDestroy() override { ReleaseLuaReferences(); }

 private:
  scripting::LuaFunction<void(TextMap)> callback_;
  TextMap answer_;
  uint64_t due_frame_ = 0;
};

}  // namespace packages
