#pragma once
// Device information from the game's Android classes. Every call asks the
// Android side again; nothing is cached.

#include "platform/android_bridge.h"
#include "platform/platform_interface.h"

namespace Qorvex {

class PlatformInterfaceAndroid : public PlatformInterface {
 public:
  // Takes the current activity from the player class and binds the two game
  // classes. Throws platform::AndroidError when any of them is missing.
  PlatformInterfaceAndroid();

  std::string IMEI() override;
  int64_t CpuTime() override;
  std::string Name() override;
  std::string Locale() override;
  std::string OSVersion() override;
  std::string DeviceModel() override;
  std::string Country() override;
  std::string MCC() override;
  std::string MNC() override;
  std::string MacAddress() override;
  std::string IDFV() override;
  std::string IDFA() override;
  bool isDeviceSupportGooglePlay() override;

 private:
  std::string SimOperator();

  platform::AndroidObjectRef androidActivity;
  platform::AndroidClass androidUtilClass;
  platform::AndroidClass puzzleActivityClass;
};

}  // namespace Qorvex
