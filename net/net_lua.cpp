#include "net/net_lua.h"

#include "engine/component_kinds.h"
#include "net/bytes.h"
#include "net/header.h"
#include "net/header_collection.h"
#include "net/http_request.h"
#include "net/http_response.h"
#include "net/lua_request.h"
#include "net/lua_response.h"
#include "net/network_client.h"
#include "net/result_code.h"
#include "scripting/scripting.h"

// Byte arrays cross as Lua strings holding the raw bytes; nil is absent.
template <>
struct scripting::Convert<Tavik::Net::Bytes> {
  static bool Fits(lua_State* L, int idx) {
    return lua_type(L, idx) == LUA_TSTRING || lua_isnil(L, idx);
  }
  static Tavik::Net::Bytes Get(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return {};
    size_t n = 0;
    const char* p = lua_tolstring(L, idx, &n);
    return Tavik::Net::Bytes(std::string_view(p, n));
  }
  static void Push(lua_State* L, const Tavik::Net::Bytes& bytes) {
    if (bytes.IsNull()) {
      lua_pushnil(L);
    } else {
      lua_pushlstring(L, bytes.data(), bytes.size());
    }
  }
  static std::string Name() { return "bytes?"; }
};

namespace Tavik::Net {

namespace {

void RegisterRecords() {
  scripting::RegisterValueType<Header>("Tavik.Net.Header", [](auto& t) {
    t.Constructor();
    t.Constructor(scripting::Args<std::string, std::string>).Named({"name", "value"});
    t.Field("Key", &Header::Key);
    t.Field("Value", &Header::Value);
  });

  scripting::RegisterValueType<LuaRequest>("Tavik.Net.LuaRequest", [](auto& t) {
    t.Constructor();
    t.Field("method", &LuaRequest::method);
    t.Field("url", &LuaRequest::url);
    // A Lua array of Header is accepted; the list is the record's own, so
    // req.headers:Add(h) changes the request.
    t.Field("headers", &LuaRequest::headers);
    t.Field("content", &LuaRequest::content);
  });

  scripting::RegisterStaticClass("Tavik.Net.ResultCode", [](scripting::StaticClassBuilder& t) {
    t.Constant("Success", ResultCode::Success);
    t.Constant("Timeout", ResultCode::Timeout);
  });

  scripting::RegisterHostType<HeaderCollection>("Tavik.Net.HeaderCollection", [](auto& t) {
    t.Constructor();
    t.Method("Add", &HeaderCollection::Add).Named({"name", "value"});
    t.Method("Contains", &HeaderCollection::Contains).Named({"name"});
    t.Method("Get", &HeaderCollection::Get).Named({"name"});
    t.Method("Values", &HeaderCollection::Values).Named({"name"});
    t.Method("Names", &HeaderCollection::Names);
    t.Property("Count", &HeaderCollection::Count);
  });

  scripting::RegisterHostType<HttpResponse>("Tavik.Net.HttpResponse", [](auto& t) {
    t.Property("StatusCode", &HttpResponse::StatusCode);
    t.Property("ReasonPhrase", &HttpResponse::ReasonPhrase);
    t.Property("IsSuccessStatusCode", &HttpResponse::IsSuccessStatusCode);
    t.Property("Headers", &HttpResponse::Headers);
    t.Property("ContentHeaders", &HttpResponse::ContentHeaders);
    t.Method("ReadAsString", &HttpResponse::ReadAsString);
    t.Method("ReadAsBytes", &HttpResponse::ReadAsBytes);
  });

  scripting::RegisterValueType<LuaResponse>("Tavik.Net.LuaResponse", [](auto& t) {
    t.Constructor();
    t.Field("rcode", &LuaResponse::rcode);
    t.Field("statusCode", &LuaResponse::statusCode);
    t.Field("message", &LuaResponse::message, scripting::Nullable<1>);
    t.Field("content", &LuaResponse::content);
    t.Field("headers", &LuaResponse::headers, scripting::Nullable<1>);
    t.Field("contentType", &LuaResponse::contentType);
    t.Field("contentLength", &LuaResponse::contentLength);
  });
}

void RegisterPreparedRequests() {
  scripting::RegisterHostType<HttpContent>("Tavik.Net.HttpContent", [](auto& t) {
    t.Constructor(scripting::Args<Bytes>).Named({"bytes"});
    t.StaticMethod("Text", &HttpContent::Text).Named({"text", "contentType"});
    t.Method("AddHeader", &HttpContent::AddHeader).Named({"name", "value"});
  });

  scripting::RegisterHostType<HttpRequest>("Tavik.Net.HttpRequest", [](auto& t) {
    t.Constructor(scripting::Args<std::string, std::string>).Named({"method", "url"});
    t.Property("Method", &HttpRequest::Method);
    t.Property("Url", &HttpRequest::Url);
    t.Method("AddHeader", &HttpRequest::AddHeader).Named({"name", "value"});
    t.Method("SetContent", &HttpRequest::SetContent).Named({"content"});
  });
}

void RegisterClient() {
  scripting::RegisterHostType<NetworkClient>("Tavik.Net.NetworkClient", [](auto& t) {
    t.template Base<engine::Behaviour>();  // component members, and IsNull
    t.StaticProperty("Instance", &NetworkClient::Instance);
    t.Field("timeoutMs", &NetworkClient::timeoutMs);
    t.Property("messageId", &NetworkClient::messageId);
    // The callback may be nil or left out: the exchange still runs. A Lua
    // error inside it surfaces at the main-thread job that calls it, as an
    // unhandled error.
    t.Method("LuaSendAsync", &NetworkClient::LuaSendAsync).Named({"request", "callback"});
    t.Method("GetAsync", &NetworkClient::GetAsync).Named({"url", "callback"});
    t.Method("SendAsync", &NetworkClient::SendAsync).Named({"request", "callback"});
  });
  // Its scene object comes with the boot scene (AddNetworkClient).
  engine::AddComponentKind(engine::ComponentKindOf<NetworkClient>("Tavik.Net.NetworkClient",
                                                                  engine::AddingByName::Refused));
}

}  // namespace

void RegisterLuaTypes() {
  RegisterRecords();
  RegisterPreparedRequests();
  RegisterClient();
}

}  // namespace Tavik::Net
