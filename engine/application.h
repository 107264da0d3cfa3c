#pragma once
// Facts about the application and the device class it runs on.

#include <string_view>

namespace engine {

enum class RuntimePlatform { Linux, Windows, MacOS, Android, IOS };

// The platform this build runs on (the desktop the shell was compiled for).
constexpr RuntimePlatform CurrentPlatform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__)
  return RuntimePlatform::MacOS;
#elif defined(_WIN32)
  return RuntimePlatform::Windows;
#else
  return RuntimePlatform::Linux;
#endif
}

constexpr bool IsMobilePlatform(RuntimePlatform platform) {
  return platform == RuntimePlatform::Android || platform == RuntimePlatform::IOS;
}

}  // namespace engine
