#pragma once
// Components live on scene objects and receive the engine's moments.
// Component has the creation and destroy moments; Behaviour adds enable state,
// the per-frame moments and timed routines.
//
// The per-frame moments (OnPhysicsStep, OnFrame, OnLateFrame) are private in
// Behaviour: a kind overrides the ones it needs, at any access, and never calls
// the base versions. Those do nothing but tell the engine that the kind has no
// such moment, so an idle behaviour costs a frame nothing after its first one.

#include <cstdint>
#include <list>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class SceneObject;
class Engine;
class SettingsCodec;
struct ReferenceMap;

class Component : public Object {
 public:
  // The scene object carrying this component. Valid for the component's whole
  // life; after destruction it still names the old (destroyed) owner.
  SceneObject& Owner() const { return *owner_; }
  bool HasOwner() const { return owner_ != nullptr; }
  const Ref<SceneObject>& OwnerRef() const { return owner_; }

  // Short type name for log lines.
  virtual std::string KindName() const;

  // Adds a component of this kind with this one's settings to target and
  // returns it: how copies of object trees (engine/instantiate.h) take the
  // component along. The base adds nothing and returns null, so kinds that do
  // not override it are left out of copies. A behaviour's enabled flag is
  // the copy's business, not the kind's.
  // Kinds with a settings list (engine/settings_fields.h) override this and
  // the three below with M3_SCENE_SETTINGS.
  virtual Ref<Component> CopyOnto(SceneObject& /*target*/) const { return nullptr; }
  // Points references to objects of a copied tree at their copies.
  virtual void RemapReferences(const ReferenceMap& /*map*/) {}
  // Reads or writes every setting (scene files).
  virtual void CodeSettings(SettingsCodec& /*codec*/) {}
  // Whether this component's own kind lists its settings; false for kinds
  // that hold none and for kinds derived from a listing kind without a list
  // of their own (a copy or a file would make them their base kind).
  virtual bool HasSettings() const { return false; }
  // After a copy or a read has set the settings at once, past their setters:
  // what a setter would have done on the side (a mesh or layout to redo).
  // A scene file's reader calls it once more for components with references
  // in the file, after those are set; an exception then refuses the file.
  virtual void OnSettingsApplied() {}
  // Whether the component sets its object's placement itself, every frame (a
  // root canvas sizes and scales its object to the screen): a file leaves
  // that placement out, since it would only be overwritten.
  virtual bool DrivesPlacement() const { return false; }

 protected:
  // Runs at once inside AddComponent.
  virtual void OnCreate() {}
  // Runs when the component or its scene object is destroyed, after OnDisable.
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class SceneObject;
  // Strong, so Owner() stays valid memory after destruction; the owner drops
  // its components when destroyed, which breaks the cycle.
  Ref<SceneObject> owner_;
};

class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its scene object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;

  // Starts a timed routine owned by this behaviour. Its first step runs at once;
  // an error it raises propagates to the caller. Throws std::logic_error when the
  // behaviour is not active and enabled. Routines end when the behaviour's object
  // is destroyed or deactivated, or the behaviour is disabled.
  void StartRoutine(Routine routine);
  void StopAllRoutines();
  size_t RunningRoutineCount() const;

 protected:
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnBeforeFirstFrame() {}
  // The engine's pause flag: true when the app goes to the background.
  virtual void OnPause(bool /*paused*/) {}
  // The app is about to quit; runs before objects are destroyed.
  virtual void OnQuit() {}

 private:
  friend class Engine;

  // Every physics step, every frame, and every frame after the routines.
  virtual void OnPhysicsStep() { base_moment_ran_ = true; }
  virtual void OnFrame() { base_moment_ran_ = true; }
  virtual void OnLateFrame() { base_moment_ran_ = true; }
  // Set by the base versions above (only the engine calls them), cleared by
  // the engine as soon as it sees it: false outside such a call.
  static inline bool base_moment_ran_ = false;

  // Gets the per-frame moments: started, and OnEnable ran with no OnDisable since.
  bool Runs() const { return started_ && enable_seen_; }

  bool enabled_ = true;
  bool started_ = false;
  bool enable_seen_ = false;      // OnEnable ran and no OnDisable since
  bool routines_listed_ = false;  // in the engine's list of behaviours with routines
  uint32_t index_ = 0;            // place in the engine's behaviour list: creation order
  std::list<Routine> routines_;   // stable: a step may start another routine
  int routine_depth_ = 0;         // >0 while a routine of this behaviour runs
  bool stop_routines_pending_ = false;
};

}  // namespace engine
