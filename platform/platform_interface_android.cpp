/*
 * Answers device questions by calling static methods on two Java classes, most of them on the
 * utility class. The constructor binds both classes and fetches the current activity, which is
 * then passed to the calls that need it. The carrier codes are worked out here from one operator
 * string.
 */
#include "platform/platform_interface_android.h"

#include "platform/carrier_codes.h"

namespace Qorvex {
namespace {

// Reads the static field on the engine's player class, so that class must already have an activity
// when the constructor runs.
platform::AndroidObjectRef CurrentActivity() {
  return platform::AndroidClass(std::string(Utils::PlayerClassName))
      .GetStatic<platform::AndroidObjectRef>("currentActivity");
}

}  // namespace

// The activity is fetched once and kept for the life of this object; a later change of the Java
// field is not picked up. The members are initialised in their declaration order, so the activity
// lookup is the first step that can throw.
PlatformInterfaceAndroid::PlatformInterfaceAndroid()
    : androidActivity(CurrentActivity()),
      androidUtilClass(std::string(Utils::AndroidUtilClassName)),
      puzzleActivityClass("com.tavik.PuzzleActivity") {}

std::string PlatformInterfaceAndroid::IMEI() {
  return androidUtilClass.CallStatic<std::string>("getIMEI", androidActivity);
}

int64_t PlatformInterfaceAndroid::CpuTime() {
  return androidUtilClass.CallStatic<int64_t>("getCpuTime");
}

std::string PlatformInterfaceAndroid::Name() {
  return androidUtilClass.CallStatic<std::string>("getName");
}

std::string PlatformInterfaceAndroid::Locale() {
  return androidUtilClass.CallStatic<std::string>("getLocale");
}

std::string PlatformInterfaceAndroid::OSVersion() {
  return androidUtilClass.CallStatic<std::string>("getOSVersion");
}

std::string PlatformInterfaceAndroid::DeviceModel() {
  return androidUtilClass.CallStatic<std::string>("getDeviceModel");
}

std::string PlatformInterfaceAndroid::Country() {
  return androidUtilClass.CallStatic<std::string>("getCountry");
}

std::string PlatformInterfaceAndroid::SimOperator() {
  // A null answer (no SIM) reads as the empty string.
  return androidUtilClass.CallStatic<std::string>("getSimOperator", androidActivity);
}

// MCC and MNC each ask for the operator string again. In the standard numbering, 310260 means
// country 310 and network 260; the carrier-code helpers do the splitting.
std::string PlatformInterfaceAndroid::MCC() {
  return platform::MobileCountryCode(SimOperator());
}

std::string PlatformInterfaceAndroid::MNC() {
  return platform::MobileNetworkCode(SimOperator());
}

std::string PlatformInterfaceAndroid::MacAddress() {
  return androidUtilClass.CallStatic<std::string>("getMacAddress", androidActivity);
}

std::string PlatformInterfaceAndroid::IDFV() {
  return "";
}
std::string PlatformInterfaceAndroid::IDFA() {
  return "";
}

// The one question that goes to the puzzle activity class instead of the utility class.
bool PlatformInterfaceAndroid::isDeviceSupportGooglePlay() {
  return puzzleActivityClass.CallStatic<bool>("isSupportGooglePlay");
}

}  // namespace Qorvex
