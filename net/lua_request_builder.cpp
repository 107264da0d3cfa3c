/*
 * Turns the Lua game code's record into an HttpRequest, leaving the checks on URL and headers to
 * that class.
 */
#include "net/lua_request_builder.h"

#include <stdexcept>

namespace Tavik::Net {

HttpRequest BuildRequest(const LuaRequest& request) {
  const bool post = request.method == "POST";
  // The URL is checked here, so a bad one is reported before absent headers.
  HttpRequest built(post ? "POST" : "GET", request.url);
  if (!request.headers) throw std::invalid_argument("LuaRequest.headers is absent");
  for (const auto& header : *request.headers) built.AddHeader(header.Key, header.Value);
  if (post) {
    if (request.content.IsNull()) throw std::invalid_argument("LuaRequest.content is absent");
    if (!request.content.empty()) built.SetContent(HttpContent(request.content));
  }
  return built;
}

}  // namespace Tavik::Net
