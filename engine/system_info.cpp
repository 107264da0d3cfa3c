/*
 * Stores one process-wide set of device facts and asks the system for the rest on each call, with
 * a fallback value when a query fails.
 */
#include "engine/system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace engine {
namespace {
DeviceFacts& Facts() {
  static DeviceFacts facts;
  return facts;
}
}  // namespace

void SetDeviceFacts(DeviceFacts facts) {
  Facts() = std::move(facts);
}

const DeviceFacts& GetDeviceFacts() {
  return Facts();
}

std::string OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "unknown";
  return std::string(u.sysname) + " " + u.release;
}

int ProcessorCount() {
  // hardware_concurrency may return 0 when the count is unknown.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int64_t SystemMemoryMiB() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  // Widened before multiplying, so the byte count is computed in 64 bits.
  return static_cast<int64_t>(pages) * page_size / (1024 * 1024);
}

}  // namespace engine
