#pragma once
// A tween of one property: a track reads the property's start value when the
// tween starts and writes the changing value on every move.

#include <functional>
#include <memory>
#include <utility>

#include "tween/tween.h"
#include "tween/value_math.h"

namespace tweening {

// One property's values: what the tween reads and writes.
class ValueTrack {
 public:
  virtual ~ValueTrack() = default;
  // Reads the start. With come_from the given value is where the change
  // starts and the current one where it ends; with relative the given value
  // is an offset from the current one.
  virtual void Capture(bool relative, bool come_from) = 0;
  // Writes the value at an eased share of the change, plus `increments`
  // whole changes (incremental loops).
  virtual void Apply(float eased, int increments) = 0;
};

// A straight change between two values of a kind with Mix, + and -.
template <class T>
class LerpTrack : public ValueTrack {
 public:
  LerpTrack(std::function<T()> get, std::function<void(T)> set, T given)
      : get_(std::move(get)), set_(std::move(set)), given_(given) {}
  void Capture(bool relative, bool come_from) override {
    const T current = get_();
    const T other = relative ? current + given_ : given_;
    start_ = come_from ? other : current;
    end_ = come_from ? current : other;
  }
  void Apply(float eased, int increments) override {
    T value = Mix(start_, end_, eased);
    if (increments != 0) value = value + (end_ - start_) * static_cast<float>(increments);
    set_(value);
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T given_;
  T start_{};
  T end_{};
};

class PropertyTween : public Tween {
 public:
  PropertyTween(std::shared_ptr<ValueTrack> track, double duration);

  // The given value is where it comes from: the start is read now and the
  // property jumps to the given value (relative: offset by it). Set
  // relative first. Does nothing once the tween has started.
  void ComeFrom();

 protected:
  double LoopDuration() const override { return duration_; }
  void Startup() override;
  void Show(double loop_time, float eased, int increments, bool backwards) override;
  void Release(bool discard) override;

 private:
  // Shared, so a setter that kills the tween does not free the track it runs in.
  std::shared_ptr<ValueTrack> track_;
  double duration_;
  bool captured_ = false;
};

}  // namespace tweening
