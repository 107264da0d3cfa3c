#pragma once
// Components live on scene objects and receive the engine's moments.
// Component has the creation and destroy moments; Behaviour adds enable state,
// the per-frame moments and timed routines.

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class SceneObject;
class Engine;

class Component : public Object {
 public:
  // The scene object carrying this component. Valid for the component's whole
  // life; after destruction it still names the old (destroyed) owner.
  SceneObject& Owner() const { return *owner_; }
  Ref<SceneObject> OwnerRef() const;

  // Short type name for log lines.
  virtual std::string KindName() const;

 protected:
  // Runs at once inside AddComponent.
  virtual void OnCreate() {}
  // Runs when the component or its scene object is destroyed, after OnDisable.
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  std::weak_ptr<SceneObject> owner_ref_;
};

class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its scene object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;

  // Starts a timed routine owned by this behaviour. Its first step runs at once.
  // Routines end when the behaviour's object is destroyed or deactivated, or
  // the behaviour disabled.
  void StartRoutine(Routine routine);
  void StopAllRoutines();
  size_t RunningRoutineCount() const;

 protected:
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnBeforeFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnPhysicsStep() {}
  // The engine's pause flag: true when the app goes to the background.
  virtual void OnPause(bool /*paused*/) {}
  // The app is about to quit; runs before objects are destroyed.
  virtual void OnQuit() {}

 private:
  friend class Engine;
  bool enabled_ = true;
  bool started_ = false;
  bool enable_seen_ = false;  // OnEnable ran and no OnDisable since
  std::vector<Routine> routines_;
};

}  // namespace engine
