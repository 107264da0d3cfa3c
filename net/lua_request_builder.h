#pragma once
// The prepared request for a LuaRequest: "POST" (exactly) selects POST, every
// other method GET; headers in array order; the content becomes the body only
// for a POST and only when it holds bytes, with no content type added.

#include "net/http_request.h"
#include "net/lua_request.h"

namespace Tavik::Net {

// Throws std::invalid_argument when the request cannot be built: a URL that
// does not parse, headers absent, content absent on a POST, or a header the
// client refuses on a request (content headers among them).
HttpRequest BuildRequest(const LuaRequest& request);

}  // namespace Tavik::Net
