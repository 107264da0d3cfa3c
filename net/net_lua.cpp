#include "net/net_lua.h"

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
  static std::string Name() { return "bytes"; }
};

namespace Tavik::Net {

namespace {

using LuaResponseFunction = scripting::LuaFunction<void(LuaResponse)>;

// nil stays an absent callback. A Lua error inside the function surfaces at
// the main-thread job that calls it, as an unhandled error.
ResponseCallback FromLua(LuaResponseFunction function) {
  if (!function) return {};
  return [function = std::move(function)](LuaResponse response) { function(std::move(response)); };
}

void RegisterRecords() {
  scripting::RegisterValueType<Header>("Tavik.Net.Header", [](auto& t) {
    t.Constructor();
    t.template Constructor<std::string, std::string>();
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
    t.Method("Add", [](HeaderCollection& c, const std::string& name, const std::string& value) {
      c.Add(name, value);
    });
    t.Method("Contains",
             [](const HeaderCollection& c, const std::string& name) { return c.Contains(name); });
    t.Method("Get", [](const HeaderCollection& c, const std::string& name) { return c.Get(name); });
    t.Method("Values",
             [](const HeaderCollection& c, const std::string& name) { return c.Values(name); });
    t.Method("Names", [](const HeaderCollection& c) { return c.Names(); });
    t.Property("Count", [](const HeaderCollection& c) { return static_cast<int64_t>(c.Count()); });
  });

  scripting::RegisterHostType<HttpResponse>("Tavik.Net.HttpResponse", [](auto& t) {
    t.Property("StatusCode", &HttpResponse::StatusCode);
    t.Property("ReasonPhrase", [](const HttpResponse& r) { return r.ReasonPhrase(); });
    t.Property("IsSuccessStatusCode", &HttpResponse::IsSuccessStatusCode);
    t.Property("Headers", [](const HttpResponse& r) { return r.Headers(); });
    t.Property("ContentHeaders", [](const HttpResponse& r) { return r.ContentHeaders(); });
    t.Method("ReadAsString", &HttpResponse::ReadAsString);
    t.Method("ReadAsBytes", [](const HttpResponse& r) { return r.ReadAsBytes(); });
  });

  scripting::RegisterValueType<LuaResponse>("Tavik.Net.LuaResponse", [](auto& t) {
    t.Constructor();
    t.Field("rcode", &LuaResponse::rcode);
    t.Field("statusCode", &LuaResponse::statusCode);
    t.Field("message", &LuaResponse::message);
    t.Field("content", &LuaResponse::content);
    t.Field("headers", &LuaResponse::headers);
    t.Field("contentType", &LuaResponse::contentType);
    t.Field("contentLength", &LuaResponse::contentLength);
  });
}

void RegisterPreparedRequests() {
  scripting::RegisterHostType<HttpContent>("Tavik.Net.HttpContent", [](auto& t) {
    t.template Constructor<Bytes>();
    t.StaticMethod("Text", [](const std::string& text, const std::string& media_type) {
      return HttpContent::Text(text, media_type);
    });
    t.Method("AddHeader", [](HttpContent& c, const std::string& name, const std::string& value) {
      c.AddHeader(name, value);
    });
  });

  scripting::RegisterHostType<HttpRequest>("Tavik.Net.HttpRequest", [](auto& t) {
    t.template Constructor<std::string, std::string>();  // (method, url)
    t.Property("Method", [](const HttpRequest& r) { return r.Method(); });
    t.Property("Url", [](const HttpRequest& r) { return r.Url(); });
    t.Method("AddHeader", [](HttpRequest& r, const std::string& name, const std::string& value) {
      r.AddHeader(name, value);
    });
    t.Method("SetContent", [](HttpRequest& r, const HttpContent& c) { r.SetContent(c); });
  });
}

void RegisterClient() {
  scripting::RegisterHostType<NetworkClient>("Tavik.Net.NetworkClient", [](auto& t) {
    t.template Base<engine::Object>();  // engine-object members such as IsNull
    t.StaticProperty("Instance", &NetworkClient::Instance);
    t.Field("timeoutMs", &NetworkClient::timeoutMs);
    t.Property("messageId", &NetworkClient::messageId);
    // The callback may be nil or left out: the exchange still runs.
    t.Method("LuaSendAsync",
             [](NetworkClient& c, const LuaRequest& request, LuaResponseFunction callback) {
               c.LuaSendAsync(request, FromLua(std::move(callback)));
             });
    t.Method("LuaSendAsync",
             [](NetworkClient& c, const LuaRequest& request) { c.LuaSendAsync(request, {}); });
    t.Method("GetAsync",
             [](NetworkClient& c, const std::string& url, LuaResponseFunction callback) {
               c.GetAsync(url, FromLua(std::move(callback)));
             });
    t.Method("GetAsync", [](NetworkClient& c, const std::string& url) { c.GetAsync(url, {}); });
    t.Method("SendAsync",
             [](NetworkClient& c, const HttpRequest& request, LuaResponseFunction callback) {
               c.SendAsync(request, FromLua(std::move(callback)));
             });
    t.Method("SendAsync",
             [](NetworkClient& c, const HttpRequest& request) { c.SendAsync(request, {}); });
  });
}

}  // namespace

void RegisterLuaTypes() {
  RegisterRecords();
  RegisterPreparedRequests();
  RegisterClient();
}

}  // namespace Tavik::Net
