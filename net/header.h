#pragma once
// One request header as callers build it: a name and a value.

#include <string>

namespace Tavik::Net {

struct Header {
  std::string Key;
  std::string Value;

  friend bool operator==(const Header&, const Header&) = default;
};

}  // namespace Tavik::Net
