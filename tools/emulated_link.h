#pragma once
// A slower link in front of a loopback server, for tests and benchmarks: each
// answer is held back by one round trip plus its transfer time at the link's
// bandwidth. All answers of one link share its bandwidth in turn (an answer
// waits for those ahead of it), so concurrent downloads over a limited link
// take as long together as one after the other would at the same rate.
// Connection set-up (TCP and TLS handshakes) is not delayed.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace tools {

struct LinkProfile {
  std::chrono::milliseconds round_trip{0};
  uint64_t bandwidth_kbps = 0;  // kilobits (1000 bits) per second; 0: unlimited

  bool Slowed() const { return round_trip.count() > 0 || bandwidth_kbps > 0; }
  // The time `bytes` take on the wire at the bandwidth (zero when unlimited).
  std::chrono::microseconds TransferTime(size_t bytes) const;
};

class EmulatedLink {
 public:
  explicit EmulatedLink(LinkProfile profile = {}) : profile_(profile) {}

  const LinkProfile& Profile() const { return profile_; }
  // Blocks the answering thread until an answer of `bytes` would have
  // reached its client; at once for an unslowed link. Any thread.
  void HoldAnswer(size_t bytes);

 private:
  using Clock = std::chrono::steady_clock;
  LinkProfile profile_;
  std::mutex mutex_;
  Clock::time_point link_free_{};  // when the bytes reserved so far are through
};

}  // namespace tools
