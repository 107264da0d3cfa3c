/*
 * Splits a SIM operator text purely by position, without checking for digits: "208" gives a
 * country code and no network code.
 */
#include "platform/carrier_codes.h"

namespace platform {

std::string MobileCountryCode(std::string_view sim_operator) {
  return sim_operator.size() >= 3 ? std::string(sim_operator.substr(0, 3)) : std::string();
}

std::string MobileNetworkCode(std::string_view sim_operator) {
  return sim_operator.size() >= 4 ? std::string(sim_operator.substr(3)) : std::string();
}

}  // namespace platform
