#pragma once
// Drains a main-thread queue on the calling thread until a condition holds.
// The long limit only guards against a hang; no test depends on timing.

#include <chrono>
#include <thread>

#include "engine/main_thread_queue.h"

namespace net_test {

template <class Done>
bool PumpUntil(engine::MainThreadQueue& queue, Done done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    if (queue.RunPending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace net_test
