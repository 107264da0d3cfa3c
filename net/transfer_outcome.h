#pragma once
// What the transfer layer hands back for one exchange, before it becomes a
// response record: whether a whole answer arrived, and that answer as received.

#include <cstdint>
#include <string>
#include <vector>

#include "net/bytes.h"
#include "net/header.h"

namespace Tavik::Net {

struct TransferOutcome {
  bool completed = false;  // status, headers and the whole body arrived
  std::string error;       // why not, when !completed
  int32_t status_code = 0;
  std::string reason_phrase;
  std::vector<Header> headers;  // the final answer's header lines, in arrival order
  Bytes body;
};

}  // namespace Tavik::Net
