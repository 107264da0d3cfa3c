#pragma once
// Local date and time for notifications. Tests set a fixed time instead of
// waiting for the real one.

#include <chrono>
#include <functional>
#include <string>

namespace platform {

using WallTime = std::chrono::system_clock::time_point;

class WallClock {
 public:
  WallClock() = delete;
  static WallTime Now();
  // Replaces the time source; an empty function restores the system clock.
  static void SetSourceForTesting(std::function<WallTime()> source);
};

// Local date and time as "YYYY-MM-DD HH:MM:SS".
std::string FormatLocalDateTime(WallTime time);

}  // namespace platform
