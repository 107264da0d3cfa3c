/*
 * Drives the scene through frames. Step moves the clock, runs queued work and due destroys, then
 * starts new behaviours and calls their physics, frame, routine and late moments before the
 * end-of-frame destroys. Register puts each behaviour into lists that these walks read by
 * position, so the lists may grow but not shrink while walking_ is above 0; DropFinishedBehaviours
 * prunes them between frames. behaviours_ owns the behaviours, and the walks hold raw pointers to
 * them. Run repeats Step until a limit or a quit request, then Quit tears the scene down.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/preferences.h"
#include "engine/scene_directory.h"
#include "engine/scene_object.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

// The steps of Engine::AddQuitStep, for every engine of the process.
std::vector<void (*)(Engine&)>& QuitSteps() {
  static auto* steps = new std::vector<void (*)(Engine&)>();  // outlives every engine
  return *steps;
}

// Every scene object of the tree, parents before children.
void CollectTree(const Ref<SceneObject>& root, std::vector<Ref<SceneObject>>& out) {
  out.push_back(root);
  for (auto& child : root->Children()) CollectTree(child, out);
}

// Logs the exception being handled as "Unhandled error in <where>: <message>".
void LogCurrentError(std::string_view where) {
  std::string line = "Unhandled error in ";
  line += where;
  try {
    // Raises the handled exception once more to learn its type. With none being handled this would
    // end the program, so callers must be inside a catch block. A value not derived from
    // std::exception gets a line without a message.
    throw;
  } catch (const std::exception& e) {
    line += ": ";
    line += e.what();
  } catch (...) {
  }
  Log::Error(line);
}

// Counts a loop over lists that must not shrink meanwhile.
class WalkScope {
 public:
  explicit WalkScope(int& depth) : depth_(depth) { ++depth_; }
  ~WalkScope() { --depth_; }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

 private:
  int& depth_;
};

// NaN and infinity are refused along with 0 and below. A frame rate of 0 would give an infinite
// frame length, and a physics step of 0 would keep RunFrame's physics loop from ending.
void RequireFinitePositive(double value, const char* what) {
  if (!std::isfinite(value) || value <= 0)
    throw std::invalid_argument(std::string("the engine's ") + what +
                                " must be a finite number above 0");
}

// Walks a snapshot of the tree, so objects a moment adds are not visited. Each object's components
// are copied when its turn comes, so one added meanwhile to a later object is. The root must
// already be held by a Ref, as shared_from_this needs an owner.
template <class Fn>
void ForEachBehaviour(SceneObject& root, Fn&& fn) {
  std::vector<Ref<SceneObject>> tree;
  CollectTree(std::static_pointer_cast<SceneObject>(root.shared_from_this()), tree);
  for (auto& object : tree) {
    auto components = object->Components();  // a moment may add or remove components
    for (auto& c : components)
      if (auto b = std::dynamic_pointer_cast<Behaviour>(c)) fn(*b);
  }
}
}  // namespace

namespace detail {
double CurrentTime() {
  return Engine::Current().Clock().time;
}
uint64_t CurrentFrame() {
  return Engine::Current().Clock().frame_count;
}
}  // namespace detail

// The options are checked before the folder is created, and g_current is set last, so a
// constructor that throws leaves the former engine current. That engine is remembered and comes
// back when this one is destroyed while current.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      persistent_(options_.persistent_data_folder),
      queue_(std::make_shared<MainThreadQueue>()),
      previous_current_(g_current) {
  if (persistent_.empty()) throw std::invalid_argument("the persistent data folder is not set");
  RequireFinitePositive(options_.target_fps, "frame rate");
  RequireFinitePositive(options_.fixed_delta, "physics step");
  RequireFinitePositive(options_.max_delta, "maximum delta");
  std::filesystem::create_directories(persistent_);
  prefs_ = std::make_unique<Preferences>(persistent_ / "preferences.json");
  clock_.fixed_delta = options_.fixed_delta;
  scenes_ = std::make_unique<SceneDirectory>(*this);
  start_time_ = last_frame_ = std::chrono::steady_clock::now();
  g_current = this;
}

Engine::~Engine() {
  // Comes first, while the engine is still whole, so OnQuit and OnDestroy handlers can use it.
  Quit();
  queue_->Close();
  if (g_current == this) g_current = previous_current_;
}

// runs_ mirrors Behaviour::Runs() so that RunMoment can skip a behaviour without reading its
// memory. Call this after each change of started_ or enable_seen_, or the walks go by the old
// state.
void Engine::SyncRuns(const Behaviour& b) {
  runs_[b.index_] = b.Runs();
}

void Engine::AddQuitStep(void (*step)(Engine&)) {
  auto& steps = QuitSteps();
  if (std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

Engine* Engine::CurrentOrNull() {
  return g_current;
}

void Engine::Guard(std::string_view where, const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    LogCurrentError(where);
  }
}

void Engine::LogMomentError(const Component& component, const char* moment) {
  std::string where;
  try {
    where = component.KindName() + "." + moment;
  } catch (...) {
    where = moment;
  }
  LogCurrentError(where);
}

// ---------------------------------------------------------------- scene

Ref<SceneObject> Engine::CreateObject(const std::string& name, const Ref<SceneObject>& parent) {
  auto object = std::make_shared<SceneObject>(*this, name, true);
  if (parent && !parent->IsDestroyed()) {
    object->parent_ = parent;
    parent->children_.push_back(object);
  } else {
    roots_.push_back(object);
  }
  return object;
}

Ref<SceneObject> Engine::CreateDetachedObject(const std::string& name) {
  auto object = std::make_shared<SceneObject>(*this, name, false);
  detached_.push_back(object);
  return object;
}

// Searches depth first in root order and returns the first match. The whole scene is gathered on
// each call, so an early match costs about as much as a late one.
Ref<SceneObject> Engine::Find(const std::string& name) const {
  std::vector<Ref<SceneObject>> all;
  for (auto& root : roots_) CollectTree(root, all);
  for (auto& object : all)
    if (object->Name() == name && object->ActiveInHierarchy()) return object;
  return nullptr;
}

std::vector<Ref<SceneObject>> Engine::RootObjects() const {
  std::vector<Ref<SceneObject>> out;
  for (auto& root : roots_)
    if (!root->IsDestroyed()) out.push_back(root);  // one a bulk destroy has not dropped yet
  return out;
}

// LoadScene decides by root, so the mark goes to the topmost ancestor and the whole tree survives.
void Engine::KeepAcrossScenes(SceneObject& object) {
  SceneObject* root = &object;
  while (root->Parent()) root = root->Parent();
  root->kept_ = true;
}

void Engine::LoadScene(const std::function<void(Engine&)>& builder) {
  {
    WalkScope bulk(bulk_destroys_);
    auto roots = roots_;
    for (auto& root : roots)
      if (!root->kept_) Destroy(*root);
  }
  DropDestroyedRoots();
  if (builder) builder(*this);
}

void Engine::DropDestroyedRoots() {
  if (bulk_destroys_ > 0) return;
  auto destroyed = [](const Ref<SceneObject>& o) { return o->IsDestroyed(); };
  std::erase_if(roots_, destroyed);
  std::erase_if(detached_, destroyed);
}

void Engine::Register(const Ref<Component>& component) {
  all_components_.push_back(component);
  auto b = std::dynamic_pointer_cast<Behaviour>(component);
  if (!b) return;
  // Indices start at 1: the third behaviour gets index 3, sits in behaviours_[2] and has its flag
  // in runs_[3]. Appending keeps the walks in creation order.
  const auto index = static_cast<uint32_t>(behaviours_.size() + 1);
  b->index_ = index;
  unstarted_.push_back(b.get());
  for (MomentWalk* walk : {&physics_behaviours_, &frame_behaviours_, &late_behaviours_})
    walk->push_back({b.get(), index});
  runs_.push_back(false);
  behaviours_.push_back(std::move(b));
}

void Engine::ListRoutines(Behaviour& b) {
  b.routines_listed_ = true;
  // RunRoutines goes by position, so an insertion before its current place would shift the list
  // and step a behaviour twice.
  if (walking_routines_ > 0)
    routines_to_list_.push_back(&b);
  else
    InsertByCreation(routine_behaviours_, b);
}

void Engine::InsertByCreation(Walk& walk, Behaviour& b) {
  // With 2, 5 and 9 listed, index 7 goes between 5 and 9, so routines run in the creation order of
  // their behaviours, whenever they were started.
  auto at = std::upper_bound(
      walk.begin(), walk.end(), b.index_,
      [](uint32_t index, const Behaviour* other) { return index < other->index_; });
  walk.insert(at, &b);
}

void Engine::DropFinishedBehaviours() {
  // Inside a walk the lists must keep their length, so the request stays set until a call outside
  // one serves it.
  if (walking_ > 0 || !walks_need_pruning_) return;
  walks_need_pruning_ = false;
  auto dead = [](const Behaviour* b) { return b->IsDestroyed() || b->Owner().IsDestroyed(); };
  std::erase_if(unstarted_, [&](Behaviour* b) { return b->started_ || dead(b); });
  for (MomentWalk* walk : {&physics_behaviours_, &frame_behaviours_, &late_behaviours_})
    std::erase_if(*walk,
                  [&](const MomentEntry& e) { return e.index == kNeverRuns || dead(e.behaviour); });
  std::erase_if(routine_behaviours_, [&](Behaviour* b) {
    if (!b->routines_.empty() && !dead(b)) return false;
    b->routines_listed_ = false;
    return true;
  });
  // Last, as the walks point into them; the survivors are numbered afresh.
  size_t kept = 0;
  // Closes the gaps in place. With behaviours 1, 2 and 3 and the second dead, the third moves to
  // behaviours_[1], its flag goes from runs_[3] to runs_[2], and its index becomes 2. The order is
  // unchanged, so indices still tell creation order.
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    if (dead(behaviours_[i].get())) continue;
    behaviours_[kept] = std::move(behaviours_[i]);
    runs_[kept + 1] = runs_[i + 1];
    behaviours_[kept]->index_ = static_cast<uint32_t>(kept + 1);
    ++kept;
  }
  behaviours_.resize(kept);
  runs_.resize(kept + 1);
  // Walk entries carry their own copy of the index and must follow the new numbers. Those marked
  // kNeverRuns were erased above, so none is revived here.
  for (MomentWalk* walk : {&physics_behaviours_, &frame_behaviours_, &late_behaviours_})
    for (auto& e : *walk) e.index = e.behaviour->index_;
}

void Engine::CollectDeadComponents() {
  components_destroyed_ = false;
  std::erase_if(all_components_, [](const std::weak_ptr<Component>& w) {
    auto c = w.lock();
    return !c || c->IsDestroyed();
  });
}

// ---------------------------------------------------------------- enable / disable

void Engine::EnableBehaviour(Behaviour& b) {
  // Nothing on its way to destruction is enabled again (the frame walks trust
  // enable_seen_).
  if (b.enable_seen_ || !b.IsActiveAndEnabled() || b.destroying_ || b.Owner().destroying_) return;
  // Set before the call, so a nested attempt returns early, and a handler that throws still leaves
  // the behaviour counted as enabled, with an OnDisable owed to it.
  b.enable_seen_ = true;
  SyncRuns(b);
  GuardMoment(b, "OnEnable", [&] { b.OnEnable(); });
}

void Engine::DisableBehaviour(Behaviour& b) {
  if (!b.enable_seen_) return;
  b.enable_seen_ = false;
  SyncRuns(b);
  b.StopAllRoutines();
  GuardMoment(b, "OnDisable", [&] { b.OnDisable(); });
}

void Engine::RunEnableFor(SceneObject& object) {
  ForEachBehaviour(object, [&](Behaviour& b) { EnableBehaviour(b); });
}

void Engine::RunDisableFor(SceneObject& object) {
  ForEachBehaviour(object, [&](Behaviour& b) {
    if (!b.IsActiveAndEnabled()) DisableBehaviour(b);
  });
}

// ---------------------------------------------------------------- destroy

void Engine::Destroy(Object& object) {
  // destroying_ keeps a handler that destroys the same object again from starting a second
  // teardown.
  if (object.IsDestroyed() || object.destroying_) return;
  if (auto* scene_object = dynamic_cast<SceneObject*>(&object)) {
    DestroyObjectTree(*scene_object);
  } else if (auto* component = dynamic_cast<Component*>(&object)) {
    DestroyComponent(*component);
  } else {
    object.DestroyAsAsset();  // an asset
  }
}

void Engine::DestroyObjectTree(SceneObject& object) {
  auto keep = std::static_pointer_cast<SceneObject>(object.shared_from_this());
  std::vector<Ref<SceneObject>> tree;
  CollectTree(keep, tree);
  // The whole tree is marked before any handler runs, so EnableBehaviour refuses its behaviours,
  // and a handler's Destroy of an object in it returns at once.
  for (auto& o : tree) o->destroying_ = true;
  walks_need_pruning_ = components_destroyed_ = true;
  // Disable everything first, then destroy: an active object's behaviours all
  // see OnDisable before any of them sees OnDestroy.
  for (auto& o : tree) {
    auto components = o->components_;
    for (auto& c : components)
      if (auto b = std::dynamic_pointer_cast<Behaviour>(c)) DisableBehaviour(*b);
  }
  for (auto& o : tree) {
    // Copied afresh, so components added by the OnDisable handlers get their OnDestroy too.
    auto components = o->components_;
    for (auto& c : components) {
      if (c->IsDestroyed() || c->destroying_) continue;
      c->destroying_ = true;
      GuardMoment(*c, "OnDestroy", [&] { c->OnDestroy(); });
      c->MarkDestroyed();
    }
  }
  // A bulk destroy drops its roots in one pass afterwards: one by one, each
  // would shift the rest of the list.
  if (bulk_destroys_ == 0 || object.Parent()) DetachFromParent(object);
  for (auto& o : tree) {
    o->MarkDestroyed();
    o->components_.clear();
    o->children_.clear();
  }
}

void Engine::DestroyComponent(Component& component) {
  auto keep = std::static_pointer_cast<Component>(component.shared_from_this());
  component.destroying_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&component)) DisableBehaviour(*b);
  GuardMoment(component, "OnDestroy", [&] { component.OnDestroy(); });
  component.MarkDestroyed();
  walks_need_pruning_ = components_destroyed_ = true;
  if (component.owner_) std::erase(component.owner_->components_, keep);
}

void Engine::DetachFromParent(SceneObject& object) {
  if (auto parent = object.parent_.lock()) {
    std::erase_if(parent->children_, [&](const Ref<SceneObject>& c) { return c.get() == &object; });
    object.parent_.reset();
  } else {
    std::erase_if(roots_, [&](const Ref<SceneObject>& c) { return c.get() == &object; });
    std::erase_if(detached_, [&](const Ref<SceneObject>& c) { return c.get() == &object; });
  }
}

void Engine::DestroyAtEndOfFrame(const Ref<Object>& object) {
  if (object) end_of_frame_destroys_.push_back(object);
}

void Engine::DestroyAfter(const Ref<Object>& object, double seconds) {
  // No delay: gone by the end of this frame, not at the start of the next.
  if (!(seconds > 0)) return DestroyAtEndOfFrame(object);
  // Held weakly, so the wait does not keep the object alive. Asked for at time 2, a delay of 0.5
  // comes due in the first frame whose time is at least 2.5.
  if (object) timed_destroys_.push_back({object, clock_.time + seconds});
}

// ---------------------------------------------------------------- frame loop

void Engine::AdvanceClock() {
  const auto now = std::chrono::steady_clock::now();
  const double frame_length = 1.0 / options_.target_fps;
  if (clock_.frame_count == 0) {
    clock_.time = options_.clock_mode == ClockMode::Virtual
                      ? 0
                      : std::chrono::duration<double>(now - start_time_).count();
    clock_.delta = frame_length;
  } else {
    // The first frame after a resume counts as one normal frame, so the time spent paused does not
    // enter the clock.
    const double measured = options_.clock_mode == ClockMode::Virtual || resumed_
                                ? frame_length
                                : std::chrono::duration<double>(now - last_frame_).count();
    // A slow frame is cut to max_delta, so the clock falls behind real time instead of jumping.
    // The cap is at least one frame length: at 2 frames a second, a max_delta of 0.1 still allows
    // 0.5.
    clock_.delta = std::min(measured, std::max(options_.max_delta, frame_length));
    clock_.time += clock_.delta;
  }
  if (resumed_) physics_accumulator_ = 0;
  resumed_ = false;
  clock_.smooth_delta = frame_durations_.Add(clock_.delta);
  ++clock_.frame_count;
  last_frame_ = now;
}

void Engine::RunTimedDestroys() {
  // Swapped with a spare so a destroy that schedules another one is safe, and
  // steady frames reuse the storage.
  auto due = std::move(spare_timed_);
  due.swap(timed_destroys_);
  for (auto& t : due) {
    auto object = t.object.lock();
    if (!object) continue;
    if (t.at_time <= clock_.time)
      Destroy(*object);
    else
      timed_destroys_.push_back(std::move(t));
  }
  due.clear();
  spare_timed_ = std::move(due);
}

void Engine::RunEndOfFrameDestroys() {
  auto end_of_frame = std::move(spare_end_of_frame_);
  end_of_frame.swap(end_of_frame_destroys_);
  for (auto& object : end_of_frame) Destroy(*object);
  end_of_frame.clear();
  spare_end_of_frame_ = std::move(end_of_frame);
}

void Engine::Step() {
  if (has_quit_) return;
  const auto start = std::chrono::steady_clock::now();
  DropFinishedBehaviours();
  {
    WalkScope walk(walking_);
    RunFrame();
  }
  if (clock_.frame_count % 64 == 0 && components_destroyed_) CollectDeadComponents();
  last_step_seconds_ =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Engine::RunFrame() {
  AdvanceClock();
  queue_->RunPending();
  RunTimedDestroys();

  // Behaviours added from here on wait for the next frame.
  const size_t unstarted = unstarted_.size(), physics = physics_behaviours_.size(),
               frame = frame_behaviours_.size(), late = late_behaviours_.size();
  for (size_t i = 0; i < unstarted; ++i) {
    Behaviour& b = *unstarted_[i];
    if (!b.started_ && b.IsActiveAndEnabled()) {
      // Set before the call, so the behaviour starts once even if the handler throws. SyncRuns
      // then lets it take part in this same frame's moments.
      b.started_ = true;
      SyncRuns(b);
      walks_need_pruning_ = true;
      GuardMoment(b, "OnBeforeFirstFrame", [&] { b.OnBeforeFirstFrame(); });
    }
  }

  physics_accumulator_ += clock_.delta;
  // With a delta of 1/60 and a step of 0.02, the first frame leaves 0.0167, too little for a step.
  // The second makes 0.0333, so one step runs and 0.0133 stays. The sixth brings the sum to 0.02
  // and uses it up. The tolerance keeps rounding from putting that step off by a frame.
  while (physics_accumulator_ >= clock_.fixed_delta - 1e-9) {
    physics_accumulator_ -= clock_.fixed_delta;
    RunMoment(physics_behaviours_, physics, "OnPhysicsStep",
              [](Behaviour& b) { b.OnPhysicsStep(); });
  }
  RunMoment(frame_behaviours_, frame, "OnFrame", [](Behaviour& b) { b.OnFrame(); });
  RunRoutines();
  RunMoment(late_behaviours_, late, "OnLateFrame", [](Behaviour& b) { b.OnLateFrame(); });

  RunEndOfFrameDestroys();
  SavePreferences();
}

template <class Call>
void Engine::RunMoment(MomentWalk& walk, size_t count, const char* name, Call call) {
  // The walk may grow (and move) during a call: entries are read by index.
  constexpr size_t kAhead = 16;  // behaviours are scattered over the heap
  for (size_t i = 0; i < count; ++i) {
    __builtin_prefetch(walk[std::min(i + kAhead, count - 1)].behaviour);
    // Read afresh for each entry, so a behaviour disabled or destroyed earlier in this walk is
    // passed over.
    if (!runs_[walk[i].index]) continue;
    Behaviour& b = *walk[i].behaviour;
    GuardMoment(b, name, [&] { call(b); });
    if (Behaviour::base_moment_ran_) {  // the kind has no such moment
      Behaviour::base_moment_ran_ = false;
      // The entry cannot be erased during the walk, so it is turned off here and pruned later. The
      // behaviour's entries in the other walks are untouched.
      walk[i].index = kNeverRuns;
      walks_need_pruning_ = true;
    }
  }
}

void Engine::RunRoutines() {
  {
    WalkScope walk(walking_routines_);
    const size_t count = routine_behaviours_.size();
    for (size_t i = 0; i < count; ++i) StepRoutines(*routine_behaviours_[i]);
  }
  if (walking_routines_ > 0) return;
  for (Behaviour* b : routines_to_list_) InsertByCreation(routine_behaviours_, *b);
  routines_to_list_.clear();
}

void Engine::StepRoutines(Behaviour& b) {
  if (b.routines_.empty()) walks_need_pruning_ = true;
  if (b.routines_.empty() || !b.IsActiveAndEnabled()) return;
  for (auto it = b.routines_.begin(); it != b.routines_.end();) {
    ++b.routine_depth_;
    try {
      it->Step(clock_.frame_count);
    } catch (...) {
      LogCurrentError("routine of " + b.KindName());
    }
    --b.routine_depth_;
    // Leaves the remaining routines unstepped. The list is emptied below, once no step of this
    // behaviour is on the stack, since clearing it earlier would destroy a routine that is still
    // running.
    if (b.stop_routines_pending_) break;
    it = it->Done() ? b.routines_.erase(it) : std::next(it);
  }
  if (b.routine_depth_ == 0 && b.stop_routines_pending_) {
    b.stop_routines_pending_ = false;
    b.routines_.clear();
  }
}

void Engine::Run(const RunLimits& limits) {
  const auto frame_length = std::chrono::duration<double>(1.0 / options_.target_fps);
  while (!quit_requested_ && !has_quit_) {
    if (limits.frames && clock_.frame_count >= *limits.frames) break;
    // At least one frame runs, even with a limit of 0. On a Virtual clock at 4 frames a second
    // with a limit of 1, frames start at 0, 0.25, 0.5, 0.75 and 1, so five run.
    if (limits.seconds && clock_.frame_count > 0 && clock_.time >= *limits.seconds) break;
    auto frame_start = std::chrono::steady_clock::now();
    Step();
    // The wait is measured from the frame's start, so the work done is part of the frame length,
    // and a frame that overran is followed by the next without a pause.
    if (options_.clock_mode == ClockMode::RealTime)
      std::this_thread::sleep_until(
          frame_start + std::chrono::duration_cast<std::chrono::nanoseconds>(frame_length));
  }
  Quit();
}

// ---------------------------------------------------------------- application

double Engine::RealTimeSinceStart() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_time_).count();
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  if (!paused) resumed_ = true;
  WalkScope walk(walking_);
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour& b = *behaviours_[i];
    if (b.IsActiveAndEnabled()) GuardMoment(b, "OnPause", [&] { b.OnPause(paused); });
  }
}

void Engine::SavePreferences() {
  if (!prefs_->Dirty()) return;
  Guard("saving preferences", [&] { prefs_->Save(); });
}

void Engine::Quit() {
  if (has_quit_) return;
  quit_requested_ = true;
  {
    WalkScope walk(walking_);
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
      Behaviour& b = *behaviours_[i];
      if (b.IsActiveAndEnabled()) GuardMoment(b, "OnQuit", [&] { b.OnQuit(); });
    }
  }
  {
    WalkScope bulk(bulk_destroys_);
    // Roots kept across scenes go too, unlike in LoadScene.
    auto roots = roots_;
    for (auto& root : roots) Destroy(*root);
    auto detached = detached_;
    for (auto& object : detached) Destroy(*object);
  }
  DropDestroyedRoots();
  // Each step is guarded on its own, so one that fails does not hold back the others.
  for (auto step : QuitSteps()) Guard("Engine.Quit", [&] { step(*this); });
  has_quit_ = true;
  // Comes after the handlers and quit steps, so preferences they change are still saved.
  SavePreferences();
  DropFinishedBehaviours();
  CollectDeadComponents();
}

}  // namespace engine
