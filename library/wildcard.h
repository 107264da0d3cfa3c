#pragma once
// File-name patterns of directory listings: '*' stands for any run of
// characters (none included), '?' for exactly one; everything else matches
// itself, case-sensitively.

#include <string_view>

namespace library {

bool MatchesWildcard(std::string_view name, std::string_view pattern);

}  // namespace library
