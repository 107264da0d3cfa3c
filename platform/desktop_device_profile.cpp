/*
 * Builds three class definitions, whose methods are closures over a copy of the settings, and
 * registers them with the Android bridge. A call first passes a check of its argument list, then
 * runs a body that prefers the override in the settings and otherwise asks the host machine. Name,
 * model and locale are worked out anew on each call, while the facts given to the engine are taken
 * once, at installation.
 */
#include "platform/desktop_device_profile.h"

#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/system_info.h"
#include "platform/android_bridge.h"
#include "platform/device_identifier.h"
#include "platform/platform_interface.h"

namespace platform {
namespace {

constexpr const char* kPuzzleActivityClass = "com.tavik.PuzzleActivity";

// Text made only of blanks becomes empty: the first erase removes everything, then
// find_last_not_of gives npos, npos + 1 wraps to 0, and erasing from 0 on an empty string is
// valid.
std::string Trim(std::string s) {
  const char* blanks = " \t\r\n";
  s.erase(0, s.find_first_not_of(blanks));
  s.erase(s.find_last_not_of(blanks) + 1);
  return s;
}

std::string HostName() {
  char name[256] = {};
  // One byte is held back, so the zero-filled buffer stays terminated even when a long name is cut
  // off.
  if (gethostname(name, sizeof name - 1) != 0) return "desktop";
  return name;
}

std::string MachineModel() {
  std::ifstream in("/sys/class/dmi/id/product_name");
  std::string line;
  // The firmware's product name is used only when something is left after trimming; virtual
  // machines and some boards have no such file or a blank one.
  if (in && std::getline(in, line) && !Trim(line).empty()) return Trim(line);
  utsname u{};
  // The fallback is the hardware architecture, for example "x86_64", rather than a product name.
  if (uname(&u) == 0) return u.machine;
  return "desktop";
}

int64_t ProcessCpuMilliseconds() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
  // Widened before multiplying, so the product cannot overflow a 32-bit time_t. 2 s and 345678901
  // ns give 2000 + 345 = 2345; the rest of the millisecond is cut off.
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The methods of the game classes take the activity or nothing; any other
// argument list is a signature that does not exist on the Android side.
AndroidStaticMethod NoArgs(const std::string& name, std::function<AndroidValue()> body) {
  return [name, body](const AndroidArgs& args) -> AndroidValue {
    if (!args.empty()) throw AndroidError("no method " + name + " taking arguments");
    return body();
  };
}

AndroidStaticMethod ActivityArg(const std::string& name, std::function<AndroidValue()> body) {
  return [name, body](const AndroidArgs& args) -> AndroidValue {
    // The order matters: the size test guards args[0], and the type test guards std::get, which
    // would throw std::bad_variant_access on another alternative. The last test turns away a null
    // reference. Any non-null object passes, as its class is not compared.
    if (args.size() != 1 || !std::holds_alternative<AndroidObjectRef>(args[0]) ||
        !std::get<AndroidObjectRef>(args[0]))
      throw AndroidError("no method " + name + " of that signature; it takes the activity");
    return body();
  };
}

}  // namespace

DesktopDeviceSettings DesktopDeviceSettings::FromEnvironment() {
  auto env = ProcessEnvironment();
  DesktopDeviceSettings s;
  s.sim_operator = env("M3_SIM_OPERATOR");
  s.locale = env("M3_LOCALE");
  s.device_name = env("M3_DEVICE_NAME");
  s.device_model = env("M3_DEVICE_MODEL");
  auto play = env("M3_GOOGLE_PLAY");
  // The comparison is exact, so "TRUE" or "yes" leaves the support switched off.
  s.supports_google_play = play && (*play == "1" || *play == "true");
  return s;
}

EnvironmentLookup ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    // getenv runs when the lookup is called, not when it is made. A variable set to nothing comes
    // back as an empty string, distinct from nullopt for an unset one.
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

std::string LocaleFromEnvironment(const EnvironmentLookup& lookup) {
  std::string raw;
  // Listed in POSIX order of precedence: LC_ALL overrides the single category, and LANG is the
  // default.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    auto value = lookup(name);
    if (value && !value->empty()) {
      raw = *value;
      break;
    }
  }
  // language[_territory][.codeset][@modifier]
  std::string locale = raw.substr(0, raw.find_first_of(".@"));
  // Tested after the cut, so "C.UTF-8" becomes "C" and then "en_US", while "de_DE@euro" stays
  // "de_DE".
  if (locale.empty() || locale == "C" || locale == "POSIX") return "en_US";
  return locale;
}

std::string CountryOfLocale(const std::string& locale) {
  auto sep = locale.find('_');
  // For "zh_CN" the separator is at 2, so the text from 3 on is "CN". A bare "zh" has no territory
  // and gives an empty string.
  return sep == std::string::npos ? std::string() : locale.substr(sep + 1);
}

void InstallDesktopDeviceProfile(const DesktopDeviceSettings& settings) {
  auto activity = std::make_shared<const AndroidObject>(kPuzzleActivityClass);

  AndroidClassDefinition player;
  player.name = std::string(Qorvex::Utils::PlayerClassName);
  // Callers read the activity from this field and pass it back to the methods wrapped in
  // ActivityArg.
  player.fields["currentActivity"] = activity;

  // The locale override and the environment are read on every call, as a
  // phone's settings may change while the app runs.
  auto locale = [settings] {
    return settings.locale ? *settings.locale : LocaleFromEnvironment(ProcessEnvironment());
  };

  AndroidClassDefinition util;
  util.name = std::string(Qorvex::Utils::AndroidUtilClassName);
  util.methods["getIMEI"] = ActivityArg("getIMEI", [settings] { return settings.imei; });
  util.methods["getCpuTime"] = NoArgs("getCpuTime", [] { return ProcessCpuMilliseconds(); });
  util.methods["getName"] = NoArgs(
      "getName", [settings] { return settings.device_name ? *settings.device_name : HostName(); });
  util.methods["getLocale"] = NoArgs("getLocale", [locale] { return locale(); });
  util.methods["getCountry"] = NoArgs("getCountry", [locale] { return CountryOfLocale(locale()); });
  util.methods["getSimOperator"] = ActivityArg("getSimOperator", [settings]() -> AndroidValue {
    // monostate stands for Java's null, which keeps a missing SIM apart from an operator text that
    // is empty.
    if (!settings.sim_operator) return std::monostate{};
    return *settings.sim_operator;
  });
  // Phones have answered this fixed address to apps for years; the desktop
  // does the same rather than hand out a real hardware address.
  util.methods["getMacAddress"] =
      ActivityArg("getMacAddress", [] { return std::string("02:00:00:00:00:00"); });
  util.methods["getOSVersion"] = NoArgs("getOSVersion", [] { return engine::OperatingSystem(); });
  util.methods["getDeviceModel"] = NoArgs("getDeviceModel", [settings] {
    return settings.device_model ? *settings.device_model : MachineModel();
  });

  AndroidClassDefinition puzzle;
  puzzle.name = kPuzzleActivityClass;
  puzzle.methods["isSupportGooglePlay"] =
      NoArgs("isSupportGooglePlay", [settings] { return settings.supports_google_play; });

  // Registration comes last because the definitions are moved from here and must be complete by
  // then.
  AndroidBridge::RegisterClass(std::move(player));
  AndroidBridge::RegisterClass(std::move(util));
  AndroidBridge::RegisterClass(std::move(puzzle));
  // The engine's system information tells the same device.
  engine::SetDeviceFacts({settings.device_model ? *settings.device_model : MachineModel(),
                          settings.device_name ? *settings.device_name : HostName(),
                          DeviceUniqueIdentifier()});
}

bool DesktopDeviceProfileInstalled() {
  return AndroidBridge::HasClass(std::string(Qorvex::Utils::AndroidUtilClassName)) &&
         AndroidBridge::HasClass(kPuzzleActivityClass) &&
         AndroidBridge::HasClass(std::string(Qorvex::Utils::PlayerClassName));
}

}  // namespace platform
