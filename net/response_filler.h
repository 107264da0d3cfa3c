#pragma once
// Turns a transfer outcome into a response record, field by field in a fixed
// order; a failure on the way leaves the later fields zero or null.

#include "net/lua_response.h"
#include "net/transfer_outcome.h"

namespace Tavik::Net {

LuaResponse FillResponse(TransferOutcome outcome);

// "text/html; charset=utf-8" -> "text/html".
std::string MediaTypeOf(std::string_view content_type);

}  // namespace Tavik::Net
