#pragma once
// Mobile country and network codes from a SIM operator text ("20801": 208 and 01).

#include <string>
#include <string_view>

namespace platform {

// The first three characters when there are at least three, else empty.
std::string MobileCountryCode(std::string_view sim_operator);
// Everything from the fourth character on when there are at least four, else empty.
std::string MobileNetworkCode(std::string_view sim_operator);

}  // namespace platform
