#pragma once
// Offers the network client and its records to Lua under CS.Tavik.Net:
// Header, LuaRequest, LuaResponse (value records, copied at each crossing),
// ResultCode (Success, Timeout), NetworkClient (Instance, LuaSendAsync,
// GetAsync, SendAsync, timeoutMs, messageId; a component kind, with the
// members of every behaviour), the response's header
// collection (HeaderCollection) and answer (HttpResponse), and the prepared
// request that SendAsync takes (HttpRequest with HttpContent).
// Byte arrays (content, ReadAsBytes) are Lua strings of raw bytes.
//
// Call once at start-up, before the Lua environment is created.

namespace Tavik::Net {

void RegisterLuaTypes();

}  // namespace Tavik::Net
