#pragma once
// Client versions as dotted parts ("0.14.1"): parts of digits compare as
// numbers, other parts as text, a missing part counts as "0", so "1.2" equals
// "1.2.0" and "1.10" is above "1.9".

#include <string_view>

namespace tools {

// Below zero, zero or above zero, as a is below, equal to or above b.
int CompareClientVersions(std::string_view a, std::string_view b);

}  // namespace tools
