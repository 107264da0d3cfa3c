#pragma once
// A sequence: tweens and callbacks placed on one timeline and played as one
// tween. A tween placed in a sequence is played by it from then on, its own
// delay counting as part of its place. Children start (and read their start
// values) when the timeline reaches them, so a tween placed after another
// starts from where that one ended. Callbacks run when the timeline passes
// their time going forwards. Each new restarting loop puts the children back
// to their start values, in reverse order; a back-and-forth loop plays the
// timeline backwards (children move, callbacks stay quiet). Incremental loops
// play as restarting ones. A sequence eases its timeline (linear by default).
//
// Placing fails with std::invalid_argument for a tween that is null, killed,
// already in a sequence, the sequence itself or looping for ever, and with
// std::logic_error once the sequence has started.

#include <memory>
#include <vector>

#include "tween/tween.h"

namespace tweening {

class TweenSequence : public Tween {
 public:
  TweenSequence();

  // After everything placed so far.
  void Append(const std::shared_ptr<Tween>& tween);
  // At the time of the item placed last.
  void Join(const std::shared_ptr<Tween>& tween);
  void Insert(double at, const std::shared_ptr<Tween>& tween);
  // A pause at the end, or one at the start that moves everything later.
  void AppendInterval(double seconds);
  void PrependInterval(double seconds);
  void AppendCallback(Callback callback);
  void InsertCallback(double at, Callback callback);

  size_t ChildCount() const;

 protected:
  double LoopDuration() const override { return duration_; }
  void Show(double loop_time, float eased, int increments, bool backwards) override;
  void Release(bool discard) override;
  void BeginLoop() override;

 private:
  struct Item {
    double at;
    std::shared_ptr<Tween> tween;  // or
    Callback callback;
  };
  void Place(Item item);
  void CheckOpen() const;
  void ShowForwards(double time);
  void ShowBackwards(double time);

  std::vector<Item> items_;  // by start time; equal times in placing order
  double duration_ = 0;
  double last_placed_at_ = 0;
  double shown_ = -1;  // timeline time shown last; -1 before a loop's start
};

}  // namespace tweening
