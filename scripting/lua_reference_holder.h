#pragma once
// A host object that keeps references into the Lua state (functions, tables)
// beyond the call that handed them over. Engine components of every layer
// mark themselves with it; the Lua manager's shutdown finds each one in
// memory, whatever its state and wherever its object is, and calls
// ReleaseLuaReferences before the Lua environment is disposed, which refuses
// while references are held. The holder's own destroy step may come later.
//
//   class ScrollView : public ScrollRectangle, public scripting::LuaReferenceHolder {
//     void ReleaseLuaReferences() override { _updateFunc = nullptr; ... }
//   };

namespace scripting {

class LuaReferenceHolder {
 public:
  // Lets go of every reference into Lua. Safe to call more than once; the
  // object keeps working without them (a callback let go of is not called).
  virtual void ReleaseLuaReferences() = 0;

 protected:
  ~LuaReferenceHolder() = default;
};

}  // namespace scripting
