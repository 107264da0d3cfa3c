#pragma once
// The result of one exchange. Copies are cheap: the body and the answer are
// shared immutably; headers is a collection object shared between copies of
// one record, made fresh for every exchange.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/bytes.h"
#include "net/header_collection.h"
#include "net/http_response.h"
#include "net/result_code.h"

namespace Tavik::Net {

struct LuaResponse {
  int32_t rcode = 0;
  int32_t statusCode = 0;                       // 0 where no answer was recorded
  std::shared_ptr<const HttpResponse> message;  // null where no answer arrived
  Bytes content;                                // null where no body was read
  std::shared_ptr<HeaderCollection> headers;    // null unless the record was filled
  std::optional<std::string> contentType;       // media type without parameters
  int64_t contentLength = 0;                    // declared, else measured
};

using ResponseCallback = std::function<void(LuaResponse)>;

}  // namespace Tavik::Net
