#pragma once
// Turns a transfer outcome into a response record, field by field in a fixed
// order; a failure on the way leaves the later fields zero or null.

#include "net/lua_response.h"
#include "net/transfer_outcome.h"

namespace Tavik::Net {

LuaResponse FillResponse(TransferOutcome outcome);

}  // namespace Tavik::Net
