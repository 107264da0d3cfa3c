#pragma once
// The headless engine: scene, frame loop, clock, main-thread queue, preferences,
// build resources and the device facts (folders, screen, reachability).
//
// One engine is current per process at a time (the last constructed and not yet
// destroyed); components find it through Engine::Current().
//
// The clock. A virtual clock advances one frame length (1 / target_fps) per
// frame; a real-time one measures the time since the previous frame. Either
// way a frame's delta is capped at max_delta (but never below one frame
// length), and the clock advances by the capped delta: after a stall the
// clock falls behind real time instead of catching up, so a frame runs at
// most max_delta / fixed_delta + 1 physics steps. The first frame after a
// resume from pause has a delta of one frame length and no physics backlog.
//
// A frame of behaviours that have nothing to do allocates nothing: the names
// in error lines are built only when a moment fails, and the per-frame lists
// keep their storage.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app_settings.h"
#include "engine/clock.h"
#include "engine/frame_timing.h"
#include "engine/object.h"

namespace engine {

// Known here by name only; users include what they use of them.
class Behaviour;
class Component;
class MainThreadQueue;
class Preferences;
class Resources;
class SceneDirectory;
class SceneObject;

enum class Reachability { None, Carrier, LocalAreaNetwork };

struct EngineOptions {  // all initialized: designated initializers may leave any out
  std::filesystem::path persistent_data_folder = {};  // created when missing
  std::filesystem::path streaming_root = {};          // the build's streaming files
  std::filesystem::path resource_root = {};           // the build's resources
  ClockMode clock_mode = ClockMode::Virtual;
  double target_fps = 60;      // real-time pacing; also the virtual delta (1/fps)
  double fixed_delta = 0.02;   // physics step
  double max_delta = 1.0 / 3;  // cap of a frame's delta (at least one frame length)
  int screen_width = 1080;
  int screen_height = 1920;
};

struct RunLimits {
  std::optional<uint64_t> frames;  // stop after this many frames
  std::optional<double> seconds;   // stop once the clock reaches this time
};

class Engine {
 public:
  // Throws std::invalid_argument when the persistent data folder is not set,
  // or target_fps, fixed_delta or max_delta is not a finite number above 0.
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
  // The named scenes and which one is loaded (engine/scene_directory.h).
  SceneDirectory& Scenes() { return *scenes_; }

  // Every live component of the kind in memory, active or not, in scene or not,
  // in creation order.
  template <class T>
  std::vector<Ref<T>> FindAllComponents() const {
    std::vector<Ref<T>> out;
    for (auto& weak : all_components_)
      if (auto t = std::dynamic_pointer_cast<T>(weak.lock()); t && !t->IsDestroyed())
        out.push_back(t);
    return out;
  }

  // Destroy a scene object (with its children) or a component now: OnDisable of
  // enabled active behaviours first, then OnDestroy of every component. Any
  // other engine object is an asset and is released (engine/object.h).
  void Destroy(Object& object);
  void DestroyAtEndOfFrame(const Ref<Object>& object);
  // Destroys the object in the first frame that starts at least `seconds`
  // later; with no delay (zero or less), at the end of the current frame.
  void DestroyAfter(const Ref<Object>& object, double seconds);

  // --- frame loop ---
  // One frame: clock, posted jobs, timed destroys, first-frame moments, physics
  // steps, frame moments, routines, late frame moments, end-of-frame destroys,
  // preference save.
  void Step();
  // Steps until Quit is requested or a limit is reached; then quits.
  void Run(const RunLimits& limits = {});
  const ClockReading& Clock() const { return clock_; }
  // Real seconds the last Step took, without the waiting between frames; 0
  // before the first.
  double LastStepSeconds() const { return last_step_seconds_; }
  // Real seconds since the engine was made, whatever the clock mode.
  double RealTimeSinceStart() const;

  // --- application ---
  // OnPause(paused) to active behaviours, when it changes. The frame after a
  // resume starts the clock afresh (one frame length, no physics backlog).
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  void RequestQuit() { quit_requested_ = true; }
  // Frame rate, background and time-scale settings (engine/app_settings.h).
  AppSettings& Settings() { return settings_; }
  bool QuitRequested() const { return quit_requested_; }
  // OnQuit to behaviours, destroy every object, run the quit steps (asset
  // bundles unload with their assets), save preferences. Idempotent.
  void Quit();
  bool HasQuit() const { return has_quit_; }
  // Adds a step that every engine's Quit runs once its objects are destroyed:
  // how what the engine's upper folders keep for the process goes with an
  // engine. Steps run in the order they were added; adding one again does
  // nothing. Main thread.
  static void AddQuitStep(void (*step)(Engine& quitting));

  // --- services ---
  const std::shared_ptr<MainThreadQueue>& Queue() const { return queue_; }
  Preferences& Prefs() { return *prefs_; }
  // The build's resources (engine/assets/resources.h, which defines this).
  Resources BuildResources() const;
  const std::filesystem::path& ResourceRoot() const { return options_.resource_root; }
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
  static void Guard(std::string_view where, const std::function<void()>& fn);
  // As Guard, with <where> = "<kind name>.<moment>", built only when fn throws.
  template <class Fn>
  static void GuardMoment(const Component& component, const char* moment, Fn&& fn) {
    try {
      fn();
    } catch (...) {
      LogMomentError(component, moment);
    }
  }

 private:
  friend class SceneObject;
  friend class Behaviour;

  // Behaviours a frame walks, by index, in creation order. Entries are only
  // appended while a walk runs; finished ones are dropped between walks.
  using Walk = std::vector<Behaviour*>;
  // A walk of one per-frame moment. It reads whether a behaviour runs from
  // runs_, so a frame touches only the behaviours it calls.
  struct MomentEntry {
    Behaviour* behaviour;
    uint32_t index;  // the behaviour's index_; kNeverRuns once its kind has no such moment
  };
  using MomentWalk = std::vector<MomentEntry>;

  struct TimedDestroy {
    std::weak_ptr<Object> object;
    double at_time;
  };

  // Logs the exception being handled; only inside a catch block.
  static void LogMomentError(const Component& component, const char* moment);

  void Register(const Ref<Component>& component);
  void RunEnableFor(SceneObject& object);
  void RunDisableFor(SceneObject& object);
  void EnableBehaviour(Behaviour& b);
  void DisableBehaviour(Behaviour& b);
  void DestroyObjectTree(SceneObject& object);
  void DestroyComponent(Component& component);
  void DetachFromParent(SceneObject& object);
  void DropDestroyedRoots();
  void RunFrame();  // Step's work, while the lists are being walked
  // One per-frame moment for the first count behaviours of the walk.
  template <class Call>
  void RunMoment(MomentWalk& walk, size_t count, const char* name, Call call);
  void SyncRuns(const Behaviour& b);
  void RunRoutines();
  void AdvanceClock();
  void RunTimedDestroys();
  void RunEndOfFrameDestroys();
  void SavePreferences();
  void StepRoutines(Behaviour& b);
  void ListRoutines(Behaviour& b);  // b has routines: the routine walk visits it
  void InsertByCreation(Walk& walk, Behaviour& b);
  void DropFinishedBehaviours();
  void CollectDeadComponents();

  EngineOptions options_;
  std::filesystem::path persistent_;
  std::shared_ptr<MainThreadQueue> queue_;
  std::unique_ptr<Preferences> prefs_;

  std::vector<Ref<SceneObject>> roots_;  // may hold destroyed ones while bulk_destroys_ > 0
  std::vector<Ref<SceneObject>> detached_;
  int bulk_destroys_ = 0;  // >0 while LoadScene or Quit destroys every root
  std::vector<std::weak_ptr<Component>> all_components_;
  bool components_destroyed_ = false;  // all_components_ may hold dead entries
  // Every behaviour, in creation order. Held strongly, so the walks below can
  // hold plain pointers; destroyed ones are dropped between walks.
  std::vector<Ref<Behaviour>> behaviours_;
  // By index_: Runs() of each behaviour; behaviours_[i] has index_ i + 1, and
  // the first entry, kNeverRuns, stays false.
  static constexpr uint32_t kNeverRuns = 0;
  std::vector<uint8_t> runs_ = {false};
  Walk unstarted_;                 // before OnBeforeFirstFrame
  MomentWalk physics_behaviours_;  // with a physics-step moment, or not known to lack one
  MomentWalk frame_behaviours_;    // the same for the frame moment
  MomentWalk late_behaviours_;     // and for the late frame moment
  Walk routine_behaviours_;        // with routines
  Walk routines_to_list_;          // got routines while the routine walk ran
  bool walks_need_pruning_ = false;
  int walking_ = 0;           // >0 while a loop walks the lists (may nest)
  int walking_routines_ = 0;  // >0 while the routine walk runs
  std::vector<Ref<Object>> end_of_frame_destroys_;
  std::vector<TimedDestroy> timed_destroys_;
  // Storage the frame loop swaps in and out so steady frames do not allocate.
  std::vector<Ref<Object>> spare_end_of_frame_;
  std::vector<TimedDestroy> spare_timed_;

  ClockReading clock_;
  AppSettings settings_;
  std::unique_ptr<SceneDirectory> scenes_;
  FrameDurationSmoother frame_durations_;
  std::chrono::steady_clock::time_point start_time_;
  double last_step_seconds_ = 0;
  std::chrono::steady_clock::time_point last_frame_;
  double physics_accumulator_ = 0;
  bool resumed_ = false;  // the next frame follows a resume from pause
  bool paused_ = false;
  bool quit_requested_ = false;
  bool has_quit_ = false;
  int sleep_timeout_ = 0;
  Reachability reachability_ = Reachability::LocalAreaNetwork;
  Engine* previous_current_;
};

}  // namespace engine
