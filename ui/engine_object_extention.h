#pragma once
// Engine-object operations offered to Lua as members of every engine object.

#include "engine/object.h"

namespace ui {

class EngineObjectExtention {
 public:
  // True when the reference is null or its engine object has been destroyed.
  // A Lua reference to a destroyed object is not nil, so Lua asks this.
  static bool IsNull(const engine::Object* obj) { return engine::IsNullOrDestroyed(obj); }
};

}  // namespace ui
