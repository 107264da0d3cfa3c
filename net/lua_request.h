#pragma once
// A request as the Lua game code builds it. headers must be present (it may be
// empty); content must be present when method is "POST".

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "net/bytes.h"
#include "net/header.h"

namespace Tavik::Net {

// One list shared by every copy of a record, so Lua can fill a request's
// headers in place (req.headers:Add(h)); null when absent.
using HeaderList = std::shared_ptr<std::vector<Header>>;

inline HeaderList MakeHeaders(std::initializer_list<Header> headers = {}) {
  return std::make_shared<std::vector<Header>>(headers);
}

struct LuaRequest {
  std::string method;  // exactly "POST" selects POST; anything else GET
  std::string url;
  HeaderList headers;
  Bytes content;  // null when absent
};

}  // namespace Tavik::Net
