#pragma once
// Facts about the machine the engine runs on. The device's model, name and
// identifier are the platform layer's to tell (SetDeviceFacts); until it does
// they read as "unknown" and an empty identifier. The headless engine draws
// nothing, so its graphics device is "none".

#include <cstdint>
#include <string>

namespace engine {

struct DeviceFacts {
  std::string model = "unknown";
  std::string name = "unknown";
  std::string unique_identifier;
};

// Main thread, at start-up.
void SetDeviceFacts(DeviceFacts facts);
const DeviceFacts& GetDeviceFacts();

// The system's name and release ("Linux 6.1.0"), from uname.
std::string OperatingSystem();
// Logical processors; at least 1.
int ProcessorCount();
// Physical memory in MiB; 0 when the system does not tell.
int64_t SystemMemoryMiB();
inline constexpr const char* kGraphicsDeviceName = "none";

}  // namespace engine
