#pragma once
// The tweening library's entry point and its one global state: every tween
// not inside a sequence, the defaults new tweens take, the time scale, and
// the scene object whose behaviour plays the tweens once per frame.
//
// Time: a tween made during frame N first moves in frame N + 1, by that
// frame's delta from the engine clock, times timeScale unless the tween uses
// unscaled time. So a 1 s tween at 60 frames a second ends on the 60th frame
// after the one that made it. The engine itself has no time scale: timeScale
// is the library's own.
//
// Clear is the global reset (the Lua manager's shutdown): every tween is
// killed without callbacks, the Lua functions they hold are released, the
// defaults return and the library's scene object is destroyed.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "tween/property_tween.h"
#include "tween/sequence.h"
#include "tween/tween.h"

namespace tweening {

class TweenDriver;

class Tweens {
 public:
  static constexpr const char* kObjectName = "Tween Driver";

  // A tween of a value from what get gives now to `end` over `duration`
  // seconds, written through set.
  static std::shared_ptr<PropertyTween> To(std::function<float()> get,
                                           std::function<void(float)> set, float end,
                                           double duration);
  static std::shared_ptr<PropertyTween> To(std::function<engine::Vector2()> get,
                                           std::function<void(engine::Vector2)> set,
                                           engine::Vector2 end, double duration);
  static std::shared_ptr<PropertyTween> To(std::function<engine::Vector3()> get,
                                           std::function<void(engine::Vector3)> set,
                                           engine::Vector3 end, double duration);
  static std::shared_ptr<PropertyTween> To(std::function<engine::Color()> get,
                                           std::function<void(engine::Color)> set,
                                           engine::Color end, double duration);
  // A tween of any track (the shortcuts' way in): playing from the next frame.
  static std::shared_ptr<PropertyTween> Track(std::shared_ptr<ValueTrack> track, double duration,
                                              TweenTarget target = {});
  static std::shared_ptr<TweenSequence> Sequence();

  // Kill the tweens (not those inside sequences) with this target, or id;
  // with complete they complete first. Return how many were killed.
  static int Kill(const engine::Object* target, bool complete = false);
  static int KillId(const TweenId& id, bool complete = false);
  static int KillAll(bool complete = false);

  // Tweens not inside a sequence: playing ones (not paused, not complete)
  // and all that are alive.
  static int PlayingCount();
  static int TotalCount();

  static void Clear();

  // Defaults that new tweens take.
  static EaseKind DefaultEase();
  static void SetDefaultEase(EaseKind ease);
  static bool DefaultAutoKill();
  static void SetDefaultAutoKill(bool auto_kill);
  static LoopKind DefaultLoopKind();
  static void SetDefaultLoopKind(LoopKind kind);
  // Multiplies the frame time of every tween on scaled time; 0 or more.
  static double TimeScale();
  static void SetTimeScale(double scale);

  // One frame: every tween made before this frame moves by delta.
  static void Update(double delta, uint64_t frame);

 private:
  friend class TweenDriver;
  static void Adopt(const std::shared_ptr<Tween>& tween);
  // The driver made last plays the tweens; an older one (of another engine
  // still alive) stays idle.
  static bool IsCurrentDriver(const TweenDriver* driver);
  static void DriverGone(const TweenDriver* driver);
};

}  // namespace tweening
