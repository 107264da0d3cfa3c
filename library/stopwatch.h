#pragma once
// A stopwatch on the steady clock: elapsed time adds up over the runs between
// Start and Stop, unaffected by changes of the wall clock.

#include <chrono>
#include <cstdint>
#include <memory>

namespace library {

class Stopwatch {
 public:
  using Clock = std::chrono::steady_clock;
  // Ticks per second of ElapsedTicks (nanoseconds).
  static constexpr int64_t kFrequency = 1'000'000'000;

  static std::shared_ptr<Stopwatch> StartNew();

  void Start();    // no effect while running
  void Stop();     // no effect while stopped
  void Reset();    // stopped, nothing elapsed
  void Restart();  // nothing elapsed, running

  bool IsRunning() const { return running_; }
  int64_t ElapsedTicks() const;
  int64_t ElapsedMilliseconds() const { return ElapsedTicks() / 1'000'000; }
  double ElapsedSeconds() const { return static_cast<double>(ElapsedTicks()) / kFrequency; }

 private:
  Clock::duration Elapsed() const;

  Clock::duration banked_{};  // from the runs that have stopped
  Clock::time_point started_{};
  bool running_ = false;
};

}  // namespace library
