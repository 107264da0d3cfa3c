#pragma once
// The engine clock's smoothed frame duration (ClockReading::smooth_delta): an
// exponential moving average of the frame deltas. The first frame's delta is
// taken as it is; after that each frame moves the average a tenth of the way
// to its own delta, so a change of frame rate shows in about ten frames and a
// single slow frame moves the figure by a tenth of its excess.
//
// The update is written as average += (delta - average) * weight: a steady
// frame rate then keeps exactly its own duration (1/120 s stays 1/120 s), and
// a frame-rate display reading 1 / smooth_delta shows the rate itself.

namespace engine {

class FrameDurationSmoother {
 public:
  static constexpr double kWeight = 0.1;  // share of the newest delta

  // Takes one frame's delta (seconds) and returns the new smoothed duration.
  double Add(double delta);
  double Value() const { return value_; }

 private:
  double value_ = 0;
  bool started_ = false;
};

}  // namespace engine
