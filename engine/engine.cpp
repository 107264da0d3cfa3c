#include "engine/engine.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "engine/asset_bundle.h"
#include "engine/log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

// Every scene object of the tree, parents before children.
void CollectTree(const Ref<SceneObject>& root, std::vector<Ref<SceneObject>>& out) {
  out.push_back(root);
  for (auto& child : root->Children()) CollectTree(child, out);
}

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

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      persistent_(options_.persistent_data_folder),
      resources_(options_.resource_root),
      queue_(std::make_shared<MainThreadQueue>()),
      previous_current_(g_current) {
  if (persistent_.empty()) throw std::invalid_argument("the persistent data folder is not set");
  std::filesystem::create_directories(persistent_);
  prefs_ = std::make_unique<Preferences>(persistent_ / "preferences.json");
  clock_.fixed_delta = options_.fixed_delta;
  start_time_ = last_frame_ = std::chrono::steady_clock::now();
  g_current = this;
}

Engine::~Engine() {
  Quit();
  queue_->Close();
  if (g_current == this) g_current = previous_current_;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

Engine* Engine::CurrentOrNull() {
  return g_current;
}

void Engine::Guard(const std::string& where, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error("Unhandled error in " + where + ": " + e.what());
  } catch (...) {
    Log::Error("Unhandled error in " + where);
  }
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

Ref<SceneObject> Engine::Find(const std::string& name) const {
  std::vector<Ref<SceneObject>> all;
  for (auto& root : roots_) CollectTree(root, all);
  for (auto& object : all)
    if (object->Name() == name && object->ActiveInHierarchy()) return object;
  return nullptr;
}

std::vector<Ref<SceneObject>> Engine::RootObjects() const {
  return roots_;
}

void Engine::KeepAcrossScenes(SceneObject& object) {
  SceneObject* root = &object;
  while (root->Parent()) root = root->Parent();
  root->kept_ = true;
}

void Engine::LoadScene(const std::function<void(Engine&)>& builder) {
  auto roots = roots_;
  for (auto& root : roots)
    if (!root->kept_) Destroy(*root);
  if (builder) builder(*this);
}

void Engine::Register(const Ref<Component>& component) {
  all_components_.push_back(component);
}

std::vector<Ref<Behaviour>> Engine::LiveBehaviours() const {
  std::vector<Ref<Behaviour>> out;
  out.reserve(all_components_.size());
  for (auto& weak : all_components_)
    if (auto c = weak.lock(); c && !c->IsDestroyed())
      if (auto b = std::dynamic_pointer_cast<Behaviour>(c)) out.push_back(std::move(b));
  return out;
}

void Engine::CollectDeadComponents() {
  std::erase_if(all_components_, [](const std::weak_ptr<Component>& w) {
    auto c = w.lock();
    return !c || c->IsDestroyed();
  });
}

// ---------------------------------------------------------------- enable / disable

void Engine::EnableBehaviour(Behaviour& b) {
  if (b.enable_seen_ || !b.IsActiveAndEnabled()) return;
  b.enable_seen_ = true;
  Guard(b.KindName() + ".OnEnable", [&] { b.OnEnable(); });
}

void Engine::DisableBehaviour(Behaviour& b) {
  if (!b.enable_seen_) return;
  b.enable_seen_ = false;
  b.StopAllRoutines();
  Guard(b.KindName() + ".OnDisable", [&] { b.OnDisable(); });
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
  if (object.IsDestroyed() || object.destroying_) return;
  if (auto* scene_object = dynamic_cast<SceneObject*>(&object)) {
    DestroyObjectTree(*scene_object);
  } else if (auto* component = dynamic_cast<Component*>(&object)) {
    DestroyComponent(*component);
  }
}

void Engine::DestroyObjectTree(SceneObject& object) {
  auto keep = std::static_pointer_cast<SceneObject>(object.shared_from_this());
  std::vector<Ref<SceneObject>> tree;
  CollectTree(keep, tree);
  for (auto& o : tree) o->destroying_ = true;
  // Disable everything first, then destroy: an active object's behaviours all
  // see OnDisable before any of them sees OnDestroy.
  for (auto& o : tree) {
    auto components = o->components_;
    for (auto& c : components)
      if (auto b = std::dynamic_pointer_cast<Behaviour>(c)) DisableBehaviour(*b);
  }
  for (auto& o : tree) {
    auto components = o->components_;
    for (auto& c : components) {
      if (c->IsDestroyed() || c->destroying_) continue;
      c->destroying_ = true;
      Guard(c->KindName() + ".OnDestroy", [&] { c->OnDestroy(); });
      c->MarkDestroyed();
    }
  }
  DetachFromParent(object);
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
  Guard(component.KindName() + ".OnDestroy", [&] { component.OnDestroy(); });
  component.MarkDestroyed();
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
  if (object) timed_destroys_.push_back({object, clock_.time + seconds});
}

// ---------------------------------------------------------------- frame loop

void Engine::AdvanceClock() {
  auto now = std::chrono::steady_clock::now();
  double previous = clock_.time;
  if (options_.clock_mode == ClockMode::Virtual) {
    double step = 1.0 / options_.target_fps;
    clock_.time = clock_.frame_count == 0 ? 0 : previous + step;
    clock_.delta = step;
  } else {
    clock_.time = std::chrono::duration<double>(now - start_time_).count();
    clock_.delta = clock_.frame_count == 0 ? 1.0 / options_.target_fps : clock_.time - previous;
  }
  clock_.smooth_delta =
      clock_.frame_count == 0 ? clock_.delta : clock_.smooth_delta * 0.9 + clock_.delta * 0.1;
  ++clock_.frame_count;
  last_frame_ = now;
}

void Engine::Step() {
  if (has_quit_) return;
  AdvanceClock();
  queue_->RunPending();

  // Timed destroys that came due.
  auto due = std::move(timed_destroys_);
  timed_destroys_.clear();
  for (auto& t : due) {
    auto object = t.object.lock();
    if (!object) continue;
    if (t.at_time <= clock_.time)
      Destroy(*object);
    else
      timed_destroys_.push_back(std::move(t));
  }

  auto behaviours = LiveBehaviours();
  for (auto& b : behaviours) {
    if (!b->started_ && b->IsActiveAndEnabled()) {
      b->started_ = true;
      Guard(b->KindName() + ".OnBeforeFirstFrame", [&] { b->OnBeforeFirstFrame(); });
    }
  }

  physics_accumulator_ += clock_.delta;
  while (physics_accumulator_ >= clock_.fixed_delta - 1e-9) {
    physics_accumulator_ -= clock_.fixed_delta;
    for (auto& b : behaviours)
      if (b->started_ && b->IsActiveAndEnabled())
        Guard(b->KindName() + ".OnPhysicsStep", [&] { b->OnPhysicsStep(); });
  }

  for (auto& b : behaviours)
    if (b->started_ && b->IsActiveAndEnabled())
      Guard(b->KindName() + ".OnFrame", [&] { b->OnFrame(); });

  for (auto& b : behaviours) StepRoutines(*b);

  for (auto& b : behaviours)
    if (b->started_ && b->IsActiveAndEnabled())
      Guard(b->KindName() + ".OnLateFrame", [&] { b->OnLateFrame(); });

  auto end_of_frame = std::move(end_of_frame_destroys_);
  end_of_frame_destroys_.clear();
  for (auto& object : end_of_frame) Destroy(*object);

  Guard("saving preferences", [&] { prefs_->Save(); });
  if (clock_.frame_count % 64 == 0) CollectDeadComponents();
}

void Engine::StepRoutines(Behaviour& b) {
  if (b.routines_.empty() || !b.IsActiveAndEnabled()) return;
  for (auto it = b.routines_.begin(); it != b.routines_.end();) {
    ++b.routine_depth_;
    try {
      it->Step(clock_.frame_count);
    } catch (const std::exception& e) {
      Log::Error("Unhandled error in routine of " + b.KindName() + ": " + e.what());
    } catch (...) {
      Log::Error("Unhandled error in routine of " + b.KindName());
    }
    --b.routine_depth_;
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
    if (limits.seconds && clock_.frame_count > 0 && clock_.time >= *limits.seconds) break;
    auto frame_start = std::chrono::steady_clock::now();
    Step();
    if (options_.clock_mode == ClockMode::RealTime)
      std::this_thread::sleep_until(
          frame_start + std::chrono::duration_cast<std::chrono::nanoseconds>(frame_length));
  }
  Quit();
}

// ---------------------------------------------------------------- application

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  for (auto& b : LiveBehaviours())
    if (b->IsActiveAndEnabled()) Guard(b->KindName() + ".OnPause", [&] { b->OnPause(paused); });
}

void Engine::Quit() {
  if (has_quit_) return;
  quit_requested_ = true;
  for (auto& b : LiveBehaviours())
    if (b->IsActiveAndEnabled()) Guard(b->KindName() + ".OnQuit", [&] { b->OnQuit(); });
  auto roots = roots_;
  for (auto& root : roots) Destroy(*root);
  auto detached = detached_;
  for (auto& object : detached) Destroy(*object);
  AssetBundle::UnloadAll(true);
  has_quit_ = true;
  Guard("saving preferences", [&] { prefs_->Save(); });
  CollectDeadComponents();
}

}  // namespace engine
