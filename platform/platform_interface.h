#pragma once
// Device information for the game: identifiers, name, locale, country, carrier
// codes, system version and model. The base class answers every question with
// a fixed value, so the shell also runs where no phone is behind it;
// PlatformInterfaceAndroid asks the game's Android classes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Qorvex {

struct Utils {
  static constexpr std::string_view AndroidUtilClassName = "com.tavik.AndroidUtil";
  // The engine's Android player class; it holds the static field "currentActivity".
  static constexpr std::string_view PlayerClassName = "com.m3shell.engine.PlayerActivity";
};

class PlatformInterface {
 public:
  PlatformInterface();
  virtual ~PlatformInterface() = default;

  // The object in use. Made with createInstance() on first use; an error from
  // that (no Android side) goes to the caller and the next use tries again.
  // Setting it empty makes the next use create a fresh one, so the shell's
  // callers never receive an empty Instance.
  static std::shared_ptr<PlatformInterface> Instance();
  static void SetInstance(std::shared_ptr<PlatformInterface> instance);
  static std::shared_ptr<PlatformInterface> createInstance();

  virtual std::string IMEI();
  virtual std::string AndroidID();
  virtual int64_t CpuTime();
  virtual std::string Name();
  virtual std::string Locale();
  virtual std::string OSVersion();
  virtual std::string DeviceModel();
  virtual std::string Country();
  virtual std::string MCC();
  virtual std::string MNC();
  virtual std::string MacAddress();
  virtual std::string IDFV();
  virtual std::string IDFA();
  virtual bool isDeviceSupportGooglePlay();
  virtual int32_t isJailbroken();

  std::string GenerateUUID();
  // The device id the attribution SDK assigned.
  std::string AdjustId();
  std::string GoogleADID();
  // An empty token does nothing; otherwise the event is handed to the attribution SDK.
  void trackAdjustEvent(const std::string& eventToken);

 protected:
  std::string _googleAdid;  // nothing fills it
};

}  // namespace Qorvex
