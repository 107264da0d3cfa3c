/*
 * Holds the shared device-information object and the base answers that a subclass may override.
 * Instance fills an empty slot through createInstance, which builds the Android variant, so the
 * fixed values below are seen through a plain PlatformInterface or where the subclass overrides
 * nothing. UUIDs and attribution calls are not virtual and go to the same helpers for both
 * classes.
 */
#include "platform/platform_interface.h"

#include "engine/uuid.h"
#include "platform/attribution_sdk.h"
#include "platform/device_identifier.h"
#include "platform/platform_interface_android.h"

namespace Qorvex {
namespace {

// A function-local static is built on first use, so callers do not depend on the initialisation
// order of globals in other files.
std::shared_ptr<PlatformInterface>& InstanceSlot() {
  static std::shared_ptr<PlatformInterface> instance;
  return instance;
}

}  // namespace

PlatformInterface::PlatformInterface() : _googleAdid("") {}

std::shared_ptr<PlatformInterface> PlatformInterface::Instance() {
  auto& slot = InstanceSlot();
  if (!slot) slot = createInstance();
  return slot;
}

void PlatformInterface::SetInstance(std::shared_ptr<PlatformInterface> instance) {
  InstanceSlot() = std::move(instance);
}

// The base class names its own subclass here. That works because the subclass header is included
// in this source file; including it from the base header would make the two headers circular.
std::shared_ptr<PlatformInterface> PlatformInterface::createInstance() {
  return std::make_shared<PlatformInterfaceAndroid>();
}

std::string PlatformInterface::IMEI() {
  return "";
}
// PlatformInterfaceAndroid does not override this, so both classes take the id from the same
// helper.
std::string PlatformInterface::AndroidID() {
  return platform::DeviceUniqueIdentifier();
}
int64_t PlatformInterface::CpuTime() {
  return 0;
}
std::string PlatformInterface::Name() {
  return "Fernwick";
}
std::string PlatformInterface::Locale() {
  return "zh_CN";
}
std::string PlatformInterface::OSVersion() {
  return "1.0";
}
std::string PlatformInterface::DeviceModel() {
  return "M3 Engine Editor";
}
std::string PlatformInterface::Country() {
  return "CN";
}
std::string PlatformInterface::MCC() {
  return "";
}
std::string PlatformInterface::MNC() {
  return "";
}
std::string PlatformInterface::MacAddress() {
  return "";
}
std::string PlatformInterface::IDFV() {
  return "";
}
std::string PlatformInterface::IDFA() {
  return "";
}
bool PlatformInterface::isDeviceSupportGooglePlay() {
  return false;
}
int32_t PlatformInterface::isJailbroken() {
  return 0;
}

std::string PlatformInterface::GenerateUUID() {
  return engine::GenerateRandomUuid();
}

std::string PlatformInterface::AdjustId() {
  return platform::AttributionSdk::DeviceId();
}

std::string PlatformInterface::GoogleADID() {
  return _googleAdid;
}

void PlatformInterface::trackAdjustEvent(const std::string& eventToken) {
  if (eventToken.empty()) return;
  platform::AttributionSdk::TrackEvent(platform::AttributionEvent(eventToken));
}

}  // namespace Qorvex
