#pragma once
// The headless engine: scene, frame loop, clock, main-thread queue, preferences,
// build resources and the device facts (folders, screen, reachability).
//
// One engine is current per process at a time (the last constructed and not yet
// destroyed); components find it through Engine::Current().

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/component.h"
#include "engine/main_thread_queue.h"
#include "engine/preferences.h"
#include "engine/resources.h"
#include "engine/scene_object.h"

namespace engine {

enum class Reachability { None, Carrier, LocalAreaNetwork };

struct EngineOptions {
  std::filesystem::path persistent_data_folder;  // created when missing
  std::filesystem::path streaming_root;          // the build's streaming files
  std::filesystem::path resource_root;           // the build's resources
  ClockMode clock_mode = ClockMode::Virtual;
  double target_fps = 60;     // real-time pacing; also the virtual delta (1/fps)
  double fixed_delta = 0.02;  // physics step
  int screen_width = 1080;
  int screen_height = 1920;
};

struct RunLimits {
  std::optional<uint64_t> frames;  // stop after this many frames
  std::optional<double> seconds;   // stop once the clock reaches this time
};

class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();  // quits (when not yet quit) and destroys every object
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();  // throws std::logic_error when there is none
  static Engine* CurrentOrNull();

  // --- scene ---
  // A new active object in the current scene (under parent when given).
  Ref<SceneObject> CreateObject(const std::string& name, const Ref<SceneObject>& parent = nullptr);
  // An object in no scene: no moments but creation and destroy; listed by
  // FindAllComponents; survives scene loads.
  Ref<SceneObject> CreateDetachedObject(const std::string& name);
  // First object with the name that is active in the hierarchy; null when none.
  Ref<SceneObject> Find(const std::string& name) const;
  // The scene's root objects, in creation order.
  std::vector<Ref<SceneObject>> RootObjects() const;
  // The object (a root) survives later LoadScene calls.
  void KeepAcrossScenes(SceneObject& object);
  // Destroys every scene object not kept (and not detached), then runs builder.
  void LoadScene(const std::function<void(Engine&)>& builder);

  // Every live component of the kind in memory, active or not, in scene or not,
  // in creation order.
  template <class T>
  std::vector<Ref<T>> FindAllComponents() const {
    std::vector<Ref<T>> out;
    for (auto& weak : all_components_)
      if (auto c = weak.lock(); c && !c->IsDestroyed())
        if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(t);
    return out;
  }

  // Destroy a scene object (with its children) or a component now: OnDisable of
  // enabled active behaviours first, then OnDestroy of every component.
  void Destroy(Object& object);
  void DestroyAtEndOfFrame(const Ref<Object>& object);
  void DestroyAfter(const Ref<Object>& object, double seconds);

  // --- frame loop ---
  // One frame: clock, posted jobs, timed destroys, first-frame moments, physics
  // steps, frame moments, routines, late frame moments, end-of-frame destroys,
  // preference save.
  void Step();
  // Steps until Quit is requested or a limit is reached; then quits.
  void Run(const RunLimits& limits = {});
  const ClockReading& Clock() const { return clock_; }
  ClockMode Mode() const { return options_.clock_mode; }

  // --- application ---
  void SetPaused(bool paused);  // OnPause(paused) to active behaviours, when it changes
  bool Paused() const { return paused_; }
  void RequestQuit() { quit_requested_ = true; }
  bool QuitRequested() const { return quit_requested_; }
  // OnQuit to behaviours, destroy every object, unload every asset bundle with
  // its assets, save preferences. Idempotent.
  void Quit();
  bool HasQuit() const { return has_quit_; }

  // --- services ---
  const std::shared_ptr<MainThreadQueue>& Queue() const { return queue_; }
  Preferences& Prefs() { return *prefs_; }
  const Resources& BuildResources() const { return resources_; }
  const std::filesystem::path& PersistentDataFolder() const { return persistent_; }
  const std::filesystem::path& StreamingRoot() const { return options_.streaming_root; }

  int ScreenWidth() const { return options_.screen_width; }
  int ScreenHeight() const { return options_.screen_height; }
  // Screen sleep time-out in seconds; -1 keeps the screen awake.
  int SleepTimeout() const { return sleep_timeout_; }
  void SetSleepTimeout(int seconds) { sleep_timeout_ = seconds; }

  Reachability NetworkReachability() const { return reachability_; }
  void SetNetworkReachability(Reachability r) { reachability_ = r; }

  // Runs fn, logging an exception as "Unhandled error in <where>: <message>".
  static void Guard(const std::string& where, const std::function<void()>& fn);

 private:
  friend class SceneObject;
  friend class Behaviour;

  struct TimedDestroy {
    std::weak_ptr<Object> object;
    double at_time;
  };

  void Register(const Ref<Component>& component);
  void RunEnableFor(SceneObject& object);
  void RunDisableFor(SceneObject& object);
  void EnableBehaviour(Behaviour& b);
  void DisableBehaviour(Behaviour& b);
  void DestroyObjectTree(SceneObject& object);
  void DestroyComponent(Component& component);
  void DetachFromParent(SceneObject& object);
  std::vector<Ref<Behaviour>> LiveBehaviours() const;
  void AdvanceClock();
  void StepRoutines(Behaviour& b);
  void CollectDeadComponents();

  EngineOptions options_;
  std::filesystem::path persistent_;
  Resources resources_;
  std::shared_ptr<MainThreadQueue> queue_;
  std::unique_ptr<Preferences> prefs_;

  std::vector<Ref<SceneObject>> roots_;
  std::vector<Ref<SceneObject>> detached_;
  std::vector<std::weak_ptr<Component>> all_components_;
  std::vector<Ref<Object>> end_of_frame_destroys_;
  std::vector<TimedDestroy> timed_destroys_;

  ClockReading clock_;
  std::chrono::steady_clock::time_point start_time_;
  std::chrono::steady_clock::time_point last_frame_;
  double physics_accumulator_ = 0;
  bool paused_ = false;
  bool quit_requested_ = false;
  bool has_quit_ = false;
  int sleep_timeout_ = 0;
  Reachability reachability_ = Reachability::LocalAreaNetwork;
  Engine* previous_current_;
};

}  // namespace engine
