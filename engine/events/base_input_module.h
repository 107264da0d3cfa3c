#pragma once
// Base of the input modules: behaviours on the event system's object that turn
// the input source's state into events. The event system runs the current
// module's Process once a frame.

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/events/event_data.h"
#include "engine/events/input_source.h"
#include "engine/events/raycast_result.h"

namespace engine {

class EventSystem;

class BaseInputModule : public Behaviour {
 public:
  // The input this module reads; made for the owning engine on first use
  // unless one was given.
  InputSource& Input();
  const std::shared_ptr<InputSource>& SharedInput();
  void SetInput(std::shared_ptr<InputSource> input);

  // The event system on the same object; null when there is none.
  Ref<EventSystem> OwningEventSystem() const;

  // One frame of event processing.
  virtual void Process() = 0;
  // Runs every frame for every active module, before one is picked.
  virtual void UpdateModule() {}
  virtual bool IsModuleSupported() const { return true; }
  virtual bool ShouldActivateModule() const { return true; }
  // When the module becomes, or stops being, the one that processes.
  virtual void ActivateModule() {}
  virtual void DeactivateModule() {}
  virtual bool IsPointerOverObject(int /*pointer_id*/) const { return false; }

 protected:
  // Derived classes that override it call it.
  void OnDisable() override;

  // The event system; throws std::logic_error when the object has none.
  Ref<EventSystem> RequireEventSystem() const;
  // Records reused from call to call, reset (not used) each time.
  BaseEventData& GetBaseEventData();
  AxisEventData& GetAxisEventData(float x, float y, float dead_zone);

  // Moves the pointer's hover to new_enter: exit to the objects it leaves, from
  // the lowest up to (not including) the common ancestor, then enter to the
  // objects it comes to, from new_enter up to that ancestor. Null leaves all.
  void HandlePointerExitAndEnter(PointerEventData& data, const Ref<SceneObject>& new_enter);

  // The first hit with a live object; an empty result when none.
  static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& results);
  // The lowest object that is, or is an ancestor of, both; null when none.
  static Ref<SceneObject> FindCommonRoot(const Ref<SceneObject>& a, const Ref<SceneObject>& b);
  // None inside the dead zone; otherwise the dominant axis, ties going to the
  // vertical one.
  static MoveDirection DetermineMoveDirection(float x, float y, float dead_zone = 0.6f);

 private:
  std::shared_ptr<InputSource> input_;
  Ref<BaseEventData> base_data_;
  Ref<AxisEventData> axis_data_;
};

// obj when it is live, else null: a destroyed object counts as none.
Ref<SceneObject> LiveOrNull(const Ref<SceneObject>& object);

}  // namespace engine
