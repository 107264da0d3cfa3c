/*
 * Computes how long an answer occupies the emulated link and puts the answering thread to sleep
 * until it is through.
 */
#include "tools/emulated_link.h"

#include <algorithm>
#include <thread>

namespace tools {

std::chrono::microseconds LinkProfile::TransferTime(size_t bytes) const {
  if (bandwidth_kbps == 0) return std::chrono::microseconds(0);
  // bits / (kbit/s) = ms; in microseconds, rounded up.
  const uint64_t bits = static_cast<uint64_t>(bytes) * 8;
  // 1 byte at 3000 kbit/s: (8000 + 2999) / 3000 = 3 microseconds.
  return std::chrono::microseconds((bits * 1000 + bandwidth_kbps - 1) / bandwidth_kbps);
}

void EmulatedLink::HoldAnswer(size_t bytes) {
  if (!profile_.Slowed()) return;
  Clock::time_point through;
  {
    std::lock_guard lock(mutex_);
    const Clock::time_point start = std::max(Clock::now(), link_free_);
    link_free_ = start + profile_.TransferTime(bytes);
    through = link_free_;
  }
  // Sleeping outside the lock lets other answers reserve their turn meanwhile.
  std::this_thread::sleep_until(through + profile_.round_trip);
}

}  // namespace tools
