#pragma once
// A request as the Lua game code builds it. headers must be present (it may be
// empty); content must be present when method is "POST".

#include <optional>
#include <string>
#include <vector>

#include "net/bytes.h"
#include "net/header.h"

namespace Tavik::Net {

struct LuaRequest {
  std::string method;  // exactly "POST" selects POST; anything else GET
  std::string url;
  std::optional<std::vector<Header>> headers;
  Bytes content;  // null when absent
};

}  // namespace Tavik::Net
