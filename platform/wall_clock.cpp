/*
 * Supplies the current time from a replaceable source and formats times for logs.
 */
#include "platform/wall_clock.h"

#include <ctime>

namespace platform {
namespace {

std::function<WallTime()>& Source() {
  static std::function<WallTime()> source;
  return source;
}

}  // namespace

WallTime WallClock::Now() {
  auto& source = Source();
  // An empty std::function tests false, which selects the system clock.
  return source ? source() : std::chrono::system_clock::now();
}

void WallClock::SetSourceForTesting(std::function<WallTime()> source) {
  Source() = std::move(source);
}

std::string FormatLocalDateTime(WallTime time) {
  std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  // A four-digit year gives 19 characters, well within the buffer. strftime returns 0 when the
  // text does not fit, which would give an empty string.
  return std::string(text, n);
}

}  // namespace platform
