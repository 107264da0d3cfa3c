#pragma once
// A tween: a change played over time by the frame loop. A delay comes first,
// then the loops of the change (one by default, -1 for ever), each restarting,
// running back and forth, or carrying on from where the last one ended.
//
// Every frame moves a playing tween by the frame's time. Moving fires the
// callbacks in this order: started (first move only), updated, loop done (at
// each loop's end, the last one too), completed; a completed tween with
// auto-kill is then killed, which fires killed. A callback that fails is
// logged and contained: the tween goes on. A failing getter or setter, or a
// target that was destroyed, kills the tween: its killed callback runs, its
// getter and setter never again. A killed tween releases every callback, so
// Lua functions it held are let go at once.
//
// A tween inside a sequence is played by the sequence: its own play, pause,
// go-to, complete, restart and rewind do nothing; killing it skips it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "tween/ease.h"
#include "tween/target.h"

namespace tweening {

enum class LoopKind { Restart, BackAndForth, Incremental };

class TweenSequence;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  // --- settings ---
  void SetEase(EaseShape shape) { ease_ = shape; }
  const EaseShape& Ease() const { return ease_; }
  // Seconds before the first move; negative counts as 0.
  void SetDelay(double seconds);
  double Delay() const { return delay_; }
  // count: loops to play, -1 (or any negative) for ever, 0 counts as 1.
  void SetLoops(int count, std::optional<LoopKind> kind = {});
  int Loops() const { return loops_; }
  LoopKind Looping() const { return loop_kind_; }
  void SetTarget(TweenTarget target) { target_ = std::move(target); }
  const TweenTarget& Target() const { return target_; }
  void SetId(TweenId id) { id_ = std::move(id); }
  const TweenId& Id() const { return id_; }
  // The end value is an offset from the start value (read when it starts).
  void SetRelative(bool relative) { relative_ = relative; }
  bool Relative() const { return relative_; }
  // Frame time as it is, ignoring the library's time scale.
  void SetUnscaledTime(bool unscaled) { unscaled_ = unscaled; }
  bool UnscaledTime() const { return unscaled_; }
  void SetAutoKill(bool auto_kill) { auto_kill_ = auto_kill; }
  bool AutoKill() const { return auto_kill_; }

  Callback on_start, on_update, on_loop_done, on_complete, on_kill;

  // --- control ---
  void Play();
  void Pause();
  // Back to the start, the delay included, and playing.
  void Restart();
  // Back to the start, the delay included, paused.
  void Rewind();
  // To the end, firing what lies on the way; a tween looping for ever ends
  // its current loop.
  void Complete();
  // With complete, Complete first. Killing twice does nothing.
  void Kill(bool complete = false);
  // To `seconds` into the loops (the delay skipped), firing what lies on the
  // way forwards; plays on when and_play, else pauses.
  void GoTo(double seconds, bool and_play = false);

  bool IsPlaying() const { return playing_ && !completed_ && !killed_; }
  bool IsActive() const { return !killed_; }
  bool IsComplete() const { return completed_; }
  bool IsNested() const { return !parent_.expired(); }
  // Seconds played after the delay: in all loops, or in the current one.
  double Elapsed(bool include_loops = true) const;
  // One loop's length, or all loops' (infinite for endless loops).
  double Duration(bool include_loops = true) const;
  int CompletedLoops() const;

  // --- the library's side ---
  // One frame's time: the delay first, then the change.
  void Advance(double seconds);
  // Killed without callbacks (the library's reset); callbacks released.
  void Discard();
  uint64_t created_frame = 0;  // frame in which it was made; it first moves in the next

 protected:
  Tween() = default;

  virtual double LoopDuration() const = 0;
  // The first move: start values are read here.
  virtual void Startup() {}
  // Shows the change at loop_time into a loop (mirrored already for a
  // backwards loop); eased is the eased share of the loop, increments the
  // loops whose change an incremental tween has already added.
  virtual void Show(double loop_time, float eased, int increments, bool backwards) = 0;
  // Called when killed or discarded: getters, setters and children let go.
  virtual void Release(bool discard) { (void)discard; }
  // A sequence restarts its children when a new loop begins.
  virtual void BeginLoop() {}

  // Moves to `position` (seconds after the delay, clamped to the loops),
  // firing callbacks when `fire`. False once the tween got killed on the way.
  bool MoveTo(double position, bool fire = true);
  // Fires a callback contained: a failure is logged under `what`.
  void Fire(const Callback& callback, const char* what);
  bool Started() const { return started_; }
  void ResetToStart();  // position 0, not completed, delay to wait again

 private:
  friend class TweenSequence;
  void Finish(bool fire);
  // Loops ended at a position, and the loop a position shows (a loop's end
  // shows that loop).
  int64_t CompletedAt(double position) const;
  int64_t ShownLoopAt(double position) const;
  // Runs fn, killing the tween when it fails (getter or setter errors).
  template <class Fn>
  bool Guarded(const char* what, Fn&& fn);

  EaseShape ease_;
  double delay_ = 0;
  int loops_ = 1;
  LoopKind loop_kind_ = LoopKind::Restart;
  TweenTarget target_;
  TweenId id_;
  bool relative_ = false;
  bool unscaled_ = false;
  bool auto_kill_ = true;

  double position_ = 0;  // after the delay, over all loops
  int64_t shown_loop_ = 0;
  double delay_elapsed_ = 0;  // of the delay
  bool playing_ = true;
  bool started_ = false;
  bool completed_ = false;
  bool killed_ = false;
  std::weak_ptr<TweenSequence> parent_;
};

}  // namespace tweening
