#pragma once
// The Android side of a desktop run: registers the game's classes
// "com.tavik.AndroidUtil" and "com.tavik.PuzzleActivity" and the engine's
// player class with the Android bridge, answering from the host machine where
// that makes sense (locale from the environment, system version from uname,
// the machine's model and host name) and from settings otherwise.

#include <functional>
#include <optional>
#include <string>

namespace platform {

struct DesktopDeviceSettings {
  // The SIM operator ("20801"); absent: no SIM, the Android side answers null.
  std::optional<std::string> sim_operator{};
  // Overrides of what the host machine tells.
  std::optional<std::string> locale{};
  std::optional<std::string> device_name{};
  std::optional<std::string> device_model{};
  std::string imei{};
  bool supports_google_play = false;

  // From M3_SIM_OPERATOR, M3_LOCALE, M3_DEVICE_NAME, M3_DEVICE_MODEL and
  // M3_GOOGLE_PLAY ("1" or "true" switches it on).
  static DesktopDeviceSettings FromEnvironment();
};

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
EnvironmentLookup ProcessEnvironment();

// The locale as language_TERRITORY from LC_ALL, LC_MESSAGES or LANG (the first
// one set and not empty): "zh_CN.UTF-8" gives "zh_CN". The C and POSIX locales
// and an unset environment give "en_US".
std::string LocaleFromEnvironment(const EnvironmentLookup& lookup);
// The territory of a locale text: "zh_CN" gives "CN"; empty when it has none.
std::string CountryOfLocale(const std::string& locale);

// Registers the three classes, replacing earlier ones.
void InstallDesktopDeviceProfile(const DesktopDeviceSettings& settings);
bool DesktopDeviceProfileInstalled();

}  // namespace platform
