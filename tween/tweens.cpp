/*
 * Keeps the tweens that play on their own in one process-wide list and moves them forward once per
 * Update. The making functions end in Adopt, which stamps the frame, applies the defaults, lists
 * the tween and sees to it that the current engine has a driver object. Killing and updating go
 * through ForEachTopLevel, whose Walk guard holds back removal, so callbacks may make, kill or
 * nest tweens in the middle of a pass. Dead and nested entries leave the list when the outermost
 * walk ends.
 */
#include "tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/engine.h"
#include "tween/tween_driver.h"

namespace tweening {
namespace {

struct Defaults {
  EaseKind ease = EaseKind::OutQuad;
  bool auto_kill = true;
  LoopKind loop_kind = LoopKind::Restart;
  double time_scale = 1;
};

struct World {
  // Tweens not inside a sequence, in making order. Entries are only flagged
  // (killed, nested) while a walk runs; Compact drops them between walks.
  std::vector<std::shared_ptr<Tween>> tweens;
  // Depth of nested walks, not a flag: KillAll called from a callback inside Update takes it
  // through 1, 2, 1, 0, and entries are erased only at 0, so the outer loop's index stays valid.
  int walking = 0;
  Defaults defaults;
  engine::Engine* engine = nullptr;  // of the driver; null when there is none
  const TweenDriver* driver = nullptr;
  std::weak_ptr<engine::SceneObject> driver_object;
};

World& TheWorld() {
  static World world;
  return world;
}

// Marks a walk over the tweens: callbacks it runs may add, kill or clear.
class Walk {
 public:
  Walk() { ++TheWorld().walking; }
  ~Walk() {
    World& w = TheWorld();
    if (--w.walking == 0)
      std::erase_if(w.tweens, [](const auto& t) { return !t->IsActive() || t->IsNested(); });
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;
};

// Calls fn for each tween alive at the start, not inside a sequence.
template <class Fn>
void ForEachTopLevel(Fn&& fn) {
  Walk walk;
  World& w = TheWorld();
  // Fixed up front, so tweens that fn makes are appended but not visited in this pass.
  const size_t count = w.tweens.size();
  for (size_t i = 0; i < count && i < w.tweens.size(); ++i) {
    // A copy, not a reference: fn may append to the vector and move its storage, and the tween
    // must outlive its own callback.
    const std::shared_ptr<Tween> tween = w.tweens[i];
    // Checked at the moment of the visit, since an earlier fn call may have killed or nested this
    // one.
    if (tween->IsActive() && !tween->IsNested()) fn(*tween);
  }
}

// Does nothing without a running engine or when the driver already belongs to this one. For a
// different engine it overwrites the record, which turns the earlier driver idle through
// IsCurrentDriver.
void EnsureDriver() {
  World& w = TheWorld();
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (engine == nullptr || engine->HasQuit() || (w.driver && w.engine == engine)) return;
  auto object = engine->CreateObject(Tweens::kObjectName);
  engine->KeepAcrossScenes(*object);
  w.driver = object->AddComponent<TweenDriver>().get();
  w.engine = engine;
  w.driver_object = object;
}

template <class T>
std::shared_ptr<PropertyTween> ValueTween(std::function<T()> get, std::function<void(T)> set, T end,
                                          double duration) {
  if (!get || !set) throw std::invalid_argument("a value tween needs a getter and a setter");
  return Tweens::Track(std::make_shared<LerpTrack<T>>(std::move(get), std::move(set), end),
                       duration);
}

}  // namespace

// ------------------------------------------------------------- making

void Tweens::Adopt(const std::shared_ptr<Tween>& tween) {
  World& w = TheWorld();
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  tween->created_frame = engine ? engine->Clock().frame_count : 0;
  tween->SetAutoKill(w.defaults.auto_kill);
  tween->SetLoops(1, w.defaults.loop_kind);
  w.tweens.push_back(tween);
  // Tried for each new tween, so a driver lost with its object is replaced when the next tween is
  // made.
  EnsureDriver();
}

std::shared_ptr<PropertyTween> Tweens::Track(std::shared_ptr<ValueTrack> track, double duration,
                                             TweenTarget target) {
  // The finite test also rejects NaN, which would pass a plain comparison with 0.
  if (!std::isfinite(duration) || duration < 0)
    throw std::invalid_argument("a tween's duration must be a finite number of seconds, 0 or more");
  auto tween = std::make_shared<PropertyTween>(std::move(track), duration);
  // The default ease is applied here and not in Adopt, so sequences do not take it.
  tween->SetEase({TheWorld().defaults.ease, {}, {}});
  tween->SetTarget(std::move(target));
  Adopt(tween);
  return tween;
}

std::shared_ptr<PropertyTween> Tweens::To(std::function<float()> get,
                                          std::function<void(float)> set, float end,
                                          double duration) {
  return ValueTween<float>(std::move(get), std::move(set), end, duration);
}
std::shared_ptr<PropertyTween> Tweens::To(std::function<engine::Vector2()> get,
                                          std::function<void(engine::Vector2)> set,
                                          engine::Vector2 end, double duration) {
  return ValueTween<engine::Vector2>(std::move(get), std::move(set), end, duration);
}
std::shared_ptr<PropertyTween> Tweens::To(std::function<engine::Vector3()> get,
                                          std::function<void(engine::Vector3)> set,
                                          engine::Vector3 end, double duration) {
  return ValueTween<engine::Vector3>(std::move(get), std::move(set), end, duration);
}
std::shared_ptr<PropertyTween> Tweens::To(std::function<engine::Color()> get,
                                          std::function<void(engine::Color)> set, engine::Color end,
                                          double duration) {
  return ValueTween<engine::Color>(std::move(get), std::move(set), end, duration);
}

std::shared_ptr<TweenSequence> Tweens::Sequence() {
  auto sequence = std::make_shared<TweenSequence>();
  Adopt(sequence);
  return sequence;
}

// ------------------------------------------------------------- killing and counting

int Tweens::Kill(const engine::Object* target, bool complete) {
  // Null kills nothing, rather than being matched against tweens that have no target.
  if (target == nullptr) return 0;
  int killed = 0;
  ForEachTopLevel([&](Tween& t) {
    if (!t.Target().Is(target)) return;
    t.Kill(complete);
    ++killed;
  });
  return killed;
}

int Tweens::KillId(const TweenId& id, bool complete) {
  if (std::holds_alternative<std::monostate>(id)) return 0;
  int killed = 0;
  ForEachTopLevel([&](Tween& t) {
    if (t.Id() != id) return;
    t.Kill(complete);
    ++killed;
  });
  return killed;
}

int Tweens::KillAll(bool complete) {
  int killed = 0;
  ForEachTopLevel([&](Tween& t) {
    t.Kill(complete);
    ++killed;
  });
  return killed;
}

// Filters by itself because a killed or nested tween can stay listed until a walk ends.
int Tweens::PlayingCount() {
  const auto& tweens = TheWorld().tweens;
  return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), [](const auto& t) {
    return t->IsPlaying() && !t->IsNested();
  }));
}

int Tweens::TotalCount() {
  const auto& tweens = TheWorld().tweens;
  return static_cast<int>(std::count_if(
      tweens.begin(), tweens.end(), [](const auto& t) { return t->IsActive() && !t->IsNested(); }));
}

void Tweens::Clear() {
  World& w = TheWorld();
  {
    Walk walk;
    // The size is read again each time round, so a tween added during the pass is discarded too.
    // Unlike ForEachTopLevel, this also reaches entries already killed or nested.
    for (size_t i = 0; i < w.tweens.size(); ++i) {
      const std::shared_ptr<Tween> tween = w.tweens[i];
      tween->Discard();
    }
  }
  w.defaults = Defaults{};
  if (w.driver) {
    auto object = w.driver_object.lock();
    engine::Engine* engine = w.engine;
    // Forgotten before the object is destroyed: a DriverGone call that follows finds no match and
    // returns. The engine pointer is used only while the object still exists.
    w.driver = nullptr;
    w.engine = nullptr;
    w.driver_object.reset();
    if (object && !object->IsDestroyed()) engine->Destroy(*object);
  }
}

// ------------------------------------------------------------- settings

EaseKind Tweens::DefaultEase() {
  return TheWorld().defaults.ease;
}
void Tweens::SetDefaultEase(EaseKind ease) {
  TheWorld().defaults.ease = ease;
}
bool Tweens::DefaultAutoKill() {
  return TheWorld().defaults.auto_kill;
}
void Tweens::SetDefaultAutoKill(bool auto_kill) {
  TheWorld().defaults.auto_kill = auto_kill;
}
LoopKind Tweens::DefaultLoopKind() {
  return TheWorld().defaults.loop_kind;
}
void Tweens::SetDefaultLoopKind(LoopKind kind) {
  TheWorld().defaults.loop_kind = kind;
}
double Tweens::TimeScale() {
  return TheWorld().defaults.time_scale;
}
void Tweens::SetTimeScale(double scale) {
  if (!std::isfinite(scale) || scale < 0)
    throw std::invalid_argument("the time scale must be a finite number, 0 or more");
  TheWorld().defaults.time_scale = scale;
}

// ------------------------------------------------------------- frames

void Tweens::Update(double delta, uint64_t frame) {
  // Read once, so a callback that changes the scale affects the next Update. At scale 0.5 a delta
  // of 0.02 moves scaled tweens by 0.01 and unscaled ones by 0.02.
  const double scale = TheWorld().defaults.time_scale;
  ForEachTopLevel([&](Tween& t) {
    if (t.created_frame >= frame) return;
    // The target's destruction ends its tweens before anything reads it.
    if (t.Target().Gone()) {
      t.Kill();
      return;
    }
    t.Advance(t.UnscaledTime() ? delta : delta * scale);
  });
}

bool Tweens::IsCurrentDriver(const TweenDriver* driver) {
  return driver != nullptr && TheWorld().driver == driver;
}

void Tweens::DriverGone(const TweenDriver* driver) {
  World& w = TheWorld();
  // A driver already replaced must not clear the record of its successor. The tweens themselves
  // stay listed.
  if (w.driver != driver) return;
  w.driver = nullptr;
  w.engine = nullptr;
  w.driver_object.reset();
}

}  // namespace tweening
