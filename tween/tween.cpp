#include "tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/engine.h"

namespace tweening {
namespace {

// Frame times summed up miss whole seconds by rounding (sixty 1/60 s frames
// make 0.9999999999999999 s); positions this close to a loop's end count as
// there, so a tween ends on the frame its time runs out.
constexpr double kSnap = 1e-9;

// The most loops one move shows and reports: a far go-to, or a long frame
// over tiny loops, reports the last ones it passed rather than stall.
constexpr int64_t kMostLoopsPerMove = 10000;

// A count of loops, as a whole number a loop index can be built from: far
// positions (a huge GoTo, an endless tween of a tiny duration) count as 2^62
// loops, so that converting, adding and subtracting one stay defined.
int64_t WholeLoops(double loops) {
  constexpr double kFar = 0x1p62;
  if (std::isnan(loops)) return 0;
  return static_cast<int64_t>(std::clamp(loops, -kFar, kFar));
}

}  // namespace

void Tween::SetDelay(double seconds) {
  // NaN and infinity count as no delay too; an infinite one would never run out.
  delay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

void Tween::SetLoops(int count, std::optional<LoopKind> kind) {
  loops_ = count < 0 ? -1 : std::max(count, 1);
  if (kind) loop_kind_ = *kind;
}

double Tween::Duration(bool include_loops) const {
  const double length = LoopDuration();
  if (!include_loops || length <= 0) return std::max(length, 0.0);
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return length * loops_;
}

double Tween::Elapsed(bool include_loops) const {
  if (include_loops) return position_;
  const double length = LoopDuration();
  if (length <= 0) return 0;
  return std::clamp(position_ - static_cast<double>(ShownLoopAt(position_)) * length, 0.0, length);
}

int Tween::CompletedLoops() const {
  if (LoopDuration() <= 0) return completed_ ? 1 : 0;
  return static_cast<int>(std::min<int64_t>(CompletedAt(position_), INT32_MAX));
}

int64_t Tween::CompletedAt(double position) const {
  const double length = LoopDuration();
  if (length <= 0) return 0;
  auto done = WholeLoops(std::floor(position / length + kSnap));
  if (loops_ > 0) done = std::min<int64_t>(done, loops_);
  return std::max<int64_t>(done, 0);
}

int64_t Tween::ShownLoopAt(double position) const {
  const double length = LoopDuration();
  if (length <= 0) return 0;
  auto loop = WholeLoops(std::ceil(position / length - kSnap)) - 1;
  if (loops_ > 0) loop = std::min<int64_t>(loop, loops_ - 1);
  return std::max<int64_t>(loop, 0);
}

template <class Fn>
bool Tween::Guarded(const char* what, Fn&& fn) {
  // Stays false when the guard contains a failure, which is how the error is noticed here. fn may
  // also kill the tween without failing, hence the second test on return.
  bool ok = false;
  engine::Engine::Guard(what, [&] {
    fn();
    ok = true;
  });
  if (!ok) Kill();
  return ok && !killed_;
}

void Tween::Fire(const Callback& callback, const char* what) {
  if (!callback) return;
  const Callback keep = callback;  // it may replace itself or kill the tween
  engine::Engine::Guard(what, keep);
}

// ------------------------------------------------------------- moving

void Tween::Advance(double seconds) {
  if (killed_ || completed_ || !playing_) return;
  if (!(seconds > 0)) seconds = 0;
  // Time left over from the delay goes into the change: with a delay of 1 s, 0.9 s waited and a
  // frame of 0.25 s, the tween moves by 0.15 s.
  if (delay_elapsed_ < delay_) {
    delay_elapsed_ += seconds;
    if (delay_ - delay_elapsed_ > kSnap) return;
    seconds = std::max(0.0, delay_elapsed_ - delay_);
    delay_elapsed_ = delay_;
  }
  MoveTo(position_ + seconds);
}

bool Tween::MoveTo(double position, bool fire) {
  if (killed_) return false;
  const auto keep_alive = shared_from_this();  // a callback may drop every other reference
  if (!started_) {
    started_ = true;
    if (!Guarded("Tween start values", [&] { Startup(); })) return false;
    if (fire) {
      Fire(on_start, "Tween started");
      if (killed_) return false;
    }
  }
  const double length = LoopDuration();
  const double total = Duration();
  if (!(position > 0)) position = 0;
  if (position >= total - kSnap * std::max(1.0, total)) position = total;

  auto show = [&](double at, int64_t loop) {
    const double in_loop = length > 0 ? std::clamp(at - double(loop) * length, 0.0, length) : 0;
    const bool backwards = loop_kind_ == LoopKind::BackAndForth && loop % 2 == 1;
    const double local = backwards ? length - in_loop : in_loop;
    const float eased = length > 0 ? tweening::Ease(ease_, static_cast<float>(local / length)) : 1;
    const int increments = loop_kind_ == LoopKind::Incremental
                               ? static_cast<int>(std::min<int64_t>(loop, INT32_MAX))
                               : 0;
    return Guarded("Tween value", [&] { Show(local, eased, increments, backwards); });
  };

  // Loops passed on the way forwards end shown and reported, each once (the
  // last kMostLoopsPerMove of them); a position right at a loop's end shows
  // that loop ended (the next one begins with the next move).
  const double previous = position_;
  const int64_t target_loop = ShownLoopAt(position);
  const int64_t reported = CompletedAt(previous);
  const int64_t first_loop = std::max(shown_loop_, target_loop - kMostLoopsPerMove);
  for (int64_t loop = first_loop; position > previous && loop < target_loop; ++loop) {
    if (loop >= reported) {
      if (!show(double(loop + 1) * length, loop)) return false;
      position_ = double(loop + 1) * length;
      if (fire) {
        Fire(on_loop_done, "Tween loop done");
        if (killed_) return false;
      }
    }
    BeginLoop();
    shown_loop_ = loop + 1;
  }
  shown_loop_ = target_loop;
  if (!show(position, target_loop)) return false;
  position_ = position;
  if (fire) {
    Fire(on_update, "Tween updated");
    if (killed_) return false;
    const int64_t done = CompletedAt(position);
    if (position > previous && position < total && done > target_loop && done > reported) {
      Fire(on_loop_done, "Tween loop done");
      if (killed_) return false;
    }
  }
  if (position < total) {
    completed_ = false;
    return true;
  }
  Finish(fire);
  return !killed_;
}

void Tween::Finish(bool fire) {
  completed_ = true;
  if (fire) {
    Fire(on_loop_done, "Tween loop done");
    if (killed_) return;
    Fire(on_complete, "Tween completed");
    if (killed_) return;
  }
  // A sequence may play its children again; it kills them when it is killed.
  if (auto_kill_ && !IsNested()) Kill();
}

void Tween::ResetToStart() {
  position_ = 0;
  shown_loop_ = 0;
  completed_ = false;
}

// ------------------------------------------------------------- control

void Tween::Play() {
  if (!killed_ && !IsNested()) playing_ = true;
}

void Tween::Pause() {
  if (!killed_ && !IsNested()) playing_ = false;
}

void Tween::Rewind() {
  if (killed_ || IsNested()) return;
  if (started_ && !MoveTo(0, false)) return;
  ResetToStart();
  delay_elapsed_ = 0;
  playing_ = false;
}

void Tween::Restart() {
  if (killed_ || IsNested()) return;
  Rewind();
  if (!killed_) playing_ = true;
}

void Tween::Complete() {
  if (killed_ || completed_ || IsNested()) return;
  delay_elapsed_ = delay_;
  // Gives endless loops an end, for good: at 2.5 s with loops of 1 s the count becomes 3, so
  // Duration is a finite 3 s to move to.
  if (loops_ < 0)
    loops_ = static_cast<int>(std::min<int64_t>(ShownLoopAt(position_) + 1, INT32_MAX));
  MoveTo(Duration());
}

void Tween::GoTo(double seconds, bool and_play) {
  if (killed_ || IsNested()) return;
  delay_elapsed_ = delay_;
  if (MoveTo(seconds)) playing_ = and_play;
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete && !completed_ && !IsNested()) {
    Complete();
    if (killed_) return;
  }
  // Set before anything else runs, so a Kill from Release or the killed callback returns at once.
  // That callback is moved out first because the next line clears all of them.
  killed_ = true;
  playing_ = false;
  const Callback killed = std::move(on_kill);
  on_start = on_update = on_loop_done = on_complete = on_kill = nullptr;
  Release(false);
  Fire(killed, "Tween killed");
}

void Tween::Discard() {
  if (killed_) return;
  killed_ = true;
  playing_ = false;
  on_start = on_update = on_loop_done = on_complete = on_kill = nullptr;
  Release(true);
}

}  // namespace tweening
