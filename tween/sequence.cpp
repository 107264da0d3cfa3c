/*
 * Keeps tweens and callbacks in a list sorted by start time and plays them by moving one timeline
 * position over it. Placing is allowed only until the sequence starts; after that, Show turns its
 * own progress into timeline seconds and compares them with shown_ to pick the forward or backward
 * walk. Those walks move the children with MoveTo, and only the forward one fires callbacks.
 * BeginLoop rewinds the children for restarting loops, and Release passes the end of the sequence
 * on to them.
 */
#include "tween/sequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tweening {
namespace {

// As in Tween: summed frame times land this close to the times they aim at.
constexpr double kSnap = 1e-9;

double Seconds(double value, const char* what) {
  if (!std::isfinite(value) || value < 0)
    throw std::invalid_argument(std::string(what) +
                                " must be a finite number of seconds, 0 or more");
  return value;
}

}  // namespace

TweenSequence::TweenSequence() {
  SetEase({EaseKind::Linear, {}, {}});
}

size_t TweenSequence::ChildCount() const {
  return static_cast<size_t>(std::count_if(items_.begin(), items_.end(),
                                           [](const Item& i) { return i.tween != nullptr; }));
}

void TweenSequence::CheckOpen() const {
  if (!IsActive()) throw std::logic_error("the sequence was killed");
  if (Started()) throw std::logic_error("a sequence cannot change once it has started");
}

// Checks a tween before touching any state, so a rejected one leaves the sequence as it was. The
// duration only grows: a tween of 2 s with a 0.5 s delay placed at 1 makes it at least 3.5.
void TweenSequence::Place(Item item) {
  if (item.tween) {
    Tween& t = *item.tween;
    if (&t == this) throw std::invalid_argument("a sequence cannot contain itself");
    if (!t.IsActive()) throw std::invalid_argument("a killed tween cannot join a sequence");
    if (t.IsNested()) throw std::invalid_argument("the tween is already in a sequence");
    if (t.Loops() < 0)
      throw std::invalid_argument("a tween that loops for ever cannot join a sequence");
    if (t.Started()) throw std::invalid_argument("a tween that has started cannot join a sequence");
    t.parent_ = std::static_pointer_cast<TweenSequence>(shared_from_this());
    duration_ = std::max(duration_, item.at + t.Delay() + t.Duration());
  } else {
    duration_ = std::max(duration_, item.at);
  }
  last_placed_at_ = item.at;
  // upper_bound finds the place after all items with the same time, which keeps equal times in
  // placing order.
  auto after = std::upper_bound(items_.begin(), items_.end(), item.at,
                                [](double at, const Item& i) { return at < i.at; });
  items_.insert(after, std::move(item));
}

void TweenSequence::Append(const std::shared_ptr<Tween>& tween) {
  Insert(duration_, tween);
}

void TweenSequence::Join(const std::shared_ptr<Tween>& tween) {
  Insert(last_placed_at_, tween);
}

void TweenSequence::Insert(double at, const std::shared_ptr<Tween>& tween) {
  CheckOpen();
  if (!tween) throw std::invalid_argument("there is no tween to place");
  Place({Seconds(at, "the time"), tween, nullptr});
}

void TweenSequence::AppendInterval(double seconds) {
  CheckOpen();
  // Only the duration grows and last_placed_at_ stays, so a Join after the interval still lines up
  // with the last item, while an Append comes after the pause.
  duration_ += Seconds(seconds, "the interval");
}

void TweenSequence::PrependInterval(double seconds) {
  CheckOpen();
  const double shift = Seconds(seconds, "the interval");
  // Shifting every item by the same amount keeps the list sorted.
  for (auto& item : items_) item.at += shift;
  duration_ += shift;
  last_placed_at_ += shift;
}

void TweenSequence::AppendCallback(Callback callback) {
  InsertCallback(duration_, std::move(callback));
}

void TweenSequence::InsertCallback(double at, Callback callback) {
  CheckOpen();
  Place({Seconds(at, "the time"), nullptr, std::move(callback)});
}

// ------------------------------------------------------------- playing

void TweenSequence::Show(double loop_time, float eased, int, bool) {
  // Linear keeps the timeline's own seconds, free of the float rounding of
  // an eased share.
  const double time = Ease().kind == EaseKind::Linear ? loop_time : double(eased) * duration_;
  if (time >= shown_) {
    ShowForwards(time);
  } else {
    ShowBackwards(time);
  }
}

// Items are read by index and copied out: a callback may kill the sequence,
// which empties the list.
void TweenSequence::ShowForwards(double time) {
  const double from = shown_;
  shown_ = time;
  for (size_t i = 0; i < items_.size() && IsActive(); ++i) {
    if (items_[i].at > time + kSnap) break;
    if (!items_[i].tween) {
      // Fires only when this move crosses the callback's time. For one at 1.0, a move from 0.9 to
      // 1.1 fires it, and the next move, from 1.1, does not. The -1 in shown_ before a loop lets a
      // callback at 0 fire.
      if (from + kSnap < items_[i].at || from < 0) Fire(items_[i].callback, "Sequence callback");
      continue;
    }
    const std::shared_ptr<Tween> child = items_[i].tween;
    if (!child->IsActive()) continue;
    double position = time - items_[i].at - child->Delay();
    // The list is sorted without the delays, so a later item may already be due: this skips one
    // child and does not end the walk.
    if (position < -kSnap) continue;
    position = std::max(position, 0.0);
    // A child that has reached its end is left alone, so it does not keep overwriting its property
    // while later children run.
    if (child->IsComplete() && position >= child->Duration()) continue;
    child->MoveTo(std::min(position, child->Duration()));
  }
}

void TweenSequence::ShowBackwards(double time) {
  shown_ = time;
  // Goes from the last item to the first, so where several children change one property, the
  // earliest started one writes last and its value stands.
  for (size_t i = items_.size(); i-- > 0 && IsActive();) {
    // The index is checked again because moving a child may have emptied the list.
    if (i >= items_.size() || !items_[i].tween) continue;
    const std::shared_ptr<Tween> child = items_[i].tween;
    if (!child->IsActive() || !child->Started()) continue;
    // Children that lie wholly after the time are held at 0 and those wholly before it at their
    // end. At time 2, a 1 s child placed at 3 gets -1, clamped to 0.
    const double position =
        std::clamp(time - items_[i].at - child->Delay(), 0.0, child->Duration());
    child->MoveTo(position, false);
  }
}

void TweenSequence::BeginLoop() {
  if (Looping() == LoopKind::BackAndForth) return;
  for (size_t i = items_.size(); i-- > 0 && IsActive();) {
    if (i >= items_.size() || !items_[i].tween) continue;
    const std::shared_ptr<Tween> child = items_[i].tween;
    if (!child->IsActive() || !child->Started()) continue;
    child->MoveTo(0, false);
    child->ResetToStart();
  }
  // Makes the next Show go forwards from before 0, so the callbacks can fire again in the new
  // loop.
  shown_ = -1;
}

void TweenSequence::Release(bool discard) {
  // The list is taken out first, so items_ is already empty while the children are being ended.
  std::vector<Item> items = std::move(items_);
  items_.clear();
  for (auto& item : items) {
    if (!item.tween) continue;
    if (discard) {
      item.tween->Discard();
    } else {
      item.tween->Kill();
    }
  }
}

}  // namespace tweening
