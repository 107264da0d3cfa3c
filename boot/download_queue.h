#pragma once
// Which queued code files the update starts next, and when its retry window
// is due. Files are named by their place in the update list, which only
// grows. At most `limit` are in flight; after a failure nothing new starts,
// those in flight run to their end, and once the last has ended the retry
// window is due (once); the tap puts the failed files first and goes on.

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace boot {

class DownloadQueue {
 public:
  explicit DownloadQueue(size_t limit = 1) : limit_(limit < 1 ? 1 : limit) {}

  size_t Limit() const { return limit_; }
  size_t InFlight() const { return in_flight_; }
  // A failure is waiting for the tap (the window is due or up).
  bool Halted() const { return halted_; }

  // The next file to start, of `queued` in the list (counted as in flight);
  // nothing when the limit is reached, after a failure, or when none is left.
  std::optional<size_t> Start(size_t queued);
  // A started file ended. Both say whether the retry window is due now.
  bool Succeeded();
  bool Failed(size_t index);
  // The tap: the failed files start before the others.
  void Resume();
  // Every file of the `queued` has succeeded: none waits, none is in flight.
  bool Done(size_t queued) const {
    return in_flight_ == 0 && !halted_ && again_.empty() && next_ >= queued;
  }

 private:
  size_t limit_;
  size_t next_ = 0;  // the first file never started
  size_t in_flight_ = 0;
  std::deque<size_t> again_;  // failed files, to start before next_
  std::vector<size_t> failed_;
  bool halted_ = false;
};

}  // namespace boot
